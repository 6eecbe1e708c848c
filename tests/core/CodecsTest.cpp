#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

#include "Codecs.h"
#include "VantErrors.h"

// The field codecs against values worked out by hand. Encoders run into a
// span cut from a larger buffer of marks: the span must hold exactly the
// expected bytes and nothing around it may change; one byte less must be
// refused with nothing written at all.

namespace Vant {
namespace {

using namespace std::literals;

constexpr uint8_t Mark = '#';

TConstBytes Bytes(std::string_view S) { return {reinterpret_cast<const uint8_t*>(S.data()), S.size()}; }

// What a call raised, in words, so that a failed case reads plainly.
std::string FaultOf(const std::function<void()>& Call)
{
    try {
        Call();
    } catch (const EVantBadResponse& E) {
        EXPECT_EQ(E.Code(), VANT_ERR_BAD_RESPONSE);
        return "bad answer " + std::to_string(E.CodeEx());
    } catch (const EVantInvalidArg& E) {
        EXPECT_EQ(E.Code(), VANT_ERR_INVALID_ARG);
        return "invalid argument " + std::to_string(E.CodeEx());
    } catch (const EIntOverflow&) {
        return "overflow";
    }
    return "none";
}

// Runs an encoder on a span of Size bytes and returns what the span holds
// afterwards, or the fault it raised; the marks around the span must survive.
struct TEncoded {
    std::string Bytes;
    std::string Fault;
};

TEncoded Encode(size_t Size, const std::function<void(TBytes)>& Encoder)
{
    std::array<uint8_t, 64> Area;
    Area.fill(Mark);
    const TBytes Span(Area.data() + 1, Size);
    TEncoded Result;
    Result.Fault = FaultOf([&] { Encoder(Span); });
    EXPECT_EQ(Area[0], Mark);
    for (size_t i = 1 + Size; i < Area.size(); ++i) EXPECT_EQ(Area[i], Mark) << "written past the span at " << i - 1;
    Result.Bytes.assign(Span.begin(), Span.end());
    return Result;
}

// Expects the encoder to produce exactly Expected in a span of its size, and
// to refuse a span one byte shorter without touching it.
void ExpectFitsExactly(std::string_view Expected, const std::function<void(TBytes)>& Encoder)
{
    const TEncoded Fitting = Encode(Expected.size(), Encoder);
    EXPECT_EQ(Fitting.Fault, "none");
    EXPECT_EQ(Fitting.Bytes, Expected);
    const TEncoded Short = Encode(Expected.size() - 1, Encoder);
    EXPECT_EQ(Short.Fault, "overflow");
    EXPECT_EQ(Short.Bytes, std::string(Expected.size() - 1, Mark));
}

TEST(Codecs, EncodeNumberWritesItsThreeForms)
{
    struct TCase {
        int64_t Value;
        int32_t Digits;
        bool Force;
        std::string_view Text;
    };
    const TCase Cases[] = {
        {12345, 2, false, "123.45"},
        {12300, 2, false, "123"},
        {12300, 2, true, "123.00"},
        {12340, 2, false, "123.4"},
        {5, 2, false, "0.05"},
        {50, 2, false, "0.5"},
        {0, 2, false, "0"},
        {0, 2, true, "0.00"},
        {1000, 3, false, "1"},
        {1000, 3, true, "1.000"},
        {123456, 3, false, "123.456"},
        {7, 0, true, "7"},
        {5, -2, true, "05"},
        {5, -2, false, "5"},
        {0, -3, true, "000"},
        {0, -3, false, "0"},
        {12345, -3, true, "345"},
        {12345, -3, false, "345"},
        {1234567, -2, false, "67"},
        {2024, -4, true, "2024"},
        {15, -4, true, "0015"},
        {0, 0, false, "0"},
        {9'223'372'036'854'775'807, 0, false, "9223372036854775807"},
        {9'223'372'036'854'775'807, 2, false, "92233720368547758.07"},
        {1, 18, false, "0.000000000000000001"},
        {1'000'000'000'000'000'000, 18, true, "1.000000000000000000"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(std::string(Case.Text));
        int32_t Written = -1;
        const std::string Expected = std::string(Case.Text) + '\0';
        ExpectFitsExactly(Expected, [&](TBytes B) { Written = EncodeNumber(Case.Value, Case.Digits, Case.Force, B); });
        EXPECT_EQ(Written, int32_t(Case.Text.size()));
    }
}

TEST(Codecs, EncodeNumberRefusesWhatHasNoDigits)
{
    struct TCase {
        int64_t Value;
        int32_t Digits;
        bool Force;
    };
    const TCase Cases[] = {
        {-1, 0, false},
        {-12345, 2, false},
        {std::numeric_limits<int64_t>::min(), -2, true},
        {1, 19, false},  // 10^19 is beyond 64 bits
        {0, std::numeric_limits<int32_t>::max(), true},
        {0, std::numeric_limits<int32_t>::min(), true},  // two billion zeros fit no field
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << Case.Value << " digits " << Case.Digits);
        const TEncoded Out = Encode(40, [&](TBytes B) { EncodeNumber(Case.Value, Case.Digits, Case.Force, B); });
        EXPECT_EQ(Out.Fault, "overflow");
        EXPECT_EQ(Out.Bytes, std::string(40, Mark));
    }
}

TEST(Codecs, EncodeSumRoundsToTheEvenHundredth)
{
    struct TCase {
        int64_t Raw;  // four decimals
        std::string_view Text;
    };
    const TCase Cases[] = {
        {123'450, "12.34"},
        {123'550, "12.36"},
        {50, "0.00"},
        {150, "0.02"},
        {250, "0.02"},
        {49, "0.00"},
        {51, "0.01"},
        {251, "0.03"},
        {149, "0.01"},
        {0, "0.00"},
        {10'000, "1.00"},
        {999'999'999'900, "99999999.99"},
        {9'223'372'036'854'775'807, "922337203685477.58"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(std::string(Case.Text));
        int32_t Written = -1;
        ExpectFitsExactly(std::string(Case.Text) + '\0',
                          [&](TBytes B) { Written = EncodeSum(TMoney::FromRaw(Case.Raw), B); });
        EXPECT_EQ(Written, int32_t(Case.Text.size()));
    }
    EXPECT_EQ(Encode(20, [](TBytes B) { EncodeSum(TMoney::FromRaw(-1), B); }).Fault, "overflow");
}

TEST(Codecs, DecodeNumberReadsUpToItsNulOrItsLimit)
{
    struct TCase {
        std::string_view Field;
        int32_t MaxDigits;
        int64_t Value;
        int32_t Digits;
    };
    const TCase Cases[] = {
        {"123.45\0"sv, 2, 12345, 2},
        {"123.4\0"sv, 2, 1234, 1},
        {"123\0"sv, 2, 123, 0},
        {"123.456\0"sv, 2, 12345, 2},
        {"123.45"sv, 2, 12345, 2},  // the fraction is complete: nothing more is read
        {".5\0"sv, 2, 5, 1},
        {"5.\0"sv, 2, 5, 0},
        {"\0"sv, 2, 0, 0},
        {"\0"sv, 0, 0, 0},
        {"0042\0"sv, 0, 42, 0},
        {"12345"sv, -2, 12, 0},
        {"0042"sv, -4, 42, 0},
        {"5\0"sv, -2, 5, 0},
        {"12\0x"sv, -4, 12, 0},
        {"9223372036854775807\0"sv, 0, 9'223'372'036'854'775'807, 0},
        {"92233720368547758.07\0"sv, 2, 9'223'372'036'854'775'807, 2},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << '"' << Case.Field << "\" max " << Case.MaxDigits);
        int32_t Digits = -1;
        EXPECT_EQ(DecodeNumber(Bytes(Case.Field), Case.MaxDigits, Digits), Case.Value);
        EXPECT_EQ(Digits, Case.Digits);
    }
}

TEST(Codecs, DecodeNumberRefusesMalformedFields)
{
    struct TCase {
        std::string_view Field;
        int32_t MaxDigits;
        std::string_view Fault;
    };
    const TCase Cases[] = {
        {"12a\0"sv, 2, "bad answer 1"},
        {"1.5\0"sv, 0, "bad answer 1"},
        {"12.5\0"sv, -3, "bad answer 1"},
        {"-1\0"sv, 0, "bad answer 1"},
        {" 1\0"sv, 0, "bad answer 1"},
        {"1.2.\0"sv, 2, "bad answer 1"},
        {"1.x\0"sv, 2, "bad answer 1"},
        {""sv, 0, "bad answer 5"},
        {"123"sv, 2, "bad answer 5"},
        {"12.3"sv, 2, "bad answer 5"},
        {"12."sv, 2, "bad answer 5"},
        {"12"sv, -3, "bad answer 5"},
        {"9223372036854775808\0"sv, 0, "overflow"},
        {"92233720368547758.08\0"sv, 2, "overflow"},
        {"99999999999999999999\0"sv, 0, "overflow"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << '"' << Case.Field << "\" max " << Case.MaxDigits);
        int32_t Digits = 0;
        EXPECT_EQ(FaultOf([&] { DecodeNumber(Bytes(Case.Field), Case.MaxDigits, Digits); }), Case.Fault);
    }
}

TEST(Codecs, DecodeFixedNumberScalesToItsDigits)
{
    struct TCase {
        std::string_view Field;
        int32_t Digits;
        int64_t Value;
    };
    const TCase Cases[] = {
        {"123.4\0"sv, 2, 12340},
        {"123\0"sv, 2, 12300},
        {".5\0"sv, 2, 50},
        {"5.\0"sv, 2, 500},
        {"123.45\0"sv, 2, 12345},
        {"18.00\0"sv, 2, 1800},
        {"42\0"sv, 0, 42},
        {"0042"sv, -4, 42},
        {"0\0"sv, 1'000'000'000, 0},
        {"1\0"sv, 18, 1'000'000'000'000'000'000},
        {"92233720368547758\0"sv, 2, 9'223'372'036'854'775'800},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << '"' << Case.Field << "\" digits " << Case.Digits);
        EXPECT_EQ(DecodeFixedNumber(Bytes(Case.Field), Case.Digits), Case.Value);
    }
    EXPECT_EQ(FaultOf([] { DecodeFixedNumber(Bytes("1\0"sv), 19); }), "overflow");
    EXPECT_EQ(FaultOf([] { DecodeFixedNumber(Bytes("92233720368547759\0"sv), 2); }), "overflow");
    EXPECT_EQ(FaultOf([] { DecodeFixedNumber(Bytes("1.x\0"sv), 2); }), "bad answer 1");
}

TEST(Codecs, DecodeSumReadsHundredthsIntoMoney)
{
    struct TCase {
        std::string_view Field;
        int64_t Raw;  // four decimal places
    };
    const TCase Cases[] = {
        {"12.50\0"sv, 125000},
        {"12.5\0"sv, 125000},
        {"0.01\0"sv, 100},
        {"\0"sv, 0},
        {"99999999.99\0"sv, 999'999'999'900},
        {"999999999999.99\0"sv, 9'999'999'999'999'900},  // the widest field that has two decimals
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(std::string(Case.Field));
        EXPECT_EQ(DecodeSum(Bytes(Case.Field)), TMoney::FromRaw(Case.Raw));
    }
    EXPECT_EQ(FaultOf([] { DecodeSum(Bytes("-1\0"sv)); }), "bad answer 1");
    EXPECT_EQ(FaultOf([] { DecodeSum(Bytes("999999999999999\0"sv)); }), "overflow");
}

TEST(Codecs, HexWritersUseUpperCaseAndNoNul)
{
    struct TCase {
        std::function<void(TBytes)> Encoder;
        std::string_view Text;
    };
    const TCase Cases[] = {
        {[](TBytes B) { HalfByteToHex(0x1C, B); }, "C"},  {[](TBytes B) { HalfByteToHex(9, B); }, "9"},
        {[](TBytes B) { ByteToHex(10, B); }, "0A"},       {[](TBytes B) { ByteToHex(0, B); }, "00"},
        {[](TBytes B) { ByteToHex(0xF7, B); }, "F7"},     {[](TBytes B) { WordToHex(4660, B); }, "1234"},
        {[](TBytes B) { WordToHex(0xABCD, B); }, "ABCD"}, {[](TBytes B) { WordToHex(0x00FF, B); }, "00FF"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(std::string(Case.Text));
        ExpectFitsExactly(Case.Text, Case.Encoder);
    }
}

TEST(Codecs, HexReadersReadExactlyTheirDigits)
{
    EXPECT_EQ(HexToHalfByte(Bytes("f")), 15);
    EXPECT_EQ(HexToHalfByte(Bytes("0")), 0);
    EXPECT_EQ(HexToByte(Bytes("a0")), 160);
    EXPECT_EQ(HexToByte(Bytes("A0")), 160);
    EXPECT_EQ(HexToByte(Bytes("9fZ")), 0x9F);  // the Z is not looked at
    EXPECT_EQ(HexToWord(Bytes("1234")), 4660);
    EXPECT_EQ(HexToWord(Bytes("aBcD")), 0xABCD);
    EXPECT_EQ(HexToWord(Bytes("FFFF\x01")), 0xFFFF);

    struct TCase {
        std::function<void()> Call;
        std::string_view Fault;
    };
    // The neighbours of each digit range: '/' ':' '@' 'G' '`' 'g'.
    const TCase Cases[] = {
        {[] { HexToHalfByte(Bytes("G")); }, "bad answer 2"},    {[] { HexToHalfByte(Bytes("g")); }, "bad answer 2"},
        {[] { HexToHalfByte(Bytes("/")); }, "bad answer 2"},    {[] { HexToHalfByte(Bytes(":")); }, "bad answer 2"},
        {[] { HexToHalfByte(Bytes("@")); }, "bad answer 2"},    {[] { HexToHalfByte(Bytes("`")); }, "bad answer 2"},
        {[] { HexToHalfByte(Bytes("\0"sv)); }, "bad answer 2"}, {[] { HexToByte(Bytes("0G")); }, "bad answer 2"},
        {[] { HexToWord(Bytes("12 4")); }, "bad answer 2"},     {[] { HexToHalfByte({}); }, "bad answer 5"},
        {[] { HexToByte(Bytes("A")); }, "bad answer 5"},        {[] { HexToWord(Bytes("123")); }, "bad answer 5"},
    };
    for (size_t i = 0; i < std::size(Cases); ++i) EXPECT_EQ(FaultOf(Cases[i].Call), Cases[i].Fault) << "case " << i;
}

// Day numbers counted by hand from 30 December 1899 (day 0).
constexpr double Mar5th2024 = 45'356;
constexpr double Feb29th2024 = 45'351;
constexpr double Jan1st2000 = 36'526;
constexpr double Dec31st9999 = 2'958'465;
constexpr double Jan1st0001 = -693'593;

TEST(Codecs, EncodeDateWritesDayMonthYear)
{
    struct TCase {
        double Value;
        std::string_view Text;
    };
    const TCase Cases[] = {
        {Mar5th2024, "05032024"},  {Mar5th2024 + 0.75, "05032024"},  // the time of day is ignored
        {Feb29th2024, "29022024"}, {Jan1st2000, "01012000"},        {Dec31st9999 + 0.99, "31129999"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(std::string(Case.Text));
        ExpectFitsExactly(std::string(Case.Text) + '\0', [&](TBytes B) { EncodeDate(Case.Value, B); });
    }

    const double Refused[] = {
        Jan1st2000 - 1,              // 31 December 1999
        Jan1st2000 - 0.5,            // 31 December 1999, noon
        Dec31st9999 + 1,             // 1 January 10000
        Dec31st9999 + 0.9999999999,  // rounds to the midnight that begins the year 10000
        0,
        -1.5,
        1e300,
        -1e300,
        std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
    };
    for (const double Value : Refused) {
        SCOPED_TRACE(Value);
        const TEncoded Out = Encode(9, [&](TBytes B) { EncodeDate(Value, B); });
        EXPECT_EQ(Out.Fault, "invalid argument 33");
        EXPECT_EQ(Out.Bytes, std::string(9, Mark));
    }
}

TEST(Codecs, DecodeDateNeedsEightDigitsOfARealDay)
{
    struct TCase {
        std::string_view Field;
        double Value;
    };
    const TCase Cases[] = {
        {"29022024\0"sv, Feb29th2024}, {"05032024"sv, Mar5th2024},
        {"05032024Z"sv, Mar5th2024},  // what follows is not examined
        {"01012000\0"sv, Jan1st2000},  {"31129999\0"sv, Dec31st9999},
        {"01010001\0"sv, Jan1st0001},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(std::string(Case.Field));
        EXPECT_EQ(DecodeDate(Bytes(Case.Field)), Case.Value);
    }

    struct TFault {
        std::string_view Field;
        std::string_view Fault;
    };
    const TFault Faults[] = {
        {"29022023\0"sv, "bad answer 3"},  // no leap day in 2023
        {"29022100\0"sv, "bad answer 3"},  // nor in 2100
        {"31042024\0"sv, "bad answer 3"}, {"00012024\0"sv, "bad answer 3"},
        {"01002024\0"sv, "bad answer 3"}, {"01132024\0"sv, "bad answer 3"},
        {"01010000\0"sv, "bad answer 3"}, {"0101202\0"sv, "bad answer 3"},  // seven digits and the NUL
        {"0503202X"sv, "bad answer 3"},   {" 5032024"sv, "bad answer 3"},
        {"0503202"sv, "bad answer 5"},  // the span ends within the date
        {""sv, "bad answer 5"},
    };
    for (const TFault& Case : Faults) {
        SCOPED_TRACE(std::string(Case.Field));
        EXPECT_EQ(FaultOf([&] { DecodeDate(Bytes(Case.Field)); }), Case.Fault);
    }
}

TEST(Codecs, EncodeTimeWritesWholeMinutes)
{
    struct TCase {
        double Value;
        std::string_view Text;
    };
    const TCase Cases[] = {
        {13.0 / 1440, "0013"},  // a floor of the product in minutes would give 0012
        {(9 * 60 + 5) / 1440.0, "0905"},
        {(9 * 3600 + 5 * 60 + 59) / 86400.0, "0905"},  // seconds are dropped, not rounded
        {86'399.999 / 86400, "2359"},
        {0, "0000"},
        {Mar5th2024 + 0.5, "1200"},  // the date is ignored
        {-1.25, "0600"},             // 29 December 1899: the fraction still counts forwards
        {Dec31st9999 + 1439.0 / 1440, "2359"},
        // No range check: a date beyond the calendar still has its time of day.
        {Dec31st9999 + 1.5, "1200"},   // 1 January 10000, noon
        {Jan1st0001 - 10.75, "1800"},  // before year 1
        {1e300, "0000"},               // a double this large has no fraction left
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(std::string(Case.Text));
        ExpectFitsExactly(std::string(Case.Text) + '\0', [&](TBytes B) { EncodeTime(Case.Value, B); });
    }

    const double Refused[] = {
        std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
    };
    for (const double Value : Refused) {
        SCOPED_TRACE(Value);
        EXPECT_EQ(Encode(5, [&](TBytes B) { EncodeTime(Value, B); }).Fault, "invalid argument 33");
    }
}

TEST(Codecs, DecodeTimeNeedsFourDigitsOfARealTime)
{
    EXPECT_EQ(DecodeTime(Bytes("2359\0"sv)), 1439.0 / 1440);
    EXPECT_EQ(DecodeTime(Bytes("0013")), 13.0 / 1440);
    EXPECT_EQ(DecodeTime(Bytes("0000Z")), 0.0);

    struct TFault {
        std::string_view Field;
        std::string_view Fault;
    };
    const TFault Faults[] = {
        {"2400\0"sv, "bad answer 4"}, {"1260\0"sv, "bad answer 4"}, {"12a0\0"sv, "bad answer 4"},
        {"123\0"sv, "bad answer 4"},  {"-100"sv, "bad answer 4"},   {"123"sv, "bad answer 5"},
        {""sv, "bad answer 5"},
    };
    for (const TFault& Case : Faults) {
        SCOPED_TRACE(std::string(Case.Field));
        EXPECT_EQ(FaultOf([&] { DecodeTime(Bytes(Case.Field)); }), Case.Fault);
    }
}

TEST(Codecs, ChecksumAndSeparators)
{
    EXPECT_EQ(CountBCC(Bytes("\xFF\x02")), 1);
    EXPECT_EQ(CountBCC({}), 0);
    EXPECT_EQ(CountBCC(Bytes("\x80\x80")), 0);
    EXPECT_EQ(CountBCC(Bytes("\x7F\x7F\x03"sv)), 0x01);

    EXPECT_EQ(FaultOf([] { CheckSeparators({}); }), "none");
    EXPECT_EQ(FaultOf([] { CheckSeparators({0, 0, 0}); }), "none");
    EXPECT_EQ(FaultOf([] { CheckSeparators({0, 0, '1'}); }), "bad answer 5");
    EXPECT_EQ(FaultOf([] { CheckSeparators({0xFF}); }), "bad answer 5");
}

}  // namespace
}  // namespace Vant
