#include "Commands.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <stdexcept>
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

// A count or number of the device in a field of Size digits. The device's
// counters wrap within their fields, so a number too wide for its field is
// a fault of the simulation, never cut to fit.
void AppendNumber(std::vector<uint8_t>& Out, int Value, size_t Size)
{
    const std::string Digits = std::to_string(Value);
    if (Value < 0 || Digits.size() > Size) throw std::logic_error("a number wider than its field: " + Digits);
    AppendField(Out, Digits, Size);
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
// byte of this answer; a test that wants it garbled damages it. Codes '4' to
// '7' set the customer display's speed instead.
TReply ChangeSpeed(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    if (Record[1] != 0) return {Result::BadFieldFormat, {}};
    if (Record[0] >= '4' && Record[0] <= '7') {
        Printer.SetDisplaySpeedCode(static_cast<char>(Record[0]));
        return {};
    }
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
    AppendNumber(Record, Doc.OperNum, 2);
    AppendNumber(Record, Doc.DocNum, size_t(DocNumberDigits(Printer.Identity())));
    AppendField(Record, Doc.Date, 8);
    AppendField(Record, Doc.Time, 4);
    AppendField(Record, Type, 2);
    AppendField(Record, Doc.Sum, 15);
    AppendNumber(Record, Doc.ReceiptNum, 5);
    if (Short) return Record;
    AppendNumber(Record, Doc.ReportNum, 5);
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

// The compound receipt's operations: the letter of 'S' and its number in
// bits 10-14 of the status word.
struct TFiscalOper {
    uint8_t Letter;
    uint16_t Number;
};
constexpr TFiscalOper FiscalOpers[] = {{'0', 0}, {'1', 1}, {'2', 2}, {'3', 3}, {'D', 13}, {'C', 18}};

// 'S': the compound receipt of the newer generations: a 9-byte header (the
// operation letter, two flag digits, the count of property records) and the
// records, 61 bytes each. Flag 04 closes and registers the document, 08
// cancels it (the header alone), neither prints the portion and keeps it
// open; 10 (quick-info devices only) answers with the last-document record.
// The open document lives in the status word: bits 8-9 its state (1 open),
// bits 10-14 its operation.
TReply FiscalData(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    constexpr size_t HeaderSize = 9, PropSize = 61;
    constexpr uint16_t DocBits = 0x7F00, OpenBits = 0x0100;
    const TIdentity& Identity = Printer.Identity();
    if (!IsNewerGeneration(Identity.Generation)) return {Result::NoSuchCommand, {}};
    if (Record.size() < HeaderSize) return {Result::BadCommandFormat, {}};
    const std::optional<uint8_t> Parsed = ParseHexByte(Record[2], Record[3]);
    const int Count = FieldNumber(Record, 5, 3);
    if (Record[1] != 0 || Record[4] != 0 || Record[8] != 0 || !Parsed || Count < 0) return {Result::BadFieldFormat, {}};
    const uint8_t Flags = *Parsed;
    const bool Close = (Flags & 0x04) != 0, Cancel = (Flags & 0x08) != 0;
    if ((Flags & ~0x1C) != 0 || (Close && Cancel) || ((Flags & 0x10) != 0 && !IsQuickInfo(Identity)))
        return {Result::FieldOutOfRange, {}};
    const size_t Expected = Cancel ? HeaderSize : HeaderSize + PropSize * static_cast<size_t>(Count);
    if (Record.size() != Expected) return {Result::BadCommandFormat, {}};

    const uint16_t Word = Printer.StatusWord();
    const bool Open = (Word & 0x0300) != 0;
    if (Cancel && !Open) return {Result::Forbidden, {}};
    uint16_t Oper = (Word >> 10) & 0x1F;
    if (!Open) {
        // The first portion opens the document with the header's operation.
        const auto Row = std::find_if(std::begin(FiscalOpers), std::end(FiscalOpers),
                                      [&](const TFiscalOper& Known) { return Known.Letter == Record[0]; });
        if (Row == std::end(FiscalOpers)) return {Result::FieldOutOfRange, {}};
        Oper = Row->Number;
    }
    if (Close) {
        const auto Row = std::find_if(std::begin(FiscalOpers), std::end(FiscalOpers),
                                      [&](const TFiscalOper& Known) { return Known.Number == Oper; });
        Printer.Register(Row == std::end(FiscalOpers) ? Record[0] : Row->Letter, "0.00");
    }
    const bool StaysOpen = !Close && !Cancel;
    Printer.SetStatusWord(static_cast<uint16_t>((Word & ~DocBits) | (StaysOpen ? OpenBits | (Oper << 10) : 0)));
    if ((Flags & 0x10) != 0) return {0, LastDocumentRecord(Printer)};
    return {};
}

// 'T': a copy of the last document; it registers nothing.
TReply CopyDocument(TSimPrinter& Printer, std::span<const uint8_t>)
{
    if (!IsNewerGeneration(Printer.Identity().Generation)) return {Result::NoSuchCommand, {}};
    if (Printer.LastDocument().TypeLetter == 0) return {Result::Forbidden, {}};
    return {};
}

// The text of a field of Width bytes at Offset: its characters, then only
// NULs up to and including the separator after it; none when anything else
// follows the text.
std::optional<std::string> PaddedText(std::span<const uint8_t> Record, size_t Offset, size_t Width)
{
    if (Offset + Width >= Record.size()) return std::nullopt;
    std::string Text = FieldText(Record.first(Offset + Width), Offset);
    for (size_t Index = Offset + Text.size(); Index <= Offset + Width; ++Index)
        if (Record[Index] != 0) return std::nullopt;
    return Text;
}

// A padded field of decimal digits without leading zeros; -1 otherwise.
int PaddedNumber(std::span<const uint8_t> Record, size_t Offset, size_t Width)
{
    if (!PaddedText(Record, Offset, Width)) return -1;
    return FieldNumber(Record, Offset, Width);
}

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

bool AllDigits(const std::string& Text) { return Text.find_first_not_of("0123456789") == std::string::npos; }

// DDMMYYYY of a day the calendar has, from 2000 on.
bool IsDate(const std::string& Text)
{
    if (Text.size() != 8 || !AllDigits(Text)) return false;
    const int Day = std::stoi(Text.substr(0, 2)), Month = std::stoi(Text.substr(2, 2));
    const int Year = std::stoi(Text.substr(4));
    static constexpr int MonthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (Year < 2000 || Month < 1 || Month > 12 || Day < 1 || Day > MonthDays[Month - 1]) return false;
    const bool Leap = (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
    return Month != 2 || Day < 29 || Leap;
}

// HHMM of a time of day.
bool IsTime(const std::string& Text)
{
    return Text.size() == 4 && AllDigits(Text) && std::stoi(Text.substr(0, 2)) < 24 && std::stoi(Text.substr(2)) < 60;
}

// 'G': the clock, date and time.
TReply SetDateTime(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    const std::optional<std::string> Date = PaddedText(Record, 0, 8), Time = PaddedText(Record, 9, 4);
    if (!Date || !Time || !IsDate(*Date) || !IsTime(*Time)) return {Result::BadFieldFormat, {}};
    Printer.Tables().Date = *Date;
    Printer.Tables().Time = *Time;
    return {};
}

// A rate of at most 99.99 percent with exactly two decimals, "0.05" or "18.00".
bool IsRate(const std::string& Text)
{
    const size_t Point = Text.find('.');
    if (Point == std::string::npos || Point == 0 || Point > 2 || Text.size() != Point + 3) return false;
    const std::string Whole = Text.substr(0, Point), Fraction = Text.substr(Point + 1);
    return AllDigits(Whole) && AllDigits(Fraction) && (Whole.size() == 1 || Whole[0] != '0');
}

// 'F': a tax rate, its name and the day from which it applies; from
// generation 3 on.
TReply SetTax(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    if (Printer.Identity().Generation < 3) return {Result::NoSuchCommand, {}};
    const int Index = PaddedNumber(Record, 0, 1);
    const std::optional<std::string> Rate = PaddedText(Record, 2, 5), Name = PaddedText(Record, 8, 20),
                                     Date = PaddedText(Record, 29, 8);
    if (Index < 0 || !Rate || !Name || !Date || !IsRate(*Rate) || !IsDate(*Date)) return {Result::BadFieldFormat, {}};
    Printer.Tables().Taxes[Index] = {*Rate, *Name, *Date};
    return {};
}

// ']': a new serial number, at most seven digits, after three unused bytes;
// from generation 2 on. The device names itself by it from now on.
TReply SetSerialNumber(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    if (Printer.Identity().Generation < 2) return {Result::NoSuchCommand, {}};
    const std::optional<std::string> Stub = PaddedText(Record, 0, 3), Number = PaddedText(Record, 4, 20);
    if (!Stub || !Stub->empty() || !Number || Number->size() > 7 || !AllDigits(*Number))
        return {Result::BadFieldFormat, {}};
    Printer.SetSerialNumber(*Number);
    return {};
}

// '9': the four header lines, 40 bytes each.
TReply SetHeader(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    std::array<std::string, 4> Lines;
    for (size_t Line = 0; Line < Lines.size(); ++Line) {
        const std::optional<std::string> Text = PaddedText(Record, Line * 41, 40);
        if (!Text) return {Result::BadFieldFormat, {}};
        Lines[Line] = *Text;
    }
    Printer.Tables().HeaderLines = Lines;
    return {};
}

// 'V': a department's name; the newer generations only.
TReply SetDepartName(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    if (!IsNewerGeneration(Printer.Identity().Generation)) return {Result::NoSuchCommand, {}};
    const int Number = PaddedNumber(Record, 0, 2);
    const std::optional<std::string> Name = PaddedText(Record, 3, 40);
    if (Number < 0 || !Name) return {Result::BadFieldFormat, {}};
    Printer.Tables().DepartNames[Number] = *Name;
    return {};
}

// '[': a programmable title; from generation 2 on, but not on generation 9.
TReply SetTitle(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    const int Generation = Printer.Identity().Generation;
    if (Generation < 2 || Generation == 9) return {Result::NoSuchCommand, {}};
    const int Number = PaddedNumber(Record, 0, 3);
    const std::optional<std::string> Text = PaddedText(Record, 4, 20);
    if (Number < 0 || !Text) return {Result::BadFieldFormat, {}};
    Printer.Tables().Titles[Number] = *Text;
    return {};
}

// '7' of 49 bytes: an operator's password (four bytes, NUL-padded), number
// and name. The link password stays as it is.
TReply SetOperator(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    const int Number = PaddedNumber(Record, 5, 2);
    const std::optional<std::string> Name = PaddedText(Record, 8, 40);
    if (Record[4] != 0 || Number < 0 || !Name) return {Result::BadFieldFormat, {}};
    Printer.Tables().Operators[Number] = {{Record[0], Record[1], Record[2], Record[3]}, *Name};
    return {};
}

// '7' carries either record: the link password, or an operator's entry.
TReply SetPassword(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    if (Record.size() == 5) return ChangePassword(Printer, Record);
    if (Record.size() == 49) return SetOperator(Printer, Record);
    return {Result::BadCommandFormat, {}};
}

// The fiscal-memory commands: the Moldavian 731.1F writes the registration
// and taxpayer numbers wider, 8 and 13 bytes at firmware 1.0 before
// sub-version 3, 10 and 13 after; every other model 8 and 12.
struct TRegistrationWidths {
    size_t RegNum, TaxPayerNum;
};

TRegistrationWidths RegistrationWidths(const TIdentity& Identity)
{
    if (Identity.ModelName != "VANTREL-731.1F") return {8, 12};
    const bool Old = Identity.FirmwareVersion.rfind("1.0", 0) == 0 && SubVersionMajor(Identity.FirmwareVersion) < 3;
    return Old ? TRegistrationWidths{8, 13} : TRegistrationWidths{10, 13};
}

// The field at Offset holds eight digits, DDMMYYYY.
bool IsDateField(std::span<const uint8_t> Record, size_t Offset)
{
    const std::string Text = FieldText(Record, Offset);
    return Text.size() == 8 && Text.find_first_not_of("0123456789") == std::string::npos;
}

// The inspector's password, NUL-padded in five bytes at Offset.
bool InspectorPasswordMatches(const TSimPrinter& Printer, std::span<const uint8_t> Record, size_t Offset)
{
    return FieldText(Record, Offset).substr(0, 5) == Printer.FiscalMemory().InspPassword;
}

// 'B': a fiscal-memory report. The password, the type ('0'/'1' full or short
// by dates, '2'/'3' by record numbers, '4' the whole memory, not on
// generations 1, 2 and 6) and the two range fields of eight bytes.
TReply FiscalReport(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    const TIdentity& Identity = Printer.Identity();
    TFiscalMemory& Memory = Printer.FiscalMemory();
    for (size_t At : {5, 7, 16, 25})
        if (Record[At] != 0) return {Result::BadFieldFormat, {}};
    const uint8_t Type = Record[6];
    if (Type < '0' || Type > '4') return {Result::FieldOutOfRange, {}};
    const bool ByDate = Type <= '1', ByNum = Type == '2' || Type == '3';
    if (Type == '4' && (Identity.Generation <= 2 || Identity.Generation == 6)) return {Result::FieldOutOfRange, {}};
    int StartNum = 1, EndNum = Memory.Records;
    std::string StartDate = Memory.FirstDate, EndDate = Memory.LastDate;
    if (ByDate) {
        if (!IsDateField(Record, 8) || !IsDateField(Record, 17)) return {Result::BadFieldFormat, {}};
        StartDate = FieldText(Record, 8);
        EndDate = FieldText(Record, 17);
    } else if (ByNum) {
        StartNum = FieldNumber(Record, 8, 4);
        EndNum = FieldNumber(Record, 17, 4);
        if (StartNum < 1 || EndNum < 1) return {Result::BadFieldFormat, {}};
        if (StartNum > EndNum || EndNum > Memory.Records) return {Result::FieldOutOfRange, {}};
    } else if (Record[8] != 0 || Record[17] != 0) {
        return {Result::BadFieldFormat, {}};
    }
    if (!InspectorPasswordMatches(Printer, Record, 0)) return {Result::BadPassword, {}};

    Memory.Reports = NextCount(Memory.Reports, 5);
    const TRegistrationWidths Widths = RegistrationWidths(Identity);
    std::vector<uint8_t> Answer;
    AppendField(Answer, Identity.SerialNumber, 7);
    AppendField(Answer, Memory.RegNum, Widths.RegNum);
    AppendField(Answer, Memory.TaxPayerNum, Widths.TaxPayerNum);
    for (const std::string& Line : Printer.Tables().HeaderLines) AppendField(Answer, Line, 40);
    AppendField(Answer, Printer.LastDocument().Date, 8);
    AppendField(Answer, Printer.LastDocument().Time, 4);
    AppendNumber(Answer, Memory.Reports, 5);
    AppendField(Answer, StartDate, 8);
    AppendField(Answer, EndDate, 8);
    AppendNumber(Answer, StartNum, 4);
    AppendNumber(Answer, EndNum, 4);
    AppendField(Answer, Memory.SaleSum, 15);
    const bool Buying =
        Widths.RegNum == 8 && Widths.TaxPayerNum == 12 && (Identity.Generation == 6 || Identity.Generation == 8);
    if (Buying) AppendField(Answer, Memory.BuyingSum, 15);
    return {0, Answer};
}

// 'A': re-registration. The password, the registration and taxpayer numbers
// in the model's widths, the date, and the new password; the answer is the
// number of this re-registration, one digit.
TReply FiscalRewrite(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    const TRegistrationWidths Widths = RegistrationWidths(Printer.Identity());
    const size_t TaxAt = 6 + Widths.RegNum + 1, DateAt = TaxAt + Widths.TaxPayerNum + 1, NewAt = DateAt + 9;
    if (Record.size() != NewAt + 6) return {Result::BadCommandFormat, {}};
    for (size_t At : {size_t(5), TaxAt - 1, DateAt - 1, NewAt - 1, NewAt + 5})
        if (Record[At] != 0) return {Result::BadFieldFormat, {}};
    if (!IsDateField(Record, DateAt)) return {Result::BadFieldFormat, {}};
    if (!InspectorPasswordMatches(Printer, Record, 0)) return {Result::BadPassword, {}};
    TFiscalMemory& Memory = Printer.FiscalMemory();
    if (Memory.Rewrites >= 9) return {Result::Forbidden, {}};
    ++Memory.Rewrites;
    Memory.RegNum = FieldText(Record, 6);
    Memory.TaxPayerNum = FieldText(Record, TaxAt);
    Memory.InspPassword = FieldText(Record, NewAt);
    return {0, {static_cast<uint8_t>('0' + Memory.Rewrites), 0}};
}

// The device queries and the parameter commands.

// The EKLZ status word, parameter 318: bit 2 the archive on, 3 activated,
// 6 a shift open, and whatever else the test has set.
std::string EKLZStatusText(const TSimPrinter& Printer)
{
    const TEKLZ& EKLZ = Printer.EKLZ();
    uint32_t Word = EKLZ.Bits;
    if (EKLZ.Activated) Word |= (EKLZ.ArchiveClosed ? 0u : 0x04u) | 0x08u | (Printer.DayOpen() ? 0x40u : 0u);
    std::vector<uint8_t> Digits;
    AppendHex(Digits, Word, 4);
    return std::string(Digits.begin(), Digits.end());
}

// The text of a programmable parameter of generation 3 and later: the
// departments from 200, the header lines from 300, the taxpayer,
// registration and serial numbers at 304, 305 and 307, any other as set,
// else the title of that number.
std::string ParameterText(const TSimPrinter& Printer, int Number)
{
    const TTables& Tables = Printer.Tables();
    const auto Find = [](const std::map<int, std::string>& Map, int Key) {
        const auto At = Map.find(Key);
        return At == Map.end() ? std::string() : At->second;
    };
    if (Number >= 200 && Number <= 299) return Find(Tables.DepartNames, Number - 200);
    if (Number >= 300 && Number <= 303) return Tables.HeaderLines[static_cast<size_t>(Number - 300)];
    if (Number == 304) return Printer.FiscalMemory().TaxPayerNum;
    if (Number == 305) return Printer.FiscalMemory().RegNum;
    if (Number == 307) return Printer.Identity().SerialNumber;
    if (Printer.Registers().Parameters.count(Number) != 0) return Find(Printer.Registers().Parameters, Number);
    if (Number == 318) return EKLZStatusText(Printer);
    return Find(Tables.Titles, Number);
}

// '\': a parameter by its number, up to three digits; on generation 2 a
// programmable title in 20 bytes.
TReply QueryParameter(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    const int Generation = Printer.Identity().Generation;
    if (Generation < 2) return {Result::NoSuchCommand, {}};
    const int Asked = PaddedNumber(Record, 0, 3);
    if (Asked < 0) return {Result::BadFieldFormat, {}};
    const int Number = Printer.Registers().AnswerFor.value_or(Asked);
    std::vector<uint8_t> Answer;
    AppendNumber(Answer, Number, 3);
    if (Generation == 2) {
        const auto At = Printer.Tables().Titles.find(Number);
        AppendField(Answer, At == Printer.Tables().Titles.end() ? std::string() : At->second, 20);
    } else {
        AppendField(Answer, ParameterText(Printer, Number), 40);
    }
    return {0, Answer};
}

// 'W': a value of up to three digits to a write index of four hexadecimal
// digits; on generations 1, 2 and 6 the printer timeout and the link flags
// in the same shape.
TReply SetParameter(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    if (Record.size() != 9) return {Result::BadCommandFormat, {}};
    const int Value = PaddedNumber(Record, 0, 3);
    const std::optional<uint8_t> High = ParseHexByte(Record[4], Record[5]), Low = ParseHexByte(Record[6], Record[7]);
    const auto UpperHex = [](uint8_t C) { return (C >= '0' && C <= '9') || (C >= 'A' && C <= 'F'); };
    if (Value < 0 || !High || !Low || Record[8] != 0 || !std::all_of(&Record[4], &Record[8], UpperHex))
        return {Result::BadFieldFormat, {}};
    if (IsOlderWithoutIndex(Printer.Identity().Generation)) {
        if (Value > 900 || *High != 0 || (*Low != 0 && *Low != 4)) return {Result::FieldOutOfRange, {}};
        Printer.Registers().PrinterTimeout = Value;
        Printer.Registers().LinkFlags = *Low;
        return {};
    }
    Printer.Registers().Written[*High * 256 + *Low] = std::to_string(Value);
    return {};
}

// 'M': a programmable tax by its one digit; from generation 3 on. A tax
// never programmed reads as a zero rate without a name.
TReply QueryTax(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    if (Printer.Identity().Generation < 3) return {Result::NoSuchCommand, {}};
    const int Index = PaddedNumber(Record, 0, 1);
    if (Index < 0) return {Result::BadFieldFormat, {}};
    const auto At = Printer.Tables().Taxes.find(Index);
    const TTax Tax = At == Printer.Tables().Taxes.end() ? TTax{"0.00", "", "01012024"} : At->second;
    std::vector<uint8_t> Answer;
    AppendNumber(Answer, Index, 1);
    AppendField(Answer, Tax.Rate, 5);
    AppendField(Answer, Tax.Name, 20);
    AppendField(Answer, Tax.ChangeDate, 8);
    AppendField(Answer, "", 4);
    return {0, Answer};
}

// 'U': one counter by number, three digits on generations 6 and 8, four on
// the newer ones; the answer echoes the number in a field of that width.
TReply QueryCounter(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    const int Generation = Printer.Identity().Generation;
    if (Generation <= 2) return {Result::NoSuchCommand, {}};
    const size_t Width = IsNewerGeneration(Generation) ? 4 : 3;
    if (Record.size() != Width + 1) return {Result::BadCommandFormat, {}};
    const int Asked = PaddedNumber(Record, 0, Width);
    if (Asked < 0) return {Result::BadFieldFormat, {}};
    const int Number = Printer.Registers().AnswerFor.value_or(Asked);
    const auto At = Printer.Registers().Counters.find(Number);
    const TCounter Counter = At == Printer.Registers().Counters.end() ? TCounter{} : At->second;
    std::vector<uint8_t> Answer;
    AppendNumber(Answer, Number, Width);
    AppendNumber(Answer, Counter.Count, 5);
    AppendField(Answer, Counter.Sum, 15);
    return {0, Answer};
}

// 'L': every counter at once, on generations 1 and 2: two sums, ten pairs of
// a count and a sum, five reserved sums.
TReply QueryCounters(TSimPrinter& Printer, std::span<const uint8_t>)
{
    if (Printer.Identity().Generation > 2) return {Result::NoSuchCommand, {}};
    const TRegisters& Registers = Printer.Registers();
    std::vector<uint8_t> Answer;
    AppendField(Answer, Registers.TotalSum, 15);
    AppendField(Answer, Registers.CashSum, 15);
    for (const TCounter& Counter : Registers.Block) {
        AppendNumber(Answer, Counter.Count, 5);
        AppendField(Answer, Counter.Sum, 15);
    }
    for (int Reserved = 0; Reserved < 5; ++Reserved) AppendField(Answer, "", 15);
    return {0, Answer};
}

// 'D': the resources left, the last fiscal report and Z report, the opening
// of the open day and the EKLZ activations left. Generations 1, 2 and 6 take
// '1' to print it all, '0' not to; the others a NUL. The 731.1F and QT-F of
// generation 3 leave out the EKLZ field.
TReply QueryResources(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    const TIdentity& Identity = Printer.Identity();
    const bool Prints = IsOlderWithoutIndex(Identity.Generation);
    if (Record[1] != 0 || (Prints ? Record[0] != '0' && Record[0] != '1' : Record[0] != 0))
        return {Result::BadFieldFormat, {}};
    const TRegisters& Registers = Printer.Registers();
    const TFiscalMemory& Memory = Printer.FiscalMemory();
    std::vector<uint8_t> Answer;
    AppendNumber(Answer, 9 - Memory.Rewrites, 4);
    AppendField(Answer, Registers.DaysRemain, 4);
    AppendNumber(Answer, Memory.Reports, 5);
    AppendNumber(Answer, Memory.Records, 5);
    AppendField(Answer, Printer.DayOpen() ? Registers.DayDate : "", 8);
    AppendField(Answer, Printer.DayOpen() ? Registers.DayTime : "", 4);
    const bool Short = Identity.Generation == 3 && (Identity.ModelName == "\x82\x80\x8D\x92\x90\x85\x8B-731.1\x94" ||
                                                    Identity.ModelName == "VANTREL QT-F");
    if (!Short) AppendField(Answer, Registers.EKLZRest, 4);
    return {0, Answer};
}

// 'H': the clock, as last set; a clock never set reads the end of 2024.
TReply QueryClock(TSimPrinter& Printer, std::span<const uint8_t>)
{
    const TTables& Tables = Printer.Tables();
    std::vector<uint8_t> Answer;
    AppendField(Answer, Tables.Date.empty() ? "30122024" : Tables.Date, 8);
    AppendField(Answer, Tables.Time.empty() ? "1015" : Tables.Time, 4);
    return {0, Answer};
}

// The EKLZ's own refusals.
constexpr int16_t EKLZNoData = 56;
constexpr int16_t EKLZNotActivated = 74;
constexpr int16_t EKLZNoActivations = 76;
constexpr int16_t EKLZActivated = 77;
constexpr int16_t EKLZNoArchive = 79;

// 'X': activates the EKLZ, which takes one of the activations left.
TReply EKLZActivate(TSimPrinter& Printer, std::span<const uint8_t>)
{
    TEKLZ& EKLZ = Printer.EKLZ();
    std::string& Rest = Printer.Registers().EKLZRest;
    if (EKLZ.Activated && !EKLZ.ArchiveClosed) return {EKLZActivated, {}};
    if (Rest == "0") return {EKLZNoActivations, {}};
    Rest = std::to_string(std::stoi(Rest) - 1);
    EKLZ.Activated = true;
    EKLZ.ArchiveClosed = false;
    return {};
}

// 'Y': an EKLZ report, 20 bytes: the type '0' to '7' and two fields of eight.
// Types '1', '6' and '7' take a number and nothing, '2' and '3' two shift
// numbers, '4' and '5' two dates, '0' nothing at all.
TReply EKLZReport(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    const std::optional<std::string> Type = PaddedText(Record, 0, 1), First = PaddedText(Record, 2, 8),
                                     Second = PaddedText(Record, 11, 8);
    if (!Type || !First || !Second || Type->size() != 1 || (*Type)[0] < '0' || (*Type)[0] > '7')
        return {Result::BadFieldFormat, {}};
    const char Letter = (*Type)[0];
    const auto Shift = [](const std::string& Text) {
        return !Text.empty() && Text.size() <= 4 && AllDigits(Text) && Text[0] != '0';
    };
    const auto CheckCode = [](const std::string& Text) {
        return !Text.empty() && AllDigits(Text) && (Text.size() == 1 || Text[0] != '0');
    };
    bool Sound = false;
    switch (Letter) {
    case '0':
        Sound = First->empty() && Second->empty();
        break;
    case '1':
    case '7':
        Sound = Shift(*First) && Second->empty();
        break;
    case '6':
        Sound = CheckCode(*First) && Second->empty();
        break;
    case '2':
    case '3':
        Sound = Shift(*First) && Shift(*Second);
        break;
    default:
        Sound = IsDate(*First) && IsDate(*Second);
        break;
    }
    if (!Sound) return {Result::BadFieldFormat, {}};
    if (!Printer.EKLZ().Activated) return {EKLZNotActivated, {}};
    // The EKLZ holds no shift after the days the fiscal memory has closed.
    if ((Letter == '1' || Letter == '7') && std::stoi(*First) > Printer.FiscalMemory().Records) return {EKLZNoData, {}};
    Printer.EKLZ().Reports.push_back(*Type + ":" + *First + ":" + *Second);
    return {};
}

// 'Z': closes the EKLZ archive, with the shift closed.
TReply EKLZCloseArchive(TSimPrinter& Printer, std::span<const uint8_t>)
{
    TEKLZ& EKLZ = Printer.EKLZ();
    if (!EKLZ.Activated) return {EKLZNotActivated, {}};
    if (EKLZ.ArchiveClosed) return {EKLZNoArchive, {}};
    if (Printer.DayOpen()) return {Result::Forbidden, {}};
    EKLZ.ArchiveClosed = true;
    return {};
}

// Two upper-case hexadecimal digits at Offset and the NUL after them; -1 when malformed.
int HexField(std::span<const uint8_t> Record, size_t Offset)
{
    if (Offset + 2 >= Record.size() || Record[Offset + 2] != 0) return -1;
    const std::optional<uint8_t> Value = ParseHexByte(Record[Offset], Record[Offset + 1]);
    return Value ? *Value : -1;
}

// 'R': the line count and the flags (1 cut, 2 backwards), two hexadecimal
// digits each. Generation 1 has no such command; the newer generations
// feed forwards only.
TReply Feed(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    const int Generation = Printer.Identity().Generation;
    if (Generation == 1) return {Result::NoSuchCommand, {}};
    const int Lines = HexField(Record, 0), Flags = HexField(Record, 3);
    if (Lines < 0 || Flags < 0) return {Result::BadFieldFormat, {}};
    if (Lines > 127 || Flags > 3 || ((Flags & 2) != 0 && IsNewerGeneration(Generation)))
        return {Result::FieldOutOfRange, {}};
    return {};
}

// '8': the channel less one as a digit, then the pulse, the pause and the
// count in two hexadecimal digits each.
TReply Pulse(TSimPrinter&, std::span<const uint8_t> Record)
{
    if (Record[1] != 0 || HexField(Record, 2) < 0 || HexField(Record, 5) < 0 || HexField(Record, 8) < 0)
        return {Result::BadFieldFormat, {}};
    if (Record[0] != '0' && Record[0] != '1') return {Result::FieldOutOfRange, {}};
    return {};
}

// '6': opens a non-fiscal document; the text follows as raw bytes.
TReply OpenNonFiscal(TSimPrinter& Printer, std::span<const uint8_t>)
{
    Printer.BeginText('6');
    return {};
}

// '^': opens the customer display of the newer generations for text.
TReply OpenDisplay(TSimPrinter& Printer, std::span<const uint8_t>)
{
    if (!IsNewerGeneration(Printer.Identity().Generation)) return {Result::NoSuchCommand, {}};
    Printer.BeginText('^');
    return {};
}

// 'a': prints the next receipt's header ahead, on the quick-info devices.
TReply PrintHeaderAhead(TSimPrinter& Printer, std::span<const uint8_t>)
{
    if (!IsQuickInfo(Printer.Identity())) return {Result::NoSuchCommand, {}};
    return {};
}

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

constexpr TCommand Commands[] = {
    {'E', 0, Identify},
    {'C', 2, ChangeSpeed},
    {'7', -1, SetPassword},
    {'J', 0, LastDocument},
    {'K', -1, Receipt},
    {'O', 0, Repeat},
    {'1', -1, OpenDay},
    {'5', 2, Report},
    {'_', 8, ReportV03},
    {'b', 0, Reprint},
    {'S', -1, FiscalData},
    {'N', -1, FreeLayoutDocument},
    {'P', -1, FreeLayoutDocument},
    {'T', 0, CopyDocument},
    // The device's tables and clock.
    {'G', 14, SetDateTime},
    {'F', 38, SetTax},
    {']', 25, SetSerialNumber},
    {'9', 164, SetHeader},
    {'V', 44, SetDepartName},
    {'[', 25, SetTitle},
    {'3', -1, Raster},
    // The fiscal memory.
    {'B', 26, FiscalReport},
    {'A', -1, FiscalRewrite},
    // The parameters and the device queries.
    {'\\', 4, QueryParameter},
    {'W', -1, SetParameter},
    {'M', 2, QueryTax},
    {'U', -1, QueryCounter},
    {'L', 0, QueryCounters},
    {'D', 2, QueryResources},
    {'H', 0, QueryClock},
    // The EKLZ.
    {'X', 0, EKLZActivate},
    {'Y', 20, EKLZReport},
    {'Z', 0, EKLZCloseArchive},
    // The peripherals and the streamed texts.
    {'R', 6, Feed},
    {'8', 11, Pulse},
    {'6', 0, OpenNonFiscal},
    {'^', 0, OpenDisplay},
    {'a', 0, PrintHeaderAhead},
};

}  // namespace

const TCommand* FindCommand(uint8_t Letter)
{
    for (const TCommand& Command : Commands)
        if (Command.Letter == Letter) return &Command;
    return nullptr;
}

}  // namespace Sim
