/*
 * Converts between UTF-16 and UTF-8 and between integers and decimal text. Malformed input to the
 * two encoders does not fail: the replacement character U+FFFD stands in for what can't be read,
 * and the conversion goes on behind it. DecimalToInt is strict instead and gives nothing.
 */
#include "Text.h"

namespace Vant {

std::string TextToUtf8(TTextView Text)
{
    std::string Out;
    Out.reserve(Text.size());
    for (size_t i = 0; i < Text.size(); ++i) {
        char32_t C = Text[i];
        if (C >= 0xD800 && C <= 0xDBFF && i + 1 < Text.size() && Text[i + 1] >= 0xDC00 && Text[i + 1] <= 0xDFFF) {
            // Each half carries ten bits. For D83D DE00 that is 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            C = 0x10000 + ((C - 0xD800) << 10) + (Text[i + 1] - 0xDC00);
            ++i;
        } else if (C >= 0xD800 && C <= 0xDFFF) {
            C = 0xFFFD;  // a lone half of a surrogate pair
        }
        if (C < 0x80) {
            Out += char(C);
        } else if (C < 0x800) {
            Out += char(0xC0 | (C >> 6));
            Out += char(0x80 | (C & 0x3F));
        } else if (C < 0x10000) {
            Out += char(0xE0 | (C >> 12));
            Out += char(0x80 | ((C >> 6) & 0x3F));
            Out += char(0x80 | (C & 0x3F));
        } else {
            Out += char(0xF0 | (C >> 18));
            Out += char(0x80 | ((C >> 12) & 0x3F));
            Out += char(0x80 | ((C >> 6) & 0x3F));
            Out += char(0x80 | (C & 0x3F));
        }
    }
    return Out;
}

TText Utf8ToText(std::string_view Utf8)
{
    TText Out;
    Out.reserve(Utf8.size());
    size_t i = 0;
    while (i < Utf8.size()) {
        const unsigned char B = Utf8[i];
        // The lead byte's high bits give the number of bytes that follow; -1 marks a byte that
        // can't begin a character.
        int Extra = B < 0x80 ? 0 : (B >> 5) == 6 ? 1 : (B >> 4) == 14 ? 2 : (B >> 3) == 30 ? 3 : -1;
        char32_t C = Extra == 0 ? B : Extra == 1 ? (B & 0x1F) : Extra == 2 ? (B & 0x0F) : (B & 0x07);
        bool Ok = Extra >= 0 && i + Extra < Utf8.size();
        for (int k = 1; Ok && k <= Extra; ++k) {
            const unsigned char Next = Utf8[i + k];
            Ok = (Next & 0xC0) == 0x80;
            C = (C << 6) | (Next & 0x3F);
        }
        if (!Ok) {
            Out += u'\uFFFD';
            // Skips one byte only, so that a valid character right after a broken sequence is
            // still read: E2 82 41 gives two replacements and then "A".
            ++i;
            continue;
        }
        i += Extra + 1;
        if (C >= 0x10000) {
            C -= 0x10000;
            Out += char16_t(0xD800 + (C >> 10));
            Out += char16_t(0xDC00 + (C & 0x3FF));
        } else {
            Out += char16_t(C);
        }
    }
    return Out;
}

TText IntToText(long long Value)
{
    const std::string Digits = std::to_string(Value);
    return TText(Digits.begin(), Digits.end());
}

std::optional<int32_t> DecimalToInt(TTextView Digits)
{
    if (Digits.empty()) return std::nullopt;
    int32_t Value = 0;
    for (const char16_t Digit : Digits) {
        if (Digit < u'0' || Digit > u'9') return std::nullopt;
        const int32_t Next = Digit - u'0';
        // Tests before multiplying, because signed overflow is undefined. With Value 214748364 a
        // next digit 7 passes and gives 2147483647, while 8 lowers the limit to 214748363 and is
        // refused.
        if (Value > (INT32_MAX - Next) / 10) return std::nullopt;
        Value = Value * 10 + Next;
    }
    return Value;
}

}  // namespace Vant
