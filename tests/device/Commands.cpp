#include "Commands.h"

#include <algorithm>
#include <optional>
#include <string>

#include "SimPrinter.h"
#include "Wire.h"

namespace Sim {
namespace {

// Copies Text into a field of Size bytes, NUL-padded and cut to fit, then
// writes the separator NUL after it.
void AppendField(std::vector<uint8_t>& Out, const std::string& Text, size_t Size)
{
    const size_t Length = std::min(Text.size(), Size);
    Out.insert(Out.end(), Text.begin(), Text.begin() + static_cast<std::ptrdiff_t>(Length));
    Out.insert(Out.end(), Size - Length + 1, 0);
}

// 'E': who the device is, a record of 101 bytes.
TReply Identify(TSimPrinter& Printer, std::span<const uint8_t>)
{
    const TIdentity& Identity = Printer.Identity();
    TReply Reply;
    AppendField(Reply.Record, Identity.SerialNumber, 7);
    AppendField(Reply.Record, Identity.ModelName, 30);
    AppendField(Reply.Record, Identity.Manufacturer, 30);
    AppendField(Reply.Record, Identity.FirmwareVersion, 30);
    return Reply;
}

// 'C': the speed code character and NUL. The device answers at the old speed
// and changes over right after it, so the host does not insist on the last
// byte of this answer; a test that wants it garbled damages it.
TReply ChangeSpeed(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    if (Record[1] != 0) return {Result::BadFieldFormat, {}};
    if (Record[0] < '0' || Record[0] > '3') return {Result::FieldOutOfRange, {}};
    Printer.SetSpeedCode(static_cast<char>(Record[0]));
    return {};
}

// '7': the new link password in four bytes, NUL-padded, and NUL. The request
// itself still carried the old one.
TReply ChangePassword(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    if (Record[4] != 0) return {Result::BadFieldFormat, {}};
    Printer.SetPassword({Record[0], Record[1], Record[2], Record[3]});
    return {};
}

bool IsNewerGeneration(int Generation) { return Generation == 3 || Generation == 7 || Generation == 9; }

// The major sub-version of a firmware text such as "1.0 QTK B3.03"; 0 without one.
int SubVersionMajor(const std::string& Firmware)
{
    const size_t At = Firmware.find(" B");
    if (At == std::string::npos) return 0;
    int Major = 0;
    for (size_t Index = At + 2; Index < Firmware.size() && Firmware[Index] >= '0' && Firmware[Index] <= '9'; ++Index)
        Major = Major * 10 + (Firmware[Index] - '0');
    return Major;
}

// Generation 7 from sub-version 3 answers its documents with the
// last-document record.
bool IsQuickInfo(const TIdentity& Identity)
{
    return Identity.Generation == 7 && SubVersionMajor(Identity.FirmwareVersion) >= 3;
}

// The Moldavian 731.1F from sub-version 3: a six-digit document number and
// nothing after the receipt number.
bool HasShortLayout(const TIdentity& Identity)
{
    return Identity.ModelName == "VANTREL-731.1F" && SubVersionMajor(Identity.FirmwareVersion) >= 3;
}

// How much of the 70-byte record each device sends.
size_t LastDocumentLength(const TIdentity& Identity)
{
    const bool LongerModel = Identity.ModelName == "KORDA-\x94KZ" ||
                             Identity.ModelName == "\x82\xA0\xAD\xE2\xE0\xA5\xAB RXP410\x94" ||
                             Identity.ModelName == "VANTREL QT-F";
    switch (Identity.Generation) {
    case 1:
    case 2:
        return 42;
    case 7:
    case 9:
        return 54;
    case 8:
        return 70;
    default:
        return LongerModel ? 54 : 48;
    }
}

std::vector<uint8_t> LastDocumentRecord(const TSimPrinter& Printer)
{
    const TLastDocument& Doc = Printer.LastDocument();
    const bool Short = HasShortLayout(Printer.Identity());
    const std::string Type = Doc.TypeLetter == 0 ? "FF" : std::string{'0', static_cast<char>(Doc.TypeLetter)};
    std::vector<uint8_t> Record;
    AppendField(Record, std::to_string(Doc.OperNum), 2);
    AppendField(Record, std::to_string(Doc.DocNum), Short ? 6 : 5);
    AppendField(Record, Doc.Date, 8);
    AppendField(Record, Doc.Time, 4);
    AppendField(Record, Type, 2);
    AppendField(Record, Doc.Sum, 15);
    AppendField(Record, std::to_string(Doc.ReceiptNum), 5);
    if (Short) return Record;
    AppendField(Record, std::to_string(Doc.ReportNum), 5);
    AppendField(Record, Doc.BuyingSum, 15);
    Record.resize(LastDocumentLength(Printer.Identity()));
    return Record;
}

// 'J': the last-document record.
TReply LastDocument(TSimPrinter& Printer, std::span<const uint8_t>) { return {0, LastDocumentRecord(Printer)}; }

// The text of a field that starts at Offset and ends with its NUL.
std::string FieldText(std::span<const uint8_t> Record, size_t Offset)
{
    std::string Text;
    for (size_t Index = Offset; Index < Record.size() && Record[Index] != 0; ++Index)
        Text.push_back(static_cast<char>(Record[Index]));
    return Text;
}

// The sum of two amounts written with two decimals, as a device adds its
// day's sales; an amount it cannot read adds nothing.
std::string AddSums(const std::string& A, const std::string& B)
{
    const auto Hundredths = [](const std::string& Text) -> long long {
        const size_t Point = Text.find('.');
        if (Text.empty() || Point == std::string::npos || Text.size() - Point != 3 ||
            Text.find_first_not_of("0123456789.") != std::string::npos || Text.size() > 15)
            return 0;
        return std::stoll(Text.substr(0, Point)) * 100 + std::stoll(Text.substr(Point + 1));
    };
    const long long Total = Hundredths(A) + Hundredths(B);
    const std::string Cents = std::to_string(100 + Total % 100).substr(1);
    return std::to_string(Total / 100) + "." + Cents;
}

// 'K': the sales receipt of the older generations, a 75-byte header and the
// items it counts, 82 bytes each. The document's sum is the cash paid.
TReply Receipt(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    constexpr size_t HeaderSize = 75, ItemSize = 82, ItemsCountAt = 71, PayInfoAt = 9;
    if (IsNewerGeneration(Printer.Identity().Generation)) return {Result::NoSuchCommand, {}};
    if (Record.size() < HeaderSize) return {Result::BadCommandFormat, {}};
    const std::string Count = FieldText(Record, ItemsCountAt);
    if (Count.empty() || Count.size() > 3 || Count.find_first_not_of("0123456789") != std::string::npos)
        return {Result::BadFieldFormat, {}};
    const size_t Items = std::stoul(Count);
    if (Items == 0 || Record.size() != HeaderSize + ItemSize * Items) return {Result::BadCommandFormat, {}};
    const std::string Sum = FieldText(Record, PayInfoAt);
    Printer.Register(Record[0], Sum);
    if (Record[0] == '0') Printer.DayTotals().SaleSum = AddSums(Printer.DayTotals().SaleSum, Sum);
    return {};
}

// 'O': the last operation once more; a quick-info device answers with the
// record of the document it registered.
TReply Repeat(TSimPrinter& Printer, std::span<const uint8_t>)
{
    const TLastDocument Last = Printer.LastDocument();
    if (Last.TypeLetter == 0) return {Result::Forbidden, {}};
    Printer.Register(Last.TypeLetter, Last.Sum);
    const TIdentity& Identity = Printer.Identity();
    if (IsQuickInfo(Identity)) return {0, LastDocumentRecord(Printer)};
    return {};
}

// Result codes of the day.
constexpr int16_t DayNotClosed = 2;
constexpr int16_t DayNotOpen = 12;

// A number of at most Width digits, written without leading zeros, in the
// field at Offset; -1 when the field holds anything else.
int FieldNumber(std::span<const uint8_t> Record, size_t Offset, size_t Width)
{
    const std::string Text = FieldText(Record, Offset);
    if (Text.empty() || Text.size() > Width || Text.find_first_not_of("0123456789") != std::string::npos ||
        (Text.size() > 1 && Text[0] == '0'))
        return -1;
    return std::stoi(Text);
}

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

// An X or Z report: the day's totals it printed; none when the device
// refuses it. The Z report closes the day and clears them.
std::optional<TDayTotals> PrintReport(TSimPrinter& Printer, bool Z)
{
    if (Z && !Printer.DayOpen()) return std::nullopt;
    const TDayTotals Totals = Printer.DayTotals();
    Printer.Register(Z ? '5' : '4', Totals.SaleSum);
    TLastDocument& Doc = Printer.LastDocument();
    Doc.BuyingSum = Totals.BuyingSum;
    ++Doc.ReportNum;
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
    AppendField(Record, std::to_string(Printer.LastDocument().ReportNum), 5);
    AppendField(Record, Totals.SaleSum, 15);
    if (Buying) AppendField(Record, Totals.BuyingSum, 15);
    return Record;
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

constexpr TCommand Commands[] = {
    {'E', 0, Identify}, {'C', 2, ChangeSpeed}, {'7', 5, ChangePassword}, {'J', 0, LastDocument}, {'K', -1, Receipt},
    {'O', 0, Repeat},   {'1', -1, OpenDay},    {'5', 2, Report},         {'_', 8, ReportV03},    {'b', 0, Reprint},
};

}  // namespace

const TCommand* FindCommand(uint8_t Letter)
{
    for (const TCommand& Command : Commands)
        if (Command.Letter == Letter) return &Command;
    return nullptr;
}

}  // namespace Sim
