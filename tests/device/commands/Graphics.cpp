// The raster images ('3').

#include "Handlers.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "Fields.h"
#include "SimPrinter.h"
#include "Wire.h"

namespace Sim {

// '3': a raster behind a 13-byte header of width, height and flag byte, as
// upper-case digits and a NUL; flag 81h switches the graphic header off with
// a 1 x 1 raster of two NULs. Generations 3 and 7 only; printing at once
// (40h) on the Moldavian 731.1F from sub-version 4.
TReply Raster(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    const TIdentity& Identity = Printer.Identity();
    if (Identity.Generation != 3 && Identity.Generation != 7) return {Result::NoSuchCommand, {}};
    const int Width = PaddedNumber(Record, 0, 4), Height = PaddedNumber(Record, 5, 4);
    if (Width < 0 || Height < 0 || Record.size() < 13 || Record[12] != 0) return {Result::BadFieldFormat, {}};
    const std::optional<uint8_t> Flags = ParseHexByte(Record[10], Record[11]);
    if (!Flags) return {Result::BadFieldFormat, {}};
    const auto Raster = Record.subspan(13);
    if (*Flags == 0x81) {
        const bool Stub = Raster.size() == 3 && Raster[0] == 0 && Raster[1] == 0 && Raster[2] == 0;
        return {Width == 1 && Height == 1 && Stub ? int16_t{0} : Result::BadFieldFormat, {}};
    }
    if (Width < 1 || Width > 70 || Height < 1 || Height > 120) return {Result::FieldOutOfRange, {}};
    const size_t Digits = 2 * static_cast<size_t>(Width * Height);
    if (Raster.size() != Digits + 1 || Raster[Digits] != 0) return {Result::BadFieldFormat, {}};
    for (size_t Index = 0; Index < Digits; Index += 2)
        if (!ParseHexByte(Raster[Index], Raster[Index + 1])) return {Result::BadFieldFormat, {}};
    const bool Prints = Identity.ModelName == "VANTREL-731.1F" && SubVersionMajor(Identity.FirmwareVersion) >= 4;
    if (*Flags == 0x40 && !Prints) return {Result::FieldOutOfRange, {}};
    return {};
}

}  // namespace Sim
