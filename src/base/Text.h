#pragma once
// Text inside the driver is UTF-16, as on the COM boundary (BSTR). wchar_t
// is 32 bits on Linux, so the core spells UTF-16 as char16_t everywhere.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Vant {

using TText = std::u16string;
using TTextView = std::u16string_view;

// For logs, test output and the native tools; the driver itself never needs it.
std::string TextToUtf8(TTextView Text);
TText Utf8ToText(std::string_view Utf8);

// Decimal digits of a signed value, as "%d" writes them.
TText IntToText(long long Value);

// The value of a decimal integer written as digits alone: no sign, space or
// hexadecimal form. Nothing for any other text, for an empty one, and for a
// value beyond the 32-bit integers.
std::optional<int32_t> DecimalToInt(TTextView Digits);

}  // namespace Vant
