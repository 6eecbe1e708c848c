// The day opening ('1'), the X and Z reports ('5', '_') and the reprint of
// the last document ('b').

#include "Handlers.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "Fields.h"
#include "SimPrinter.h"
#include "Wire.h"

namespace Sim {
namespace {

// Result codes of the day.
constexpr int16_t DayNotClosed = 2;
constexpr int16_t DayNotOpen = 12;

// An X or Z report: the day's totals it printed; none when the device
// refuses it. The Z report closes the day and clears them.
std::optional<TDayTotals> PrintReport(TSimPrinter& Printer, bool Z)
{
    if (Z && !Printer.DayOpen()) return std::nullopt;
    const TDayTotals Totals = Printer.DayTotals();
    Printer.Register(Z ? '5' : '4', Totals.SaleSum);
    TLastDocument& Doc = Printer.LastDocument();
    Doc.BuyingSum = Totals.BuyingSum;
    Doc.ReportNum = NextCount(Doc.ReportNum, 5);
    if (Z) {
        Printer.DayTotals() = {};
        Printer.SetDayOpen(false);
    }
    return Totals;
}

// The answer of both report commands: serial number, report number and
// sales total, then, on '5' from generation 3 on, the buying total.
std::vector<uint8_t> ReportRecord(const TSimPrinter& Printer, const TDayTotals& Totals, bool Buying)
{
    std::vector<uint8_t> Record;
    AppendField(Record, Printer.Identity().SerialNumber, 7);
    AppendNumber(Record, Printer.LastDocument().ReportNum, 5);
    AppendField(Record, Totals.SaleSum, 15);
    if (Buying) AppendField(Record, Totals.BuyingSum, 15);
    return Record;
}

}  // namespace

// '1': the day opening, with the operator: 44 bytes on the newer
// generations, 46 with a flag digit (NUL on generation 8) on the older.
TReply OpenDay(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    const int Generation = Printer.Identity().Generation;
    const bool Newer = IsNewerGeneration(Generation);
    if (Record.size() != (Newer ? 44u : 46u)) return {Result::BadCommandFormat, {}};
    const int OperNum = FieldNumber(Record, 0, 2);
    if (OperNum < 0 || Record[2] != 0 || Record[43] != 0) return {Result::BadFieldFormat, {}};
    if (!Newer) {
        // One flag digit (2 full journal, 4 XON/XOFF) before generation 8, NUL on it.
        const std::optional<uint8_t> Flags = ParseHexByte('0', Record[44]);
        const bool FlagsRight = Generation == 8 ? Record[44] == 0 : Flags && (*Flags & ~6) == 0;
        if (Record[45] != 0 || !FlagsRight) return {Result::BadFieldFormat, {}};
    }
    if (Printer.DayOpen()) return {DayNotClosed, {}};
    Printer.Register('6', "0.00");
    Printer.LastDocument().OperNum = OperNum;
    Printer.SetDayOpen(true);
    return {};
}

// '5': the report of the older generations, one flag digit: 2 Z report,
// 4 short report (not before generation 3).
TReply Report(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    const int Generation = Printer.Identity().Generation;
    if (IsNewerGeneration(Generation)) return {Result::NoSuchCommand, {}};
    const std::optional<uint8_t> Flags = ParseHexByte('0', Record[0]);
    if (Record[1] != 0 || !Flags) return {Result::BadFieldFormat, {}};
    if ((*Flags & ~6) != 0 || (Generation <= 2 && (*Flags & 4) != 0)) return {Result::FieldOutOfRange, {}};
    const std::optional<TDayTotals> Totals = PrintReport(Printer, (*Flags & 2) != 0);
    if (!Totals) return {DayNotOpen, {}};
    return {0, ReportRecord(Printer, *Totals, Generation > 2)};
}

// '_': the report of the newer generations: the type '0' Z, '1' X, '2' X by
// operator, '3' X by department, '4' control tape; two flag digits; the
// operator or department when flag 08 says so. With flag 10 (quick-info
// devices only) the answer is the last-document record.
TReply ReportV03(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    const TIdentity& Identity = Printer.Identity();
    if (!IsNewerGeneration(Identity.Generation)) return {Result::NoSuchCommand, {}};
    const uint8_t Type = Record[0];
    const std::optional<uint8_t> Parsed = ParseHexByte(Record[2], Record[3]);
    if (Record[1] != 0 || Record[4] != 0 || Record[7] != 0 || !Parsed) return {Result::BadFieldFormat, {}};
    const uint8_t Flags = *Parsed;
    if (Type < '0' || Type > '4' || (Flags & ~0x1F) != 0 || ((Flags & 0x10) != 0 && !IsQuickInfo(Identity)))
        return {Result::FieldOutOfRange, {}};
    if ((Flags & 0x08) != 0 ? FieldNumber(Record, 5, 2) < 0 : Record[5] != 0) return {Result::BadFieldFormat, {}};
    const std::optional<TDayTotals> Totals = PrintReport(Printer, Type == '0');
    if (!Totals) return {DayNotOpen, {}};
    if ((Flags & 0x10) != 0) return {0, LastDocumentRecord(Printer)};
    return {0, ReportRecord(Printer, *Totals, false)};
}

// 'b': the last document printed again; it registers nothing.
TReply Reprint(TSimPrinter& Printer, std::span<const uint8_t>)
{
    if (Printer.LastDocument().TypeLetter == 0) return {Result::Forbidden, {}};
    return {};
}

}  // namespace Sim
