// The document state rules and the field encoders against blocks written out
// from their field tables.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "DocumentState.h"
#include "Encoders.h"
#include "FieldLayout.h"
#include "VantErrors.h"

namespace Vant::Test {
namespace {

// Turns the outcome of a call into text, so that one column of a table can hold an expected value
// or an expected error: "error 14/21" is code 14 with extended code 21. Any other exception passes
// through and fails the test. Whatever the call wrote before it threw stays in the caller's
// variables.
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

// Only the generation and the EKLZ flag are set, the rest stays at its defaults. EKLZ matters
// below for lines on a programmable form.
TEcrDevice DeviceOf(int32_t Generation, bool EKLZ = false)
{
    TEcrDevice Device;
    Device.FGeneration = Generation;
    Device.FEKLZSupported = EKLZ;
    return Device;
}

// Leaves the cached operation alone, so a state made here has no collected compound receipt.
TDocState StateOf(TVantDocStatus Status, TVantOperType Oper)
{
    TDocState State;
    State.FDocStatus = Status;
    State.FCurrentOper = Oper;
    return State;
}

// RecordBytes gives a view of the block. Copying it into a vector makes it comparable with what
// Layout returns, and keeps the result valid when the block is filled again. The block type is
// deduced, so the 38-byte and the 46-byte price blocks share this helper.
template <typename TBlock>
std::vector<uint8_t> BytesOf(const TBlock& Block)
{
    const TConstBytes Bytes = RecordBytes(Block);
    return {Bytes.begin(), Bytes.end()};
}

const TDocState Sale = StateOf(vdsReceipt, votSale);
// One raw unit is a ten-thousandth, so 100 raw units are 0.01. The limits below rely on this step.
const TMoney M1250 = TMoney::FromRaw(125000);  // 12.50

// Having no document at all and having the wrong one are different errors: 8 for the first, 10 for
// the second. Asking for no document while there is one gives 9.
TEST(DocState, EachOperationNeedsItsStateAndNamesTheOther)
{
    TDocState Cached = StateOf(vdsClosed, votUnknown);
    // The status stays closed on purpose: the cached operation alone must make this state count as
    // a document.
    Cached.FFiscalCacheOper = votRefund;
    struct TCase {
        const char* What;
        TDocState State;
        std::string Open;     // RequireNoDocument
        std::string Receipt;  // RequireDocument({vdsReceipt})
    };
    const TCase Cases[] = {
        {"closed", StateOf(vdsClosed, votUnknown), "none", "error 8/0"},
        {"receipt", Sale, "error 9/0", "none"},
        {"custom document", StateOf(vdsCustom, votSale), "error 9/0", "error 10/0"},
        {"compound receipt collected", Cached, "error 9/0", "error 10/0"},
        {"device document open", StateOf(vdsOpened, votSale), "error 9/0", "error 10/0"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        EXPECT_EQ(FaultOf([&] { RequireNoDocument(Case.State); }), Case.Open);
        // The last argument is the detail that ends up behind the general text of the message; any
        // text will do here because only the codes are compared.
        EXPECT_EQ(FaultOf([&] { RequireDocument(Case.State, {vdsReceipt}, u":\r\nx"); }), Case.Receipt);
    }
    // The cached operation is returned although FCurrentOper is votUnknown.
    EXPECT_EQ(Cached.GetCurrentOper(), votRefund);
    try {
        RequireDocument(Cached, {vdsReceipt}, u":\r\nпроведение стандартного чека");
        // Without this line the test would pass if nothing were thrown.
        ADD_FAILURE() << "a collected compound receipt let a receipt operation through";
    } catch (const EVantForbidden& E) {
        EXPECT_EQ(E.Message(), u"Операция не допустима в контексте открытого типа документа, "
                               u"вида финансовой "
                               u"операции или типа оплаты:\r\nпроведение стандартного чека");
    }
}

// Generation 1 is the small one, with 40 items and 60 properties. Generations 2 and 6 hold 193
// items and the others 196, while the properties stay at 300.
TEST(DocState, BufferCapacitiesFollowTheGeneration)
{
    const std::array<std::array<int32_t, 3>, 7> Rows = {{
        {1, 40, 60},
        {2, 193, 300},
        {3, 196, 300},
        {6, 193, 300},
        {7, 196, 300},
        {8, 196, 300},
        {9, 196, 300},
    }};
    for (const auto& [Generation, Items, Props] : Rows) {
        SCOPED_TRACE(Generation);
        EXPECT_EQ(DocCapacity(Generation).RecItems, Items);
        EXPECT_EQ(DocCapacity(Generation).DocProps, Props);
    }
}

// Two errors are kept apart: 9 for an operation the generation does not take, 8 for a value that
// has no letter on any generation tried here. The same letter can mean different operations: D is
// votBuying on generation 6 and votRefundMixed on 7.
TEST(DocEncoders, OperationLettersDependOnTheGeneration)
{
    struct TCase {
        // A plain integer rather than the enum, so that values outside it can be passed: 257, 258
        // and -251 have the low bytes 1, 2 and 5.
        int32_t Oper;
        int32_t Generation;
        std::string Expected;  // the letter, or the error
    };
    const TCase Cases[] = {
        {votSale, 1, "0"},
        {votSale, 9, "0"},
        {votRefund, 8, "1"},
        {votRefundCashless, 7, "C"},
        {votRefundCashless, 2, "error 14/9"},
        {votVoid, 6, "A"},
        {votVoid, 8, "error 14/9"},
        {votVoid, 9, "error 14/9"},
        {votCashIn, 2, "2"},
        {votCashOut, 3, "3"},
        {votBuying, 6, "D"},
        {votBuying, 2, "error 14/9"},
        {votBuyingRefund, 8, "E"},
        {votBuyingVoid, 6, "F"},
        {votBuyingVoid, 8, "error 14/9"},
        {votRefundMixed, 7, "D"},
        // Generation 3 takes both, with one letter.
        {votBuying, 3, "D"},
        {votRefundMixed, 3, "D"},
        {votVoid, 3, "error 14/9"},
        {votRefundMixed, 8, "error 14/9"},
        {votUnknown, 8, "error 14/8"},
        {votDayOpening, 8, "error 14/8"},
        {votXReport, 8, "error 14/8"},
        {votZReport, 8, "error 14/8"},
        {14, 8, "error 14/8"},
        // The 32-bit values that would narrow to a sale, a refund or a cash-in.
        {257, 8, "error 14/8"},
        {258, 8, "error 14/8"},
        {-251, 8, "error 14/8"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << "oper " << Case.Oper << " on generation " << Case.Generation);
        std::string Got;
        const std::string Fault = FaultOf([&] { Got = ConvertOperType(Case.Oper, DeviceOf(Case.Generation)); });
        // Got is meaningful only when nothing was thrown; otherwise the error text is compared.
        EXPECT_EQ(Fault == "none" ? Got : Fault, Case.Expected);
    }
}

// The numbers are sent as text at fixed offsets: -550 becomes 5.50, and 2500 with precision 3
// becomes 2.500. The sign of the adjustment is not in the text but in the returned flags.
TEST(DocEncoders, PriceBlockOfAnItemLine)
{
    const TPriceLine Line{.Price = M1250,
                          .Department = 3,
                          .Code = 15,
                          .Adjustment = -550,
                          .Quantity = 2500,
                          .QuantityPrec = 3,
                          .TaxIndex = 2};
    const auto Expected = Layout(38, {{0, "3"}, {3, "15"}, {8, "5.50"}, {14, "2.500"}, {26, "12.50"}});
    for (const int32_t Generation : {1, 2, 6, 8}) {
        SCOPED_TRACE(Generation);
        TVantPriceData Block;
        // 0x82 is the discount bit 0x80 with tax index 2 in the low bits.
        const uint16_t Flags = FillPriceData(DeviceOf(Generation), Sale, Line, Block);
        EXPECT_EQ(BytesOf(Block), Expected);
        // Only generations 6 and 8 carry the tax index; the discount is 0x80.
        EXPECT_EQ(Flags, Generation >= 6 ? 0x82 : 0x80);
    }

    // A tare line without adjustment, quantity in whole units, the largest price.
    TVantPriceData Block;
    // 0x4F is 0x40 for the tare and 15 for the tax index. No adjustment was given, so its field
    // stays empty and the discount bit is clear.
    EXPECT_EQ(
        FillPriceData(
            DeviceOf(8), Sale,
            {.ItemIsTare = true, .Price = VANT_MAX_SUM, .Department = 99, .Code = 9999, .Quantity = 1, .TaxIndex = 15},
            Block),
        0x4F);
    EXPECT_EQ(BytesOf(Block), Layout(38, {{0, "99"}, {3, "9999"}, {14, "1"}, {26, "99999999.99"}}));
}

// This group has a longer block, with codes up to 999999 and a unit name at the end. The tax index
// sits one byte higher in the flags, so index 4 gives 0x0400, and an increase such as +99.99 sets
// no further bit.
TEST(DocEncoders, PriceBlockOfTheV03Group)
{
    TVantPriceDataV03 Block;
    const TPriceLine Line{.Price = M1250,
                          .Department = 1,
                          .Code = 999999,
                          .Adjustment = 9999,
                          .Quantity = -1,
                          .TaxIndex = 4,
                          .UnitName = u"kg"};
    EXPECT_EQ(FillPriceData(DeviceOf(9), Sale, Line, Block), 0x0400);
    EXPECT_EQ(BytesOf(Block), Layout(46, {{0, "1"}, {3, "999999"}, {10, "99.99"}, {28, "12.50"}, {40, "kg"}}));

    TPriceLine Long = Line;
    Long.UnitName = u"bottles";
    FillPriceData(DeviceOf(7), Sale, Long, Block);
    // The name field is six bytes, and one of them is the closing NUL, so "bottles" is cut to five
    // letters without an error.
    EXPECT_EQ(BytesOf(Block), Layout(46, {{0, "1"}, {3, "999999"}, {10, "99.99"}, {28, "12.50"}, {40, "bottl"}}));

    // 100.00 % has six characters: the five-character field cannot take it.
    TPriceLine Full = Line;
    Full.Adjustment = -10000;
    EXPECT_EQ(FaultOf([&] { FillPriceData(DeviceOf(3), Sale, Full, Block); }), "error 14/24");
    Full.Adjustment = 0;
    // The adjustment is mended first because it is checked before the code is reached only in the
    // sense that both must be valid; here the code alone is wrong, with seven digits.
    Full.Code = 1000000;
    EXPECT_EQ(FaultOf([&] { FillPriceData(DeviceOf(3), Sale, Full, Block); }), "error 14/23");
}

// For these lines the sign of the price moves into the flags: -10.00 is written as 10.00 and
// returns 0x80. The same price on an ordinary item is refused with 21.
TEST(DocEncoders, AmountAdjustmentsAndCashLinesCarryTheirAmountOnly)
{
    TVantPriceData Block;
    const TMoney Minus10 = TMoney::FromRaw(-100000);
    EXPECT_EQ(FillPriceData(DeviceOf(2), Sale, {.ItemType = vitAmountAdj, .Price = Minus10, .Department = 1}, Block),
              0x80);
    EXPECT_EQ(BytesOf(Block), Layout(38, {{0, "1"}, {3, "0"}, {26, "10.00"}}));
    EXPECT_EQ(FaultOf([&] { FillPriceData(DeviceOf(2), Sale, {.Price = Minus10, .Department = 1}, Block); }),
              "error 14/21");

    // Cash-in: neither the tax index nor the department is looked at.
    const TDocState CashIn = StateOf(vdsReceipt, votCashIn);
    // The result is 0 although the line is marked as tare and has tax index 99, and the code -5
    // raises nothing. The department and code written by the previous call must be gone from the
    // block.
    EXPECT_EQ(FillPriceData(
                  DeviceOf(8, true), CashIn,
                  {.ItemIsTare = true, .Price = TMoney::FromRaw(5000000), .Department = 0, .Code = -5, .TaxIndex = 99},
                  Block),
              0);
    EXPECT_EQ(BytesOf(Block), Layout(38, {{26, "500.00"}}));
    // A zero amount is written as 0.00, not left blank, and this item type returns 0x80 even so.
    EXPECT_EQ(FillPriceData(DeviceOf(8), StateOf(vdsReceipt, votCashOut),
                            {.ItemType = vitVoidAmountAdj, .Price = TMoney{}}, Block),
              0x80);
    EXPECT_EQ(BytesOf(Block), Layout(38, {{26, "0.00"}}));

    // A programmable form without control tape has no department; with one it
    // must have one.
    const TDocState Form = StateOf(vdsForm, votSale);
    // Department 150 and code -1 would be refused in a receipt; here they are neither checked nor
    // written. The tax index still counts and gives the 1.
    EXPECT_EQ(FillPriceData(DeviceOf(6), Form, {.Price = M1250, .Department = 150, .Code = -1, .TaxIndex = 1}, Block),
              1);
    EXPECT_EQ(BytesOf(Block), Layout(38, {{26, "12.50"}}));
    EXPECT_EQ(FaultOf([&] { FillPriceData(DeviceOf(8, true), Form, {.Price = M1250}, Block); }), "error 14/22");
}

// Each case spoils a valid line in one respect, so the error can only come from there. All run on
// generation 8, where the tax index is checked and the code ends at 9999.
TEST(DocEncoders, RefusedPriceLines)
{
    const TPriceLine Good{.Price = M1250, .Department = 1, .Code = 1, .Quantity = 1};
    struct TCase {
        const char* What;
        TPriceLine Line;
        std::string Fault;
    };
    // Works on a copy, so Good is the same for every case. The parameter is auto because each
    // lambda has a type of its own.
    auto With = [&](auto Change) {
        TPriceLine Line = Good;
        Change(Line);
        return Line;
    };
    // The lowest 64-bit money and the lowest 32-bit adjustment have no positive counterpart, so
    // dropping their sign would overflow; the first must give 21 and the second the overflow
    // error. The line sum of 2 000 000 x 50.00 is exactly 100 000 000.00, one hundredth above the
    // largest.
    const TCase Cases[] = {
        {"tax index 16", With([](TPriceLine& L) { L.TaxIndex = 16; }), "error 14/27"},
        {"tax index -1", With([](TPriceLine& L) { L.TaxIndex = -1; }), "error 14/27"},
        {"price -0.01", With([](TPriceLine& L) { L.Price = TMoney::FromRaw(-100); }), "error 14/21"},
        {"price one hundredth above the largest",
         With([](TPriceLine& L) { L.Price = TMoney::FromRaw(VANT_MAX_SUM.Raw() + 100); }), "error 14/21"},
        {"amount adjustment of the lowest money",
         With([](TPriceLine& L) { L.ItemType = vitAmountAdj, L.Price = TMoney::FromRaw(INT64_MIN); }), "error 14/21"},
        {"department 100", With([](TPriceLine& L) { L.Department = 100; }), "error 14/22"},
        {"department -1", With([](TPriceLine& L) { L.Department = -1; }), "error 14/22"},
        {"code 10000", With([](TPriceLine& L) { L.Code = 10000; }), "error 14/23"},
        {"adjustment 100.00 %", With([](TPriceLine& L) { L.Adjustment = 10000; }), "error 14/24"},
        {"adjustment of the lowest 32-bit value", With([](TPriceLine& L) { L.Adjustment = INT32_MIN; }), "overflow"},
        {"precision 4", With([](TPriceLine& L) { L.QuantityPrec = 4; }), "error 14/26"},
        {"line sum 100 000 000.00",
         With([](TPriceLine& L) { L.Quantity = 2000000, L.Price = TMoney::FromRaw(500000); }), "error 14/28"},
        // 2 000 000 000 x 99 999 999.99: a product beyond 64 bits.
        {"line sum beyond 64 bits", With([](TPriceLine& L) { L.Quantity = 2000000000, L.Price = VANT_MAX_SUM; }),
         "error 14/28"},
        {"line sum of 2 147 483.647 units at 46.57",
         With([](TPriceLine& L) { L.Quantity = INT32_MAX, L.QuantityPrec = 3, L.Price = TMoney::FromRaw(465700); }),
         "error 14/28"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        TVantPriceData Block;
        EXPECT_EQ(FaultOf([&] { FillPriceData(DeviceOf(8), Sale, Case.Line, Block); }), Case.Fault);
    }

    // Just inside the limits: 1 999 999 x 50.00 and 2 147 483.647 x 46.56.
    TVantPriceData Block;
    // The sum is 99 999 950.00. One unit more would reach 100 000 000.00 and be refused, as in the
    // table.
    FillPriceData(DeviceOf(8), Sale,
                  With([](TPriceLine& L) { L.Quantity = 1999999, L.Price = TMoney::FromRaw(500000); }), Block);
    EXPECT_EQ(BytesOf(Block), Layout(38, {{0, "1"}, {3, "1"}, {14, "1999999"}, {26, "50.00"}}));
    FillPriceData(DeviceOf(8), Sale, With([](TPriceLine& L) {
                      L.Quantity = INT32_MAX, L.QuantityPrec = 3, L.Price = TMoney::FromRaw(465600);
                  }),
                  Block);
    // The quantity text has 11 characters and just fits its 12 bytes with the NUL. The sum is
    // about 99 986 838.60, whereas at 46.57 it passes 100 008 313.
    EXPECT_EQ(BytesOf(Block), Layout(38, {{0, "1"}, {3, "1"}, {14, "2147483.647"}, {26, "46.56"}}));
    // Without quantity the precision is not looked at.
    FillPriceData(DeviceOf(8), Sale, With([](TPriceLine& L) { L.Quantity = -1, L.QuantityPrec = 9; }), Block);
    // The block still held 2147483.647 from the call before, so this also shows that an old
    // quantity does not survive.
    EXPECT_EQ(BytesOf(Block), Layout(38, {{0, "1"}, {3, "1"}, {26, "12.50"}}));
}

// The order is tax index, price, department, code, adjustment, precision, line sum. A new check
// has to find its place in this chain.
TEST(DocEncoders, PriceLineChecksComeInTheirOrder)
{
    // Every field wrong at once; each step mends the field whose error came.
    TPriceLine Line{.Price = TMoney::FromRaw(-100),
                    .Department = 100,
                    .Code = 10000,
                    .Adjustment = 10000,
                    .Quantity = 2000000,
                    .QuantityPrec = 4,
                    .TaxIndex = 16};
    struct TStep {
        std::string Fault;
        std::function<void(TPriceLine&)> Mend;
    };
    // The mends are chosen to keep the later errors alive: the price becomes 50.00, which with 2
    // 000 000 units still breaks the sum limit once the precision is 0.
    const TStep Steps[] = {
        {"error 14/27", [](TPriceLine& L) { L.TaxIndex = 0; }},
        {"error 14/21", [](TPriceLine& L) { L.Price = TMoney::FromRaw(500000); }},
        {"error 14/22", [](TPriceLine& L) { L.Department = 1; }},
        {"error 14/23", [](TPriceLine& L) { L.Code = 1; }},
        {"error 14/24", [](TPriceLine& L) { L.Adjustment = 0; }},
        {"error 14/26", [](TPriceLine& L) { L.QuantityPrec = 0; }},
        {"error 14/28", [](TPriceLine& L) { L.Quantity = 1; }},
        {"none", [](TPriceLine&) {}},
    };
    for (const TStep& Step : Steps) {
        SCOPED_TRACE(Step.Fault);
        TVantPriceData Block;
        // The expected fault is the one before this step's mend, so the last step, with nothing
        // left to mend, expects none.
        EXPECT_EQ(FaultOf([&] { FillPriceData(DeviceOf(8), Sale, Line, Block); }), Step.Fault);
        Step.Mend(Line);
    }
}

// The cashless amount starts right behind the NUL of the cash text: at 6 after 50.00, at 5 after
// 0.00. For vptCash it is left out even when one is passed. The two texts share 21 bytes, so two
// amounts of 10 000 000.00 do not fit, although their sum is below the limit.
TEST(DocEncoders, PaymentBlock)
{
    const TMoney M50 = TMoney::FromRaw(500000), M100 = TMoney::FromRaw(1000000);
    struct TCase {
        const char* What;
        int32_t Generation;
        TVantOperType Oper;
        int32_t PayType;
        TMoney Cash, Cashless;
        std::string Result;          // the pay-type character, or the error
        std::vector<uint8_t> Field;  // the 21 bytes after the call
    };
    // The filler shows whether the call wrote anything. A refused call must leave all 21 bytes
    // alone, and so must a cash-in, which succeeds but has no payment to write.
    const std::vector<uint8_t> Untouched(21, '#');
    // The largest 64-bit amount beside 50.00 would overflow a plain addition, so it must be
    // refused before or without one.
    const TCase Cases[] = {
        {"cash", 2, votSale, vptCash, M100, M50, "0", Layout(21, {{0, "100.00"}})},
        {"card", 8, votSale, vptCard, M50, M50, "2", Layout(21, {{0, "50.00"}, {6, "50.00"}})},
        {"programmable 3", 6, votRefund, vptProg3, TMoney{}, M50, "7", Layout(21, {{0, "0.00"}, {5, "50.00"}})},
        {"card on generation 2", 2, votSale, vptCard, M50, M50, "error 14/18", Untouched},
        {"sum above the largest", 8, votSale, vptCard, VANT_MAX_SUM, TMoney::FromRaw(100), "error 14/20", Untouched},
        {"negative cash", 8, votSale, vptCash, TMoney::FromRaw(-100), TMoney{}, "error 14/20", Untouched},
        {"negative cashless", 8, votSale, vptCard, M50, TMoney::FromRaw(-100), "error 14/20", Untouched},
        {"largest cashless beside cash", 8, votSale, vptCard, M50, TMoney::FromRaw(INT64_MAX), "error 14/20",
         Untouched},
        // 11 characters each, 24 bytes with their NULs.
        {"texts longer than the field", 8, votSale, vptCard, TMoney::FromRaw(100000000000),
         TMoney::FromRaw(100000000000), "error 14/20", Untouched},
        {"card in a cash-out", 8, votCashOut, vptCard, M50, M50, "error 14/19", Untouched},
        // The order of the checks: operation, cash, generation, cashless.
        {"card in a cash-out, negative cash", 8, votCashOut, vptCard, TMoney::FromRaw(-100), M50, "error 14/19",
         Untouched},
        {"card on generation 2, negative cash", 2, votSale, vptCard, TMoney::FromRaw(-100), M50, "error 14/20",
         Untouched},
        {"card on generation 2, negative cashless", 2, votSale, vptCard, M50, TMoney::FromRaw(-100), "error 14/18",
         Untouched},
        {"cash in a cash-in", 8, votCashIn, vptCash, M50, M50, "0", Untouched},
        {"pay type 8", 8, votSale, 8, M50, TMoney{}, "error 14/17", Untouched},
        {"pay type -1", 8, votSale, -1, M50, TMoney{}, "error 14/17", Untouched},
        {"pay type 256, which would narrow to cash", 8, votSale, 256, M50, TMoney{}, "error 14/17", Untouched},
        {"pay type 258 in a cash-in", 8, votCashIn, 258, M50, TMoney{}, "error 14/17", Untouched},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        std::vector<uint8_t> Field(21, '#');
        char Got = 0;
        const std::string Fault = FaultOf([&] {
            // PayType goes in as a 32-bit number, so 256 and 258 must be refused as they are, not
            // as their low bytes 0 and 2.
            Got = FillPayInfo(DeviceOf(Case.Generation), Case.Oper, Case.PayType, Case.Cash, Case.Cashless, Field);
        });
        EXPECT_EQ(Fault == "none" ? std::string(1, Got) : Fault, Case.Result);
        EXPECT_EQ(Field, Case.Field);
    }
}

// The rows together give the bits: double width is 0x2000, double height 0x4000, no journal
// 0x8000. The font is the value of the low two bits: 3 gives 0x1000, 2 gives nothing, and 0 or 1
// gives 0x0020. So 3 + 16 makes 0x5000, and 8 + 1024 makes 0xA020.
TEST(DocEncoders, PrintFlagWordOfTheV03Group)
{
    // 3 the 10x30 font, 2 the 14x30 font, 8 double width, 16 double height,
    // 1024 no journal, 4 underline (nothing in the word).
    const std::array<std::array<int32_t, 2>, 7> Cases = {{
        {0, 0x0020},
        {3 + 16, 0x5000},
        {2, 0},
        {8 + 1024, 0xA020},
        {4, 0x0020},
        {1, 0x0020},
        {2 + 8 + 16, 0x6000},
    }};
    for (const auto& [Flags, Word] : Cases) {
        SCOPED_TRACE(Flags);
        EXPECT_EQ(ConvertFlagsV03(Flags, DeviceOf(9)), Word);
        // Outside the V03 group the word is 0 whatever the flags, even for 0, which gives 0x0020
        // on generation 9.
        EXPECT_EQ(ConvertFlagsV03(Flags, DeviceOf(8)), 0);
    }
}

}  // namespace
}  // namespace Vant::Test
