// The custom document and the document on a programmable form ('N', 'P').

#include "Handlers.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "Fields.h"
#include "SimPrinter.h"
#include "Wire.h"

namespace Sim {

// 'N' and 'P': the custom document and the document on a programmable form
// of the older generations: a 24-byte header (the operation letter, the flag
// byte, the copies across and down, three offsets, the payment type, the
// count of property records) and the records, 53 bytes each, 54 on
// generation 8. From generation 2 the flag byte's high four bits name the
// impression that carries the fiscal sign. The document's sum is the cash of
// its payment, as for 'K'; 0.00 without one.
TReply FreeLayoutDocument(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    constexpr size_t HeaderSize = 24, MaxProps = 300;
    const int Generation = Printer.Identity().Generation;
    if (IsNewerGeneration(Generation)) return {Result::NoSuchCommand, {}};
    if (Record.size() < HeaderSize) return {Result::BadCommandFormat, {}};
    const std::optional<uint8_t> Flags = ParseHexByte(Record[2], Record[3]);
    const int HCopies = PaddedNumber(Record, 5, 1), VCopies = PaddedNumber(Record, 7, 1);
    const bool Offsets =
        PaddedNumber(Record, 9, 2) >= 0 && PaddedNumber(Record, 12, 2) >= 0 && PaddedNumber(Record, 15, 2) >= 0;
    const int PayType = PaddedNumber(Record, 18, 1), Count = PaddedNumber(Record, 20, 3);
    if (Record[1] != 0 || Record[4] != 0 || !Flags || HCopies < 0 || VCopies < 0 || !Offsets || PayType < 0 ||
        Count < 0)
        return {Result::BadFieldFormat, {}};
    const bool Generation8 = Generation == 8;
    const size_t PropSize = Generation8 ? 54 : 53;
    if (Record.size() != HeaderSize + PropSize * static_cast<size_t>(Count)) return {Result::BadCommandFormat, {}};
    const std::string Opers = "0123ADEF";
    const bool FiscalCopyRight = Generation == 1 || (*Flags >> 4) < (HCopies + 1) * (VCopies + 1);
    if (Opers.find(static_cast<char>(Record[0])) == std::string::npos || Count == 0 ||
        static_cast<size_t>(Count) > MaxProps || PayType > 7 || !FiscalCopyRight)
        return {Result::FieldOutOfRange, {}};

    std::string Sum = "0.00";
    for (size_t Index = 0; Index < static_cast<size_t>(Count); ++Index) {
        const auto Prop = Record.subspan(HeaderSize + PropSize * Index, PropSize);
        const bool Kind = Prop[0] >= '0' && Prop[0] <= '9' && Prop[1] >= '0' && Prop[1] <= '9';
        // The separators after the kind, the flags and the horizontal offset,
        // the one the 54-byte form adds after the vertical offset, and the last.
        const bool Separators =
            Prop[2] == 0 && Prop[5] == 0 && Prop[8] == 0 && (!Generation8 || Prop[12] == 0) && Prop[PropSize - 1] == 0;
        if (!Kind || !Separators || !ParseHexByte(Prop[3], Prop[4])) return {Result::BadFieldFormat, {}};
        if (Prop[0] == '1' && Prop[1] == '3') Sum = FieldText(Prop, Generation8 ? 13 : 12);
    }
    Printer.Register(Record[0], Sum);
    if (Record[0] == '0') Printer.DayTotals().SaleSum = AddSums(Printer.DayTotals().SaleSum, Sum);
    return {};
}

}  // namespace Sim
