// The parameters: read by number ('\') and written by write index ('W').

#include "Handlers.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Fields.h"
#include "SimPrinter.h"
#include "Wire.h"

namespace Sim {
namespace {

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

}  // namespace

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

}  // namespace Sim
