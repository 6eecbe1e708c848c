// The property buffer against records written out from their field tables:
// each layout, the capacity, the offset ranges and the vertical order, and
// what a refused property leaves behind.

#include <gtest/gtest.h>

#include <bitset>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Exceptions.h"
#include "FieldLayout.h"
#include "PropertyBuffer.h"
#include "TestPlatform.h"
#include "VantErrors.h"
#include "VantrelFPrt.h"

namespace Vant::Test {
namespace {

// Only the generation and the EKLZ flag are set; the other fields keep their defaults. These two
// choose the record layout, the capacity and the order rules in the tests below.
TEcrDevice DeviceOf(int32_t Generation, bool EKLZ = false)
{
    TEcrDevice Device;
    Device.FGeneration = Generation;
    Device.FEKLZSupported = EKLZ;
    return Device;
}

// The length comes from the view and not from a terminator, so an empty text gives an empty range,
// which the cases without data rely on.
TConstBytes BytesOf(std::string_view Text) { return {reinterpret_cast<const uint8_t*>(Text.data()), Text.size()}; }

// An owned copy lets EXPECT_EQ compare length and content together and print the bytes when they
// differ.
std::vector<uint8_t> Vec(TConstBytes Bytes) { return {Bytes.begin(), Bytes.end()}; }

// The last record added, in the layout of the device's group.
std::vector<uint8_t> LastRecord(const TPropertyBuffer& Buffer, const TEcrDevice& Device)
{
    // V03 devices have their records in a sequence of their own, so the device passed here must be
    // the one the property was added with. Both branches call back(), which needs at least one
    // record; callers check the count first.
    if (Device.IsV03()) return Vec(RecordBytes(Buffer.PropsV03().back()));
    return Vec(RecordBytes(Buffer.Props().back()));
}

// Turns the outcome of a call into text, so that a table row can name it: code 14 with extended
// code 12 becomes "error 14/12", and a call that returns gives "none". An exception of another
// type passes through and fails the running test.
std::string FaultOf(const std::function<void()>& Call)
{
    try {
        Call();
    } catch (const EVantError& E) {
        return "error " + std::to_string(E.Code()) + "/" + std::to_string(E.CodeEx());
    } catch (const EIntOverflow&) {
        return "overflow";
    }
    return "none";
}

// Fifty characters, longer than both data limits, so each cut shows in the last letter kept: 40
// characters end at "n" (26 capitals and 14 small letters), 45 end at "s".
constexpr std::string_view Data50 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwx";

// One row holds the arguments of a single AddDocProperty call and the complete record it must
// produce.
struct TRecordCase {
    const char* Name;
    int32_t Generation;
    uint8_t PropType;
    uint16_t Flags;
    std::string_view Data;
    int32_t HOffset, VOffset, RightOffset;
    bool UseRightOffset;
    std::vector<uint8_t> Expected;
};

// Compares whole records, so a stray byte between two fields fails as surely as a wrong field.
// Generations 1, 2, 6 and 8 store 53 bytes and write the low flag byte, 0x2020 as "20";
// generations 3, 7 and 9 store 61 bytes and write the whole word, "2020".
TEST(PropertyRecords, EachLayoutByteForByte)
{
    // In the 53-byte record the data starts at 12 and the right offset at 50. Data cut to 40
    // covers 12 to 51, so a right offset of "5" replaces the character at 50 and its NUL the one
    // at 51, leaving 38 letters. With "39" the digits take 50 and 51, and the NUL falls on 52, the
    // last byte. In the 61-byte record an item's data runs from 15 for 45 bytes and other data
    // from 20 for 40, so both stop before byte 60.
    const TRecordCase Cases[] = {
        {"kind with its leading zero, low flag byte, one-digit offsets", 2, 5, 0x2020, "", 7, 3, 0, false,
         Layout(53, {{0, "05"}, {3, "20"}, {6, "7"}, {9, "3"}})},
        {"two-digit offsets", 2, 98, 0x0012, "AB", 99, 42, 0, false,
         Layout(53, {{0, "98"}, {3, "12"}, {6, "99"}, {9, "42"}, {12, "AB"}})},
        {"three-digit vertical offset fills its field, data follows at once", 2, 99, 0x0030, "AB", 0, 100, 0, false,
         Layout(53, {{0, "99"}, {3, "30"}, {6, "0"}, {9, "100AB"}})},
        {"data cut to 40", 1, 99, 0x00FF, Data50, 1, 99, 0, false,
         Layout(53, {{0, "99"}, {3, "FF"}, {6, "1"}, {9, "99"}, {12, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn"}})},
        {"one-digit right offset over the data, its NUL inside", 6, 11, 0x0000, Data50, 2, 10, 5, true,
         Layout(53, {{0, "11"}, {3, "00"}, {6, "2"}, {9, "10"}, {12, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijkl5"}})},
        {"two-digit right offset, its NUL in the separator", 8, 12, 0x0001, "", 2, 10, 39, true,
         Layout(53, {{0, "12"}, {3, "01"}, {6, "2"}, {9, "10"}, {50, "39"}})},
        {"right offset not asked for", 6, 12, 0x0001, "", 2, 10, 77, false,
         Layout(53, {{0, "12"}, {3, "01"}, {6, "2"}, {9, "10"}})},
        {"right offset ignored on generation 2", 2, 12, 0x0001, "", 2, 10, 40, true,
         Layout(53, {{0, "12"}, {3, "01"}, {6, "2"}, {9, "10"}})},
        {"right offset ignored on generation 1", 1, 12, 0x0001, "", 2, 10, -1, true,
         Layout(53, {{0, "12"}, {3, "01"}, {6, "2"}, {9, "10"}})},
        {"whole flag word, offsets with their NULs", 7, 5, 0x2020, "", 7, 999, 0, false,
         Layout(61, {{0, "05"}, {3, "2020"}, {8, "7"}, {11, "999"}})},
        {"V03 data at 20, cut to 40, right offset ignored", 9, 99, 0xA10F, Data50, 99, 5, 40, true,
         Layout(61, {{0, "99"}, {3, "A10F"}, {8, "99"}, {11, "5"}, {20, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn"}})},
        {"V03 item from 15, cut to 45", 3, 11, 0x0020, Data50, 0, 12, 0, false,
         Layout(61,
                {{0, "11"}, {3, "0020"}, {8, "0"}, {11, "12"}, {15, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrs"}})},
        {"V03 short item", 7, 11, 0x0020, "XY", 0, 12, 0, false,
         Layout(61, {{0, "11"}, {3, "0020"}, {8, "0"}, {11, "12"}, {15, "XY"}})},
    };
    for (const TRecordCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const TEcrDevice Device = DeviceOf(Case.Generation);
        // A fresh buffer for each row, so no earlier property can trigger an order rule or stand
        // in for the record compared.
        TPropertyBuffer Buffer;
        Buffer.AddDocProperty(Device, Case.PropType, Case.Flags, BytesOf(Case.Data), Case.HOffset, Case.VOffset,
                              Case.RightOffset, Case.UseRightOffset);
        // An assertion that stops the test, because LastRecord would otherwise call back() on an
        // empty sequence.
        ASSERT_EQ(Buffer.FDocPropsCount, 1);
        EXPECT_EQ(LastRecord(Buffer, Device), Case.Expected);
    }
}

// The buffer holds the 53-byte form for generation 8 too, and ConvertPropertyV08 widens it to 54.
// The extra byte follows the vertical offset: the data moves from 12 to 13 and the right offset
// from 50 to 51, so "100" no longer runs straight into "AB".
TEST(PropertyRecords, GenerationEightRecordGainsASeparator)
{
    TPropertyBuffer Buffer;
    Buffer.AddDocProperty(DeviceOf(8), 98, 0x0012, BytesOf("AB"), 7, 100, 5, true);
    const TVantDocPropertyDataV08 Record = ConvertPropertyV08(Buffer.Props().back());
    EXPECT_EQ(Vec(RecordBytes(Record)),
              Layout(54, {{0, "98"}, {3, "12"}, {6, "7"}, {9, "100"}, {13, "AB"}, {51, "5"}}));
}

// A property placed before the one under test. Placing the fiscal sign or the
// EKLZ data also records its offset, as their adders do.
struct TPrior {
    uint8_t PropType;
    int32_t VOffset;
};

// Before is placed first and must be accepted; the remaining fields describe the one property
// under test, and Fault is the text FaultOf must return for it.
struct TOrderCase {
    const char* Name;
    int32_t Generation;
    bool EKLZ;
    std::vector<TPrior> Before;
    uint8_t PropType;
    int32_t HOffset, VOffset, RightOffset;
    bool UseRightOffset;
    std::string Fault;
};

// The add runs the same checks as the property under test and nothing here catches a refusal, so
// the priors of a row must be valid in the order listed: {11, 10} then {20, 11} works because the
// sign stands below the item.
void Place(TPropertyBuffer& Buffer, const TEcrDevice& Device, const TPrior& Prior)
{
    Buffer.AddDocProperty(Device, Prior.PropType, 0, {}, 0, Prior.VOffset);
    if (Prior.PropType == VANT_PT_FISCAL_SIGN) Buffer.FFiscalVOffset = Prior.VOffset;
    if (Prior.PropType == VANT_PT_EKLZ_DATA) Buffer.FEKLZVOffset = Prior.VOffset;
}

TEST(PropertyRecords, OffsetsAndVerticalOrder)
{
    const std::string Offset = "error 14/12", Fiscal = "error 14/14", EKLZ = "error 14/52";
    // The range rows sit just past the limits: horizontal 0 to 99, vertical 0 to 99 on generation
    // 1 and 0 to 999 on the others tried, right offset 0 to 39 where it is used. The upper limits
    // themselves are accepted in the layout test. The last row fails because 100 does not fit the
    // two digits of the kind field.
    const TOrderCase Cases[] = {
        {"horizontal offset 100", 2, false, {}, 99, 100, 0, 0, false, Offset},
        {"negative horizontal offset", 7, false, {}, 99, -1, 0, 0, false, Offset},
        {"vertical offset 100 on generation 1", 1, false, {}, 99, 0, 100, 0, false, Offset},
        {"vertical offset 1000", 2, false, {}, 99, 0, 1000, 0, false, Offset},
        {"negative vertical offset", 9, false, {}, 99, 0, -1, 0, false, Offset},
        {"right offset 40 on generation 6", 6, false, {}, 12, 0, 0, 40, true, Offset},
        {"negative right offset on generation 8", 8, false, {}, 12, 0, 0, -1, true, Offset},
        {"right offset refused before the horizontal offset", 6, false, {}, 12, 100, 0, 40, true, Offset},
        {"fiscal sign on the item's line", 2, false, {{11, 10}}, 20, 0, 10, 0, false, Fiscal},
        {"fiscal sign below the item", 2, false, {{11, 10}}, 20, 0, 11, 0, false, "none"},
        {"fiscal sign above a free text line", 2, false, {{99, 30}}, 20, 0, 11, 0, false, "none"},
        {"header line below the fiscal sign", 2, false, {{11, 10}, {20, 11}}, 1, 0, 12, 0, false, Fiscal},
        {"header line on the fiscal sign's line", 2, false, {{11, 10}, {20, 11}}, 1, 0, 11, 0, false, "none"},
        {"free text below the fiscal sign", 2, false, {{11, 10}, {20, 11}}, 99, 0, 12, 0, false, "none"},
        {"free text below the fiscal sign on generation 1",
         1,
         false,
         {{11, 10}, {20, 11}},
         99,
         0,
         12,
         0,
         false,
         Fiscal},
        {"EKLZ data above the item", 7, true, {{11, 8}}, 22, 0, 5, 0, false, EKLZ},
        {"EKLZ data on the item's line", 2, true, {{11, 8}}, 22, 0, 8, 0, false, EKLZ},
        {"free text below the EKLZ data", 7, true, {{22, 20}}, 99, 0, 21, 0, false, EKLZ},
        {"free text on the EKLZ data's line", 7, true, {{22, 20}}, 99, 0, 20, 0, false, "none"},
        {"free text below the EKLZ data without an EKLZ", 7, false, {{22, 20}}, 99, 0, 21, 0, false, "none"},
        {"fiscal rule before the EKLZ rule", 7, true, {{20, 10}, {22, 20}}, 1, 0, 30, 0, false, Fiscal},
        {"kind of three digits", 2, false, {}, 100, 0, 0, 0, false, "overflow"},
    };
    for (const TOrderCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const TEcrDevice Device = DeviceOf(Case.Generation, Case.EKLZ);
        TPropertyBuffer Buffer;
        for (const TPrior& Prior : Case.Before) Place(Buffer, Device, Prior);
        // Taken after the priors and before the call under test, so it holds exactly the state a
        // refusal must leave.
        const TPropertyBuffer Before = Buffer;
        // The data is not empty, so a record partly written before the refusal would differ from
        // the snapshot.
        EXPECT_EQ(FaultOf([&] {
                      Buffer.AddDocProperty(Device, Case.PropType, 0, BytesOf("Z"), Case.HOffset, Case.VOffset,
                                            Case.RightOffset, Case.UseRightOffset);
                  }),
                  Case.Fault);
        if (Case.Fault == "none") {
            EXPECT_EQ(Buffer.FDocPropsCount, Before.FDocPropsCount + 1);
            EXPECT_TRUE(Buffer.HasPropType(Case.PropType));
            continue;
        }
        // A refusal leaves the buffer as it was, the next slot included.
        EXPECT_EQ(Buffer.FDocPropsCount, Before.FDocPropsCount);
        EXPECT_EQ(Buffer.FDocPropTypes, Before.FDocPropTypes);
        EXPECT_EQ(Buffer.FMaxVOffset, Before.FMaxVOffset);
        // The three checks above name the field that changed; this one also covers the record
        // slots past the count. It sees the object's own bytes, so records moved behind a pointer
        // would escape it.
        EXPECT_EQ(0, std::memcmp(&Buffer, &Before, sizeof(Buffer)));
    }
}

// Generation 1 takes 60 properties and the other generations tried take 300.
TEST(PropertyRecords, CapacityComesFirst)
{
    struct TCase {
        int32_t Generation;
        int32_t Capacity;
    } const Cases[] = {{1, 60}, {2, 300}, {6, 300}, {7, 300}, {8, 300}};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Generation);
        const TEcrDevice Device = DeviceOf(Case.Generation);
        TPropertyBuffer Buffer;
        // Free text may repeat on one line, so filling the buffer this way meets no order rule
        // before the capacity.
        for (int32_t i = 0; i < Case.Capacity; ++i) Buffer.AddDocProperty(Device, 99, 0, {}, 0, 1);
        EXPECT_EQ(Buffer.FDocPropsCount, Case.Capacity);
        EXPECT_EQ(FaultOf([&] { Buffer.AddDocProperty(Device, 99, 0, {}, 0, 1); }), "error 7/0");
        // Horizontal offset 100 and vertical offset -1 would each give 14/12 on a buffer with
        // room; 7/0 shows that the capacity is tested before the ranges.
        EXPECT_EQ(FaultOf([&] { Buffer.AddDocProperty(Device, 99, 0, {}, 100, -1, 40, true); }), "error 7/0");
        EXPECT_EQ(Buffer.FDocPropsCount, Case.Capacity);
    }
}

// The lowest checked line goes from 4 to 9 and stays there, although text and an adjustment are
// placed further down on 50 and 60. The set of kinds still records all five, checked or not.
TEST(PropertyRecords, KindsAndTheLowestCheckedLine)
{
    const TEcrDevice Device = DeviceOf(2);
    TPropertyBuffer Buffer;
    Buffer.AddDocProperty(Device, 1, 0, {}, 0, 4);
    Buffer.AddDocProperty(Device, 11, 0, {}, 0, 9);
    Buffer.AddDocProperty(Device, 0, 0, {}, 0, 2);    // above: the lowest stays
    Buffer.AddDocProperty(Device, 99, 0, {}, 0, 50);  // not a checked kind
    Buffer.AddDocProperty(Device, 21, 0, {}, 0, 60);  // nor is an adjustment
    EXPECT_EQ(Buffer.FMaxVOffset, 9);
    std::bitset<256> Kinds;
    for (const size_t Kind : {0, 1, 11, 21, 99}) Kinds.set(Kind);
    EXPECT_EQ(Buffer.FDocPropTypes, Kinds);
    EXPECT_EQ(Buffer.FDocPropsCount, 5);
}

// A document may be sent in portions: the records, kinds and payment type start over, while the
// vertical offsets persist, since the order rules cover the document as a whole.
TEST(PropertyRecords, APortionKeepsTheVerticalOrder)
{
    const TEcrDevice Device = DeviceOf(7, true);
    TPropertyBuffer Buffer;
    Place(Buffer, Device, {11, 10});
    Place(Buffer, Device, {20, 12});
    Place(Buffer, Device, {22, 14});
    // This and the payment type get values unlike their defaults, so that the reset below can be
    // seen.
    Buffer.FFiscalHOffset = 3;
    Buffer.FDocPayType = vptCard;

    Buffer.ResetPortion();
    EXPECT_EQ(Buffer.FDocPropsCount, 0);
    EXPECT_TRUE(Buffer.FDocPropTypes.none());
    EXPECT_EQ(Buffer.FDocPayType, vptCash);
    EXPECT_EQ(Buffer.FFiscalHOffset, -27);
    EXPECT_EQ(Buffer.FFiscalVOffset, 12);
    EXPECT_EQ(Buffer.FEKLZVOffset, 14);
    EXPECT_EQ(Buffer.FMaxVOffset, 12);  // the fiscal sign is a checked kind itself
    // The next portion still may not place a total below the fiscal sign.
    EXPECT_EQ(FaultOf([&] { Buffer.AddDocProperty(Device, 12, 0, {}, 0, 13); }), "error 14/14");

    Buffer.Reset();
    EXPECT_EQ(Buffer.FFiscalVOffset, 2147483647);
    EXPECT_EQ(Buffer.FEKLZVOffset, 2147483647);
    EXPECT_EQ(Buffer.FMaxVOffset, -1);
    EXPECT_EQ(FaultOf([&] { Buffer.AddDocProperty(Device, 12, 0, {}, 0, 13); }), "none");
}

class TPropsDriver : public TVantrelFPrt {
public:
    using TVantrelFPrt::TVantrelFPrt;
    // Returns a reference to the driver's own buffer, so a test can both fill it and look at it
    // after Close.
    TPropertyBuffer& Props() { return FProps; }
};

void ExpectEmpty(const TPropertyBuffer& Props)
{
    EXPECT_EQ(Props.FDocPropsCount, 0);
    EXPECT_TRUE(Props.FDocPropTypes.none());
    EXPECT_EQ(Props.FDocPayType, vptCash);
    EXPECT_EQ(Props.FFiscalHOffset, -27);
    EXPECT_EQ(Props.FFiscalVOffset, 2147483647);
    EXPECT_EQ(Props.FEKLZVOffset, 2147483647);
    EXPECT_EQ(Props.FMaxVOffset, -1);
}

// Every member that ExpectEmpty looks at is first moved off its default, so Close has something to
// reset in each. The driver has no connection here: the buffer must be emptied even when there is
// no port to close.
TEST(PropertyRecords, ANewDriverAndACloseStartEmpty)
{
    TTestPlatform Platform;
    TPropsDriver Driver(nullptr, Platform);
    ExpectEmpty(Driver.Props());

    const TEcrDevice Device = DeviceOf(2);
    Place(Driver.Props(), Device, {11, 5});
    Place(Driver.Props(), Device, {20, 6});
    Driver.Props().FFiscalHOffset = 4;
    Driver.Props().FEKLZVOffset = 7;
    Driver.Props().FDocPayType = vptCard;
    Driver.Close(false);
    ExpectEmpty(Driver.Props());
}

}  // namespace
}  // namespace Vant::Test
