/*
 * Converts between C++ values and the fixed-width, NUL-padded fields of a record. Reading rests on
 * FieldText: PaddedText adds a check of the padding, and PaddedNumber joins that check to
 * FieldNumber's digit rules. A malformed field is reported as -1 or nullopt, whereas AppendNumber
 * throws.
 */
#include "Fields.h"

#include <algorithm>
#include <stdexcept>

namespace Sim {

void AppendField(std::vector<uint8_t>& Out, const std::string& Text, size_t Size)
{
    const size_t Length = std::min(Text.size(), Size);
    Out.insert(Out.end(), Text.begin(), Text.begin() + static_cast<std::ptrdiff_t>(Length));
    // The extra one is the separator: "ABCDE" in a field of 7 gets three NULs, 8 bytes in all.
    Out.insert(Out.end(), Size - Length + 1, 0);
}

void AppendNumber(std::vector<uint8_t>& Out, int Value, size_t Size)
{
    const std::string Digits = std::to_string(Value);
    if (Value < 0 || Digits.size() > Size) throw std::logic_error("a number wider than its field: " + Digits);
    AppendField(Out, Digits, Size);
}

std::string FieldText(std::span<const uint8_t> Record, size_t Offset)
{
    std::string Text;
    for (size_t Index = Offset; Index < Record.size() && Record[Index] != 0; ++Index)
        Text.push_back(static_cast<char>(Record[Index]));
    return Text;
}

std::string AddSums(const std::string& A, const std::string& B)
{
    const auto Hundredths = [](const std::string& Text) -> long long {
        const size_t Point = Text.find('.');
        // An unreadable amount counts as 0; the length limit keeps the hundredths within long
        // long.
        if (Text.empty() || Point == std::string::npos || Text.size() - Point != 3 ||
            Text.find_first_not_of("0123456789.") != std::string::npos || Text.size() > 15)
            return 0;
        return std::stoll(Text.substr(0, Point)) * 100 + std::stoll(Text.substr(Point + 1));
    };
    const long long Total = Hundredths(A) + Hundredths(B);
    // Adding 100 keeps the leading zero: 5 becomes "105", then "05".
    const std::string Cents = std::to_string(100 + Total % 100).substr(1);
    return std::to_string(Total / 100) + "." + Cents;
}

int FieldNumber(std::span<const uint8_t> Record, size_t Offset, size_t Width)
{
    const std::string Text = FieldText(Record, Offset);
    // AllDigits accepts an empty text, hence the separate test. "0" passes, "07" does not.
    if (Text.empty() || Text.size() > Width || !AllDigits(Text) || (Text.size() > 1 && Text[0] == '0')) return -1;
    return std::stoi(Text);
}

std::optional<std::string> PaddedText(std::span<const uint8_t> Record, size_t Offset, size_t Width)
{
    if (Offset + Width >= Record.size()) return std::nullopt;
    // Stops before the separator, so a text filling the whole field cannot run on into the next
    // one.
    std::string Text = FieldText(Record.first(Offset + Width), Offset);
    for (size_t Index = Offset + Text.size(); Index <= Offset + Width; ++Index)
        if (Record[Index] != 0) return std::nullopt;
    return Text;
}

int PaddedNumber(std::span<const uint8_t> Record, size_t Offset, size_t Width)
{
    // FieldNumber stops at the first NUL and would miss stray bytes after it.
    if (!PaddedText(Record, Offset, Width)) return -1;
    return FieldNumber(Record, Offset, Width);
}

bool AllDigits(const std::string& Text) { return Text.find_first_not_of("0123456789") == std::string::npos; }

bool IsDate(const std::string& Text)
{
    if (Text.size() != 8 || !AllDigits(Text)) return false;
    const int Day = std::stoi(Text.substr(0, 2)), Month = std::stoi(Text.substr(2, 2));
    const int Year = std::stoi(Text.substr(4));
    static constexpr int MonthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it indexes MonthDays; February 29 passes here and is settled by
    // the leap-year test.
    if (Year < 2000 || Month < 1 || Month > 12 || Day < 1 || Day > MonthDays[Month - 1]) return false;
    const bool Leap = (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
    return Month != 2 || Day < 29 || Leap;
}

bool IsTime(const std::string& Text)
{
    return Text.size() == 4 && AllDigits(Text) && std::stoi(Text.substr(0, 2)) < 24 && std::stoi(Text.substr(2)) < 60;
}

}  // namespace Sim
