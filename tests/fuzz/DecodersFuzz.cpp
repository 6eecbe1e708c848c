// Feeds arbitrary answer fields to every reader of the field codecs and the
// text codings. A reader may refuse a damaged field with the driver's own
// errors (EVantError, EIntOverflow); a crash, a sanitizer report, any other
// exception, or a value that does not survive being written and read back is
// a finding.

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>

#include "Codecs.h"
#include "TextCoding.h"
#include "VantErrors.h"

namespace Vant {
namespace {

// The first byte of an input is the number readers' MaxDigits: every width
// and fraction count the records use lies in -128..127, and two values stand
// for the extremes.
int32_t MaxDigitsOf(uint8_t Byte)
{
    switch (Byte) {
    case 0x80:
        return INT32_MIN;
    case 0x7F:
        return INT32_MAX;
    default:
        return int8_t(Byte);
    }
}

constexpr TVantCodingType Codings[] = {vctGeneral, vctMoldavian, vctAzerbaijani, vctBelarussian, vctGRZ, vctGRZEpson};

template <typename TRead>
void Refusable(TRead&& Read)
{
    try {
        Read();
    } catch (const EVantError&) {
    } catch (const EIntOverflow&) {
    }
}

void Require(bool Condition)
{
    if (!Condition) __builtin_trap();
}

uint8_t UpperCase(uint8_t C) { return C >= 'a' && C <= 'z' ? uint8_t(C - 'a' + 'A') : C; }

// A number read with MaxDigits, written again with the fraction digits read,
// must read back as the same number.
void DecodeNumberAndBack(TConstBytes Field, int32_t MaxDigits)
{
    int32_t Digits = -1;
    const int64_t Value = DecodeNumber(Field, MaxDigits, Digits);
    Require(Value >= 0 && Digits >= 0 && Digits <= std::max(MaxDigits, 0));
    std::array<uint8_t, 48> Out;
    const int32_t Written = EncodeNumber(Value, Digits, true, Out);
    Require(Written > 0 && Out[size_t(Written)] == 0);
    int32_t DigitsAgain = -1;
    Require(DecodeNumber(Out, std::max(Digits, 1), DigitsAgain) == Value && DigitsAgain == Digits);
}

void DecodeHexAndBack(TConstBytes Field)
{
    const uint16_t Word = HexToWord(Field);
    std::array<uint8_t, 4> Out;
    WordToHex(Word, Out);
    for (size_t i = 0; i < Out.size(); ++i) Require(Out[i] == UpperCase(Field[i]));
}

void DecodeDateAndBack(TConstBytes Field)
{
    const TDateTime Date = DecodeDate(Field);
    const bool Sendable = Field[4] >= '2';  // the year is four digits by now
    std::array<uint8_t, 9> Out;
    try {
        EncodeDate(Date, Out);
    } catch (const EVantInvalidArg&) {
        Require(!Sendable);
        return;
    }
    Require(Sendable && std::equal(Out.begin(), Out.begin() + 8, Field.begin()) && Out[8] == 0);
}

void DecodeTimeAndBack(TConstBytes Field)
{
    std::array<uint8_t, 5> Out;
    EncodeTime(DecodeTime(Field), Out);
    Require(std::equal(Out.begin(), Out.begin() + 4, Field.begin()) && Out[4] == 0);
}

}  // namespace
}  // namespace Vant

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    using namespace Vant;
    if (Size == 0) return 0;
    const int32_t MaxDigits = MaxDigitsOf(Data[0]);
    const TConstBytes Field(Data + 1, Size - 1);

    Refusable([&] { DecodeNumberAndBack(Field, MaxDigits); });
    Refusable([&] { Require(DecodeFixedNumber(Field, MaxDigits) >= 0); });
    Refusable([&] { HexToHalfByte(Field); });
    Refusable([&] { HexToByte(Field); });
    Refusable([&] { DecodeHexAndBack(Field); });
    Refusable([&] { DecodeDateAndBack(Field); });
    Refusable([&] { DecodeTimeAndBack(Field); });
    for (const TVantCodingType Coding : Codings)
        for (const bool Special : {false, true}) Refusable([&] { DecodeString(Field, Coding, Special); });
    return 0;
}
