#pragma once
// Converters between the driver's values and the device's fixed-width ASCII
// fields: decimal numbers with an optional fraction, money, hexadecimal
// nibbles, bytes and words, dates, times, the frame checksum and the
// separator check.
//
// An encoder never writes past the span it is given: when its characters (and
// the NUL it ends with, where it writes one) do not fit, it writes nothing and
// raises EIntOverflow, and the caller discards the request.
//
// A decimal reader stops at the NUL that ends its field. A field that reaches
// the end of its span without one, where the reader would read on, is a
// malformed answer (EVantBadResponse, packet format). The hexadecimal, date and
// time readers read exactly their characters and look at nothing after them;
// a span too short for them is a malformed answer too.

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "DateTime.h"
#include "Field.h"
#include "Money.h"

namespace Vant {

// Every hexadecimal digit the driver writes comes from here: always upper case.
inline constexpr std::string_view HexNumbers = "0123456789ABCDEF";

// The value of a hexadecimal digit of either case, or -1 for anything else.
// The whole character is looked at: a letter of another script is no digit,
// whatever its low byte.
constexpr int HexDigitValue(char32_t C)
{
    if (C >= U'0' && C <= U'9') return int(C - U'0');
    if (C >= U'A' && C <= U'F') return int(C - U'A' + 10);
    if (C >= U'a' && C <= U'f') return int(C - U'a' + 10);
    return -1;
}

// Digits > 0: fraction digits of a scaled value (a price of 123.45 with two
// digits is 12345); 0: a plain integer; Digits < 0: an integer of at most
// (ForceDigits: exactly) -Digits digits, whose higher digits are dropped.
// ForceDigits also keeps a fraction's trailing zeros. Writes the characters and
// a NUL; returns the characters written. A negative Value is refused: the
// device's numbers carry no sign, callers send the magnitude and a flag.
int32_t EncodeNumber(int64_t Value, int32_t Digits, bool ForceDigits, TBytes Buffer);

// MaxDigits > 0: at most that many fraction digits after a '.'; 0: digits
// only; MaxDigits < 0: at most -MaxDigits characters, all digits, the rest of
// the field unread. Digits receives the fraction digits read; a field that
// begins with its NUL is 0.
int64_t DecodeNumber(TConstBytes Buffer, int32_t MaxDigits, int32_t& Digits);
// The value scaled to exactly Digits fraction digits (123.4 with 2 is 12340).
int64_t DecodeFixedNumber(TConstBytes Buffer, int32_t Digits);

// The amount with exactly two decimals, exact halves to the even hundredth.
// A negative amount is refused as EncodeNumber refuses one.
int32_t EncodeSum(TMoney Value, TBytes Buffer);
// An amount of an answer: decimal text with up to two decimals.
TMoney DecodeSum(TConstBytes Buffer);

// One, two or four characters, high digit first, no NUL.
void HalfByteToHex(uint8_t Value, TBytes Buffer);  // the low four bits of Value
uint8_t HexToHalfByte(TConstBytes Buffer);
void ByteToHex(uint8_t Value, TBytes Buffer);
uint8_t HexToByte(TConstBytes Buffer);
void WordToHex(uint16_t Value, TBytes Buffer);
uint16_t HexToWord(TConstBytes Buffer);

// DDMMYYYY and a NUL (9 bytes); the time of day is ignored. A value that names
// no day of the years 2000..9999 is the invalid-date argument error.
void EncodeDate(TDateTime ADate, TBytes Buffer);
// Midnight of the day in the first eight characters.
TDateTime DecodeDate(TConstBytes Buffer);
// HHMM and a NUL (5 bytes); seconds are dropped, the date is ignored, so any
// date passes. NaN and the infinities, which hold no time of day, are the
// invalid-date argument error.
void EncodeTime(TDateTime ATime, TBytes Buffer);
// The time of day (day 0) in the first four characters.
TDateTime DecodeTime(TConstBytes Buffer);

// The frame checksum: the sum of the bytes modulo 256.
uint8_t CountBCC(TConstBytes Data);

// The separators of an answer record, taken before any field is decoded.
void CheckSeparators(std::initializer_list<uint8_t> Values);
void CheckSeparators(std::span<const uint8_t> Values);
// Every separator an answer record declares.
template <typename TRecord>
void CheckRecordSeparators(const TRecord& Record)
{
    const auto Separators = Record.Separators();
    CheckSeparators(std::span<const uint8_t>(Separators));
}

}  // namespace Vant
