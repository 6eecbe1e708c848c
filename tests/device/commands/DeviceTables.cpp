// The device's tables and clock: the date and time ('G'), the taxes ('F'),
// the serial number (']'), the header ('9'), the departments ('V'), the
// titles ('[') and the operators ('7').

#include "Handlers.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "Fields.h"
#include "SimPrinter.h"

namespace Sim {
namespace {

// A rate of at most 99.99 percent with exactly two decimals, "0.05" or "18.00".
bool IsRate(const std::string& Text)
{
    const size_t Point = Text.find('.');
    if (Point == std::string::npos || Point == 0 || Point > 2 || Text.size() != Point + 3) return false;
    const std::string Whole = Text.substr(0, Point), Fraction = Text.substr(Point + 1);
    return AllDigits(Whole) && AllDigits(Fraction) && (Whole.size() == 1 || Whole[0] != '0');
}

// A text of a numbered table: the number in NumberWidth digits, then the
// text in TextWidth bytes, each field padded and closed with its NUL.
TReply SetNamed(std::map<int, std::string>& Table, std::span<const uint8_t> Record, size_t NumberWidth,
                size_t TextWidth)
{
    const int Number = PaddedNumber(Record, 0, NumberWidth);
    const std::optional<std::string> Text = PaddedText(Record, NumberWidth + 1, TextWidth);
    if (Number < 0 || !Text) return {Result::BadFieldFormat, {}};
    Table[Number] = *Text;
    return {};
}

}  // namespace

// 'G': the clock, date and time.
TReply SetDateTime(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    const std::optional<std::string> Date = PaddedText(Record, 0, 8), Time = PaddedText(Record, 9, 4);
    if (!Date || !Time || !IsDate(*Date) || !IsTime(*Time)) return {Result::BadFieldFormat, {}};
    Printer.Tables().Date = *Date;
    Printer.Tables().Time = *Time;
    return {};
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
    return SetNamed(Printer.Tables().DepartNames, Record, 2, 40);
}

// '[': a programmable title; from generation 2 on, but not on generation 9.
TReply SetTitle(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    const int Generation = Printer.Identity().Generation;
    if (Generation < 2 || Generation == 9) return {Result::NoSuchCommand, {}};
    return SetNamed(Printer.Tables().Titles, Record, 3, 20);
}

TReply SetOperator(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    const int Number = PaddedNumber(Record, 5, 2);
    const std::optional<std::string> Name = PaddedText(Record, 8, 40);
    if (Record[4] != 0 || Number < 0 || !Name) return {Result::BadFieldFormat, {}};
    Printer.Tables().Operators[Number] = {{Record[0], Record[1], Record[2], Record[3]}, *Name};
    return {};
}

}  // namespace Sim
