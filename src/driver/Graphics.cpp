#include "VantrelFPrt.h"

#include <vector>

#include "Codecs.h"
#include "VantErrors.h"

// Raster images on command '3': the graphic header that prints at the top of
// documents, the numbered image slots, and a raster printed at once. Each
// request is a 13-byte header whose flag byte says what the device is to do,
// then the raster as upper-case hexadecimal digits and a NUL. The driver
// keeps nothing of the images: the device holds them, and its status word
// tells whether the graphic header is on.

namespace Vant {

namespace {

constexpr uint8_t CmdGraphic = '3';

// The flag byte of command '3'; an image slot's number is its own flag byte.
constexpr uint8_t FlagEnableHeader = 0x01;
constexpr uint8_t FlagPrint = 0x40;
constexpr uint8_t FlagDisableHeader = 0x81;

constexpr int32_t MaxWidth = 70;    // bytes across the tape
constexpr int32_t MaxHeight = 120;  // rows
constexpr int32_t MaxCommonImageNum = 7;
// The device that prints rasters numbers its slots by the whole flag byte.
constexpr int32_t MaxExtendedImageNum = 0xFF;

// The records keep the device's names; the last-document record has one of
// them too.
namespace Raster {

struct TCoreHeader {
    TField<4> Width;
    TField<4> Height;
    TField<2> Flags;
};
static_assert(sizeof(TCoreHeader) == 13);

// Switching the header off: a 1 x 1 raster whose two digits stay NUL.
struct TCoreData {
    TCoreHeader Header;
    TField<2> Stub;
};
static_assert(sizeof(TCoreData) == 16);

}  // namespace Raster

using Raster::TCoreHeader;

TCoreHeader MakeHeader(int32_t Width, int32_t Height, uint8_t Flags)
{
    TCoreHeader Header;
    EncodeNumber(Width, 0, false, Header.Width.Bytes());
    EncodeNumber(Height, 0, false, Header.Height.Bytes());
    ByteToHex(Flags, Header.Flags.Chars());
    return Header;
}

// A digit in upper case, or NUL for anything that is not a hexadecimal digit.
// The whole UTF-16 unit is looked at: a non-Latin letter is no digit, whatever
// its low byte.
uint8_t UpperHexDigit(char16_t C)
{
    const int Value = HexDigitValue(C);
    return Value < 0 ? 0 : uint8_t(HexNumbers[size_t(Value)]);
}

// A slot number that the flag byte can carry without meaning printing or
// switching the header off.
bool IsExtendedImageNum(int32_t Number)
{
    return Number >= 0 && Number <= MaxExtendedImageNum && Number != FlagPrint && Number != FlagDisableHeader;
}

}  // namespace

void TVantrelFPrt::SendRaster(uint8_t Flags, int32_t Width, int32_t Height, TTextView Data)
{
    if (Width < 1 || Width > MaxWidth) throw EVantInvalidArg(VANT_IAE_INVALID_HEADER_WIDTH);
    if (Height < 1 || Height > MaxHeight) throw EVantInvalidArg(VANT_IAE_INVALID_HEADER_HEIGHT);
    const TCoreHeader Header = MakeHeader(Width, Height, Flags);

    // Both sizes are checked, so the count of digits is at most 16 800.
    const size_t Digits = 2 * size_t(Width) * size_t(Height);
    if (Data.size() != Digits) throw EVantInvalidArg(VANT_IAE_INVALID_HEADER_DATA);
    std::vector<uint8_t> Raster(Digits + 1, 0);  // the NUL after the last digit stays
    for (size_t i = 0; i < Digits; ++i) {
        Raster[i] = UpperHexDigit(Data[i]);
        if (Raster[i] == 0) throw EVantInvalidArg(VANT_IAE_INVALID_HEADER_DATA);
    }

    try {
        FLink.CorrectTimeouts(CmdGraphic, vctInternal);
        uint8_t BCC = FLink.StartRequest(CmdGraphic);
        FLink.DataRequest(RecordBytes(Header), BCC);
        FLink.DataRequest(Raster, BCC);
        FLink.FinishRequest(BCC);
        FLink.WaitAndReceiveResponse(CmdGraphic, {}, vctInternal);
    } catch (...) {
        FLink.ReleaseTimeouts();
        throw;
    }
    FLink.ReleaseTimeouts();
}

void TVantrelFPrt::EnableGraphicHeader(int32_t Width, int32_t Height, TTextView Data)
{
    Command([&] {
        RequireConnected();
        if (!FDevice.CapGraphicHeader()) throw EVantUnsupported(TDetail::GraphicHeader);
        SendRaster(FlagEnableHeader, Width, Height, Data);
    });
}

void TVantrelFPrt::DisableGraphicHeader()
{
    Command([&] {
        RequireConnected();
        if (!FDevice.CapGraphicHeader()) throw EVantUnsupported(TDetail::GraphicHeader);
        Raster::TCoreData Data;
        Data.Header = MakeHeader(1, 1, FlagDisableHeader);
        FLink.TransferOut(CmdGraphic, vctInternal, RecordBytes(Data));
    });
}

void TVantrelFPrt::WriteGraphic(int32_t Number, int32_t Width, int32_t Height, TTextView Data)
{
    Command([&] {
        RequireConnected();
        // Every device is asked; the one that prints rasters has more slots.
        // A number is never cut down to its low byte: 40h and 81h would print
        // or switch the header off, and 100h would overwrite slot 0.
        const bool Valid =
            FDevice.CapGraphicPrinting() ? IsExtendedImageNum(Number) : Number >= 0 && Number <= MaxCommonImageNum;
        if (!Valid) throw EVantInvalidArg(VANT_IAE_INVALID_GRAPHIC_NUM);
        SendRaster(uint8_t(Number), Width, Height, Data);
    });
}

void TVantrelFPrt::PrintGraphic(int32_t Width, int32_t Height, TTextView Data)
{
    Command([&] {
        RequireConnected();
        if (!FDevice.CapGraphicPrinting()) throw EVantUnsupported(TDetail::GraphicPrinting);
        SendRaster(FlagPrint, Width, Height, Data);
    });
}

}  // namespace Vant
