/*
 * Turns the C decoder's error code into an exception, and its pixel buffer and dimensions into an
 * image object.
 */
#include "JpegImage.h"

#include "JpegDecode.h"

namespace Vant::Ui {

EInvalidGraphic::EInvalidGraphic(TTextView Detail) : EBaseError(u"Неверное изображение JPEG:\r\n" + TText(Detail)) {}

TJpegImage TJpegImage::Decode(std::span<const uint8_t> Data)
{
    TVantJpegPixels Out;
    char Message[200];
    if (VantJpegDecode(Data.data(), Data.size(), &Out, Message, sizeof Message) != 0)
        throw EInvalidGraphic(Utf8ToText(Message));
    TJpegImage Image;
    Image.FPixels.reset(Out.Pixels);
    Image.FWidth = Out.Width;
    Image.FHeight = Out.Height;
    Image.FStride = Out.Stride;
    return Image;
}

uint32_t TJpegImage::PixelRgb(int32_t X, int32_t Y) const
{
    // X and Y must lie inside the image; FStride, not width times 3, steps over the row padding.
    const uint8_t* P = Pixels() + size_t(Y) * size_t(FStride) + size_t(X) * 3;
    // Bytes 10h, 20h, 30h (blue, green, red) give 302010h.
    return uint32_t(P[2]) << 16 | uint32_t(P[1]) << 8 | P[0];
}

}  // namespace Vant::Ui
