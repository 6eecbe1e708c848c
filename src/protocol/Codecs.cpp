#include "Codecs.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "Checked.h"
#include "VantErrors.h"

namespace Vant {

namespace {

// An encoder first makes sure its whole result fits, so that a refused value
// leaves the field as it was and never spills into the next one.
void RequireRoom(TBytes Buffer, size_t Size)
{
    if (Buffer.size() < Size) throw EIntOverflow();
}

// A reader of a fixed count of characters whose span is shorter has been given
// an answer that is not shaped as its record.
void RequireChars(TConstBytes Buffer, size_t Count)
{
    if (Buffer.size() < Count) throw EVantBadResponse(VANT_BRE_PACKET_FORMAT);
}

bool IsDigit(uint8_t C) { return C >= '0' && C <= '9'; }

// -Digits for a negative Digits, without overflowing at the lowest int32_t.
size_t WidthOf(int32_t Digits) { return size_t(-int64_t(Digits)); }

int64_t PowerOfTen(int32_t Exponent)
{
    int64_t Power = 1;
    for (int32_t i = 0; i < Exponent; ++i) Power = CheckedMul<int64_t>(Power, 10);
    return Power;
}

size_t CountDigits(int64_t Value)
{
    size_t Count = 1;
    for (; Value >= 10; Value /= 10) ++Count;
    return Count;
}

// Fills Out with the lowest decimal digits of Value, the last one at the end;
// positions beyond Value's digits receive '0'.
void PutDigits(int64_t Value, TBytes Out)
{
    for (size_t i = Out.size(); i-- > 0; Value /= 10) Out[i] = uint8_t('0' + Value % 10);
}

// The character at Pos of a decimal field, which ends with a NUL inside its
// span: a reader that would go beyond the span has met a field without it.
uint8_t CharAt(TConstBytes Buffer, size_t Pos)
{
    if (Pos >= Buffer.size()) throw EVantBadResponse(VANT_BRE_PACKET_FORMAT);
    return Buffer[Pos];
}

int64_t AppendDigit(int64_t Value, uint8_t C)
{
    if (!IsDigit(C)) throw EVantBadResponse(VANT_BRE_INVALID_NUMBER);
    return CheckedAdd<int64_t>(CheckedMul<int64_t>(Value, 10), C - '0');
}

// The value of a run of characters that must all be digits, else Fault.
int32_t FixedDigits(TConstBytes Chars, TxVantBadResponseCode Fault)
{
    int32_t Value = 0;
    for (const uint8_t C : Chars) {
        if (!IsDigit(C)) throw EVantBadResponse(Fault);
        Value = Value * 10 + (C - '0');
    }
    return Value;
}

}  // namespace

int32_t EncodeNumber(int64_t Value, int32_t Digits, bool ForceDigits, TBytes Buffer)
{
    if (Value < 0) throw EIntOverflow();
    const int64_t Divisor = Digits > 0 ? PowerOfTen(Digits) : 1;
    const int64_t IntPart = Value / Divisor;
    int64_t Fraction = Value % Divisor;

    size_t IntLen = CountDigits(IntPart);
    if (Digits < 0) IntLen = ForceDigits ? WidthOf(Digits) : std::min(IntLen, WidthOf(Digits));

    size_t FracLen = 0;
    if (Digits > 0 && (ForceDigits || Fraction > 0)) {
        FracLen = size_t(Digits);
        if (!ForceDigits)
            for (; Fraction % 10 == 0; Fraction /= 10) --FracLen;
    }

    const size_t Length = IntLen + (FracLen > 0 ? 1 + FracLen : 0);
    if (Length >= Buffer.size() || Length > size_t(INT32_MAX)) throw EIntOverflow();
    PutDigits(IntPart, Buffer.first(IntLen));
    if (FracLen > 0) {
        Buffer[IntLen] = '.';
        PutDigits(Fraction, Buffer.subspan(IntLen + 1, FracLen));
    }
    Buffer[Length] = 0;
    return int32_t(Length);
}

int64_t DecodeNumber(TConstBytes Buffer, int32_t MaxDigits, int32_t& Digits)
{
    Digits = 0;
    int64_t Result = 0;
    const size_t MaxChars = MaxDigits < 0 ? WidthOf(MaxDigits) : SIZE_MAX;
    size_t Pos = 0;
    uint8_t C = 0;
    for (; Pos < MaxChars; ++Pos) {
        C = CharAt(Buffer, Pos);
        if (C == 0 || (MaxDigits > 0 && C == '.')) break;
        Result = AppendDigit(Result, C);
    }
    if (MaxDigits > 0 && C == '.') {
        for (++Pos; Digits < MaxDigits; ++Pos, ++Digits) {
            C = CharAt(Buffer, Pos);
            if (C == 0) break;
            Result = AppendDigit(Result, C);
        }
    }
    return Result;
}

int64_t DecodeFixedNumber(TConstBytes Buffer, int32_t Digits)
{
    int32_t Read = 0;
    int64_t Result = DecodeNumber(Buffer, Digits, Read);
    // Zero stays zero however many digits it lacks; any other value overflows
    // within nineteen of them.
    for (; Read < Digits && Result != 0; ++Read) Result = CheckedMul<int64_t>(Result, 10);
    return Result;
}

int32_t EncodeSum(TMoney Value, TBytes Buffer)
{
    constexpr int64_t RawPerHundredth = MoneyScale / 100;
    if (Value.Raw() < 0) throw EIntOverflow();
    int64_t Hundredths = Value.Raw() / RawPerHundredth;
    const int64_t Rest = Value.Raw() % RawPerHundredth;
    if (Rest * 2 > RawPerHundredth || (Rest * 2 == RawPerHundredth && Hundredths % 2 != 0)) ++Hundredths;
    return EncodeNumber(Hundredths, 2, true, Buffer);
}

TMoney DecodeSum(TConstBytes Buffer)
{
    constexpr int64_t RawPerHundredth = MoneyScale / 100;
    return TMoney::FromRaw(CheckedMul<int64_t>(DecodeFixedNumber(Buffer, 2), RawPerHundredth));
}

void HalfByteToHex(uint8_t Value, TBytes Buffer)
{
    RequireRoom(Buffer, 1);
    Buffer[0] = uint8_t(HexNumbers[Value & 15]);
}

uint8_t HexToHalfByte(TConstBytes Buffer)
{
    RequireChars(Buffer, 1);
    const int Value = HexDigitValue(Buffer[0]);
    if (Value < 0) throw EVantBadResponse(VANT_BRE_INVALID_HEX);
    return uint8_t(Value);
}

void ByteToHex(uint8_t Value, TBytes Buffer)
{
    RequireRoom(Buffer, 2);
    HalfByteToHex(Value >> 4, Buffer);
    HalfByteToHex(Value, Buffer.subspan(1));
}

uint8_t HexToByte(TConstBytes Buffer)
{
    RequireChars(Buffer, 2);
    return uint8_t(HexToHalfByte(Buffer) * 16 + HexToHalfByte(Buffer.subspan(1)));
}

void WordToHex(uint16_t Value, TBytes Buffer)
{
    RequireRoom(Buffer, 4);
    ByteToHex(uint8_t(Value >> 8), Buffer);
    ByteToHex(uint8_t(Value), Buffer.subspan(2));
}

uint16_t HexToWord(TConstBytes Buffer)
{
    RequireChars(Buffer, 4);
    return uint16_t(HexToByte(Buffer) * 256 + HexToByte(Buffer.subspan(2)));
}

// Three numbers written back to back, each overwriting the NUL of the one before.
void EncodeDate(TDateTime ADate, TBytes Buffer)
{
    const TDateParts Date = SplitDate(ADate);
    if (Date.Year < 2000 || Date.Year > 9999) throw EVantInvalidArg(VANT_IAE_INVALID_DATE);
    RequireRoom(Buffer, 9);
    EncodeNumber(Date.Day, -2, true, Buffer.subspan(0, 3));
    EncodeNumber(Date.Month, -2, true, Buffer.subspan(2, 3));
    EncodeNumber(Date.Year, -4, true, Buffer.subspan(4, 5));
}

TDateTime DecodeDate(TConstBytes Buffer)
{
    RequireChars(Buffer, 8);
    const int32_t Day = FixedDigits(Buffer.subspan(0, 2), VANT_BRE_INVALID_DATE);
    const int32_t Month = FixedDigits(Buffer.subspan(2, 2), VANT_BRE_INVALID_DATE);
    const int32_t Year = FixedDigits(Buffer.subspan(4, 4), VANT_BRE_INVALID_DATE);
    if (!IsValidDate(Year, Month, Day)) throw EVantBadResponse(VANT_BRE_INVALID_DATE);
    return DateOf(Year, Month, Day);
}

void EncodeTime(TDateTime ATime, TBytes Buffer)
{
    // Any time of day passes, whatever the date; a value that is no number at
    // all (NaN, an infinity) has none and would otherwise be sent as midnight.
    if (!std::isfinite(ATime)) throw EVantInvalidArg(VANT_IAE_INVALID_DATE);
    const TTimeParts Time = SplitTime(ATime);
    RequireRoom(Buffer, 5);
    EncodeNumber(Time.Hour, -2, true, Buffer.subspan(0, 3));
    EncodeNumber(Time.Minute, -2, true, Buffer.subspan(2, 3));
}

TDateTime DecodeTime(TConstBytes Buffer)
{
    RequireChars(Buffer, 4);
    const int32_t Hour = FixedDigits(Buffer.subspan(0, 2), VANT_BRE_INVALID_TIME);
    const int32_t Minute = FixedDigits(Buffer.subspan(2, 2), VANT_BRE_INVALID_TIME);
    if (Hour > 23 || Minute > 59) throw EVantBadResponse(VANT_BRE_INVALID_TIME);
    return TimeOf(Hour, Minute);
}

uint8_t CountBCC(TConstBytes Data)
{
    uint8_t Sum = 0;
    for (const uint8_t B : Data) Sum = uint8_t(Sum + B);
    return Sum;
}

void CheckSeparators(std::span<const uint8_t> Values)
{
    for (const uint8_t V : Values)
        if (V != 0) throw EVantBadResponse(VANT_BRE_PACKET_FORMAT);
}

void CheckSeparators(std::initializer_list<uint8_t> Values) { CheckSeparators({Values.begin(), Values.size()}); }

}  // namespace Vant
