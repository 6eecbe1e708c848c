#pragma once
// A decoded JPEG picture, held as the 24-bit rows a device-independent
// bitmap draws from. Decoding is libjpeg's, behind an error handler of our
// own: damaged data is an EInvalidGraphic, never the end of the process.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "Exceptions.h"

namespace Vant::Ui {

class EInvalidGraphic : public EBaseError {
public:
    explicit EInvalidGraphic(TTextView Detail);
};

class TJpegImage {
public:
    // The picture in Data; EInvalidGraphic when it is no readable JPEG.
    static TJpegImage Decode(std::span<const uint8_t> Data);

    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    int32_t Stride() const { return FStride; }  // bytes a row, a multiple of four
    // Top-down rows of blue, green, red.
    const uint8_t* Pixels() const { return FPixels.get(); }
    // Red, green and blue of one pixel, as 0xRRGGBB.
    uint32_t PixelRgb(int32_t X, int32_t Y) const;

private:
    struct TFree {
        void operator()(uint8_t* P) const { std::free(P); }
    };
    TJpegImage() = default;
    std::unique_ptr<uint8_t, TFree> FPixels;
    int32_t FWidth = 0, FHeight = 0, FStride = 0;
};

}  // namespace Vant::Ui
