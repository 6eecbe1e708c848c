// The adders of a document's positioned properties, against the simulated
// printer: the records they leave in the driver's buffer byte for byte, the
// flag words of every line kind, the order of their checks and the refusals
// that leave the buffer as it was. Nothing of this goes to the device.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ConnectedDriver.h"
#include "FieldLayout.h"
#include "SimPrinter.h"
#include "VantErrors.h"
#include "VantrelFPrt.h"

namespace Vant::Test {
namespace {

using TFrame = std::vector<uint8_t>;

// The record format depends on the device. Gen1, Gen2 and Gen6 are expected to leave 53-byte
// records, Gen3 and Gen9 the 61-byte records of the V03 group.
const TDevice Gen1{3};            // ВАНТРЕЛ-КОРУМ-Ф 1.0
const TDevice Gen2{2, "2.0", 2};  // ВАНТРЕЛ-731.1Ф 2.0
const TDevice Gen3{2};            // ВАНТРЕЛ-731.1Ф VQT B3.01
const TDevice Gen6{2, "6.0", 6};
const TDevice Gen9{8};  // Вантрел-736K

// The raw value counts ten-thousandths, hence the factor of 100: Sum(1250) is raw 125000 and
// stands in a record as "12.50".
TMoney Sum(int64_t Hundredths) { return TMoney::FromRaw(Hundredths * 100); }

// Deriving from the driver gives the tests its document state and property buffer, so a document
// can be put in place and a record read back without any exchange with the printer.
class TDriver : public TVantrelFPrt {
public:
    using TVantrelFPrt::TVantrelFPrt;
    // The custom and form documents of generations 1, 2, 6 and 8 as their
    // opening leaves the driver.
    void Hold(TVantDocStatus Status, TVantOperType Oper)
    {
        // The whole state is replaced: fields not named here go back to their defaults, so nothing
        // of an earlier document stays behind.
        FDocState = {.FDocStatus = Status, .FCurrentOper = Oper};
        // The buffer has to start empty with the new document. The form test depends on it: three
        // items held for a custom document must not count against the single item a form takes.
        FProps.Reset();
    }
    int32_t Count() const { return FProps.FDocPropsCount; }
    // Index must lie in 0..Count()-1; nothing here checks it.
    TFrame Record(int32_t Index) const
    {
        // The V03 group keeps its records in an array of its own, so the device decides which of
        // the two holds the record at Index.
        const TConstBytes Bytes = FDevice.IsV03() ? RecordBytes(FProps.PropsV03()[size_t(Index)])
                                                  : RecordBytes(FProps.Props()[size_t(Index)]);
        // The bytes are copied out of the driver's buffer, so a record a test has kept does not
        // change when more properties are added.
        return TFrame(Bytes.begin(), Bytes.end());
    }
    // Needs at least one record: with an empty buffer the index would be -1.
    TFrame Last() const { return Record(Count() - 1); }
    const TPropertyBuffer& Props() const { return FProps; }
};

// The day open, and an X report the device's last document.
struct TConnected : TConnectedDriver<TDriver> {
    explicit TConnected(const TDevice& Device)
        : TConnectedDriver(Device, [](Sim::TSimPrinter& Printer) {
              Printer.SetDayOpen(true);
              Printer.Register('4', "0.00");
          })
    {
    }
    // A compound receipt on the V03 group, a custom document elsewhere.
    TConnected(const TDevice& Device, TVantOperType Oper) : TConnected(Device)
    {
        // This runs after the delegated constructor has finished, so the driver is already
        // connected. Generations 3, 7 and 9 open the document through the driver's own call; for
        // the others the state is written directly by Hold.
        if (Driver.Generation() == 3 || Driver.Generation() == 7 || Driver.Generation() == 9)
            Driver.OpenFiscalDoc(Oper);
        else
            Driver.Hold(vdsCustom, Oper);
    }
};

// The 53-byte record: kind, flag byte, offsets, data from byte 12.
TFrame Record53(std::string_view Kind, std::string_view Flags, std::string_view HOffset, std::string_view VOffset,
                std::initializer_list<TPlaced> Data = {})
{
    // Layout places the fixed fields. The data area then has 40 bytes, 12 to 51, so an offset of
    // 38 in Data is byte 50 of the record.
    TFrame Out = Layout(53, {{0, Kind}, {3, Flags}, {6, HOffset}, {9, VOffset}});
    // Offsets in Data count from the start of the data area. The checked at() throws if an
    // expected field would run past the record, instead of writing beyond the vector.
    for (const TPlaced& Field : Data)
        for (size_t i = 0; i < Field.Text.size(); ++i) Out.at(12 + Field.Offset + i) = uint8_t(Field.Text[i]);
    return Out;
}

// The 61-byte record: kind, flag word, offsets, data from byte 20 (an item's from 15).
TFrame Record61(std::string_view Kind, std::string_view Flags, std::string_view HOffset, std::string_view VOffset,
                size_t DataAt, std::initializer_list<TPlaced> Data = {})
{
    // The flag word takes four characters here, so the offsets sit two bytes further on than in
    // the 53-byte record. DataAt is passed in because an item's block starts earlier: its quantity
    // at data offset 16 is byte 31.
    TFrame Out = Layout(61, {{0, Kind}, {3, Flags}, {8, HOffset}, {11, VOffset}});
    for (const TPlaced& Field : Data)
        for (size_t i = 0; i < Field.Text.size(); ++i) Out.at(DataAt + Field.Offset + i) = uint8_t(Field.Text[i]);
    return Out;
}

// Bytes 3 to 6 are the word's four hex digits: two for the tax index, two for the line bits.
std::string FlagWord(const TFrame& Record61) { return std::string(Record61.begin() + 3, Record61.begin() + 7); }

bool EndsWith(TTextView Message, TTextView Tail)
{
    // The size is compared first, since the subtraction would wrap round for a message shorter
    // than the tail.
    return Message.size() >= Tail.size() && Message.substr(Message.size() - Tail.size()) == Tail;
}

// Runs the call and returns the extended code of the expected refusal. An exception of another
// type is not caught here and reaches the test framework, which fails the test.
template <typename TError>
int32_t RefusedWith(const std::function<void()>& Call)
{
    try {
        Call();
    } catch (const TError& E) {
        return E.CodeEx();
    }
    // Reached only when the call returned without throwing. The -1 that follows matches none of
    // the codes the tests expect, so the caller's comparison fails as well.
    ADD_FAILURE() << "not refused with the expected error";
    return -1;
}

// ---- item lines ----

TEST(PropertyAdders, AnItemOnTheV03GroupCarriesTheLongPriceBlockFromByte15)
{
    TConnected Connected(Gen9, votSale);
    // Quantity 2000 with 3 decimals is written as "2.000", and the price of 1250 hundredths as
    // "12.50". The zero adjustment leaves no text at data offset 10.
    Connected.Driver.AddItem(vitItem, Sum(1250), false, 1, 123, 0, 2000, 3, 2, u"kg", 0, 0, 5, 0);
    // 02h item, tax index 2 in the high byte, 20h the default font.
    EXPECT_EQ(Connected.Driver.Last(),
              Record61("11", "0222", "0", "5", 15, {{0, "1"}, {3, "123"}, {16, "2.000"}, {28, "12.50"}, {40, "kg"}}));
    // The true argument adds 40h. Flags 2 selects a font and so takes away the default 20h: 02h
    // for the item plus 40h gives 0042. A quantity of -1 leaves its field empty, and so does an
    // empty unit.
    Connected.Driver.AddItem(vitItem, Sum(100), true, 2, 7, 0, -1, 0, 0, u"", 2, 0, 6, 0);
    EXPECT_EQ(Connected.Driver.Last(), Record61("11", "0042", "0", "6", 15, {{0, "2"}, {3, "7"}, {28, "1.00"}}));
    EXPECT_EQ(Connected.Driver.Count(), 2);
    EXPECT_EQ(Connected.Printer.Requests().size(), Connected.OpenedAt());  // nothing sent
}

TEST(PropertyAdders, AnItemElsewhereCarriesTheShortPriceBlockAndItsAdjustment)
{
    TConnected Connected(Gen2, votSale);
    // The adjustment of -550 splits in two: the sign becomes 80h in the flag byte, the magnitude
    // "5.50" goes to data offset 8. The unit and the voided flag leave no trace in this short
    // record.
    Connected.Driver.AddItem(vitItem, Sum(300), false, 5, 77, -550, -1, 0, 0, u"kg", VANT_PROPF_VOIDED, 3, 7, 0);
    EXPECT_EQ(Connected.Driver.Last(),
              Record53("11", "80", "3", "7", {{0, "5"}, {3, "77"}, {8, "5.50"}, {26, "3.00"}}));

    // Generation 6 puts the right offset into the last two data bytes.
    TConnected OnGen6(Gen6, votSale);
    // Tax index 3 is the flag byte "03". Quantity 1 with no decimals is written as "1", and the
    // right offset 15 lands at data offset 38.
    OnGen6.Driver.AddItem(vitItem, Sum(300), false, 5, 77, 0, 1, 0, 3, u"", 0, 0, 8, 15);
    EXPECT_EQ(OnGen6.Driver.Last(),
              Record53("11", "03", "0", "8", {{0, "5"}, {3, "77"}, {14, "1"}, {26, "3.00"}, {38, "15"}}));
}

TEST(PropertyAdders, EachItemTypeGivesItsLineBitsAndKeepsOrDropsTheAdjustment)
{
    // The low byte of the word is put together from the item type: 02h for an item, 01h for an
    // amount adjustment, nothing for a percentage, plus 08h if voided. The voided bit may come
    // from the type or from the flags, and both together still give 000A. A negative amount
    // adjustment adds 80h: 01h + 80h = 0081.
    struct TCase {
        int32_t ItemType;
        int64_t Price;
        int32_t Flags;
        const char* Word;
        const char* Adjustment;  // the block's adjustment field
    };
    // Flags 2 (the 14x30 font) adds nothing to the word; 2050 is it voided.
    const TCase Cases[] = {
        {vitItem, 100, 2, "0002", ""},          {vitItem, 100, 2050, "000A", ""},
        {vitPercentAdj, 0, 2, "0000", "5.00"},  {vitPercentAdj, 0, 2050, "0008", "5.00"},
        {vitAmountAdj, 100, 2, "0001", ""},     {vitAmountAdj, 100, 2050, "0009", ""},
        {vitAmountAdj, -100, 2, "0081", ""},    {vitVoidItem, 100, 2, "000A", ""},
        {vitVoidItem, 100, 2050, "000A", ""},   {vitVoidPercentAdj, 0, 2, "0008", "5.00"},
        {vitVoidAmountAdj, 100, 2, "0009", ""},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << "item type " << Case.ItemType << " flags " << Case.Flags);
        TConnected Connected(Gen9, votSale);
        // Every case passes the same adjustment of 500, so an empty field in the result means that
        // the driver dropped it for that item type.
        Connected.Driver.AddItem(Case.ItemType, Sum(Case.Price), false, 1, 1, 500, -1, 0, 0, u"", Case.Flags, 0, 1, 0);
        const TFrame Record = Connected.Driver.Last();
        EXPECT_EQ(FlagWord(Record), Case.Word);
        // The adjustment begins at byte 25, data offset 10 of the item block. Reading it as a C
        // string stops at the first zero byte, so an empty field compares equal to "".
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&Record[25])), Case.Adjustment);
    }
}

TEST(PropertyAdders, ARefusedItemLeavesTheBufferAsItWas)
{
    struct TCase {
        const TDevice* Device;
        TVantOperType Oper;
        int32_t ItemType;
        int32_t Adjustment;
        int32_t TaxIndex;
        int32_t CodeEx;
    };
    // Code 31 is for item types the device does not take, 32 for adjustments in a cash-in or
    // cash-out, 30 for an unknown type, 24 for a zero percentage and 27 for a tax index above 15.
    // Type 257 has 1 as its low byte, so narrowing it to a byte before the check would let it
    // through.
    const TCase Cases[] = {
        {&Gen2, votSale, vitVoidItem, 0, 0, 31},
        {&Gen2, votSale, vitPercentAdj, 500, 0, 31},
        {&Gen2, votSale, vitAmountAdj, 0, 0, 31},
        {&Gen9, votCashIn, vitAmountAdj, 0, 0, 32},
        {&Gen9, votCashOut, vitVoidPercentAdj, 500, 0, 32},
        {&Gen9, votSale, 6, 0, 0, 30},
        {&Gen9, votSale, -1, 0, 0, 30},
        {&Gen9, votSale, 257, 0, 0, 30},  // never read as 1
        {&Gen9, votSale, vitPercentAdj, 0, 0, 24},
        {&Gen9, votSale, vitVoidPercentAdj, 0, 0, 24},
        {&Gen9, votSale, vitItem, 0, 16, 27},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << "item type " << Case.ItemType << " code " << Case.CodeEx);
        TConnected Connected(*Case.Device, Case.Oper);
        // One record is put in first, so that the count of 1 afterwards rules out both an added
        // item and a cleared buffer.
        Connected.Driver.AddCustom(u"first", 0, 0, 1);
        EXPECT_EQ(RefusedWith<EVantInvalidArg>([&] {
                      Connected.Driver.AddItem(Case.ItemType, Sum(100), false, 1, 1, Case.Adjustment, -1, 0,
                                               Case.TaxIndex, u"", 0, 0, 2, 0);
                  }),
                  Case.CodeEx);
        EXPECT_EQ(Connected.Driver.ErrCodeEx(), Case.CodeEx);
        EXPECT_EQ(Connected.Driver.Count(), 1);
        // The lookup by kind is checked besides the count, since an item marked as present without
        // a record would not show in the count.
        EXPECT_FALSE(Connected.Driver.Props().HasPropType(VANT_PT_ITEM));
    }
}

TEST(PropertyAdders, AFormDocumentTakesOneItemACustomDocumentMany)
{
    TConnected Connected(Gen2);
    Connected.Driver.Hold(vdsCustom, votSale);
    for (int i = 1; i <= 3; ++i) Connected.Driver.AddItem(vitItem, Sum(100), false, 1, 1, 0, -1, 0, 0, u"", 0, 0, i, 0);
    EXPECT_EQ(Connected.Driver.Count(), 3);

    // Holding a new document empties the buffer, so the first item on the form is accepted
    // although three were added before.
    Connected.Driver.Hold(vdsForm, votSale);
    Connected.Driver.AddItem(vitItem, Sum(100), false, 1, 1, 0, -1, 0, 0, u"", 0, 0, 1, 0);
    // The extended code of a duplicate is the kind of the property, here 11, the same number an
    // item record starts with.
    EXPECT_EQ(RefusedWith<EVantDuplication>(
                  [&] { Connected.Driver.AddItem(vitItem, Sum(100), false, 1, 1, 0, -1, 0, 0, u"", 0, 0, 2, 0); }),
              11);
    EXPECT_TRUE(EndsWith(Connected.Driver.ErrMessage(), u":\r\nцена услуги или сумма"));
    EXPECT_EQ(Connected.Driver.Count(), 1);
}

// ---- the common checks ----

TEST(PropertyAdders, EveryAdderNeedsAConnectionAndAnOpenDocumentOtherThanASalesReceipt)
{
    // The arguments are ordinary ones, so that it is the state of the connection or the document
    // that refuses the call. Add a new adder here too: the loops below run over the whole list.
    const std::vector<std::function<void(TDriver&)>> Adders = {
        [](TDriver& D) { D.AddItem(vitItem, Sum(100), false, 1, 1, 0, -1, 0, 0, u"", 0, 0, 1, 0); },
        [](TDriver& D) { D.AddTotal(0, 0, 1, 0); },
        [](TDriver& D) { D.AddPay(vptCash, Sum(100), Sum(0), u"", 0, 0, 1, 0); },
        [](TDriver& D) { D.AddChange(0, 0, 1, 0); },
        [](TDriver& D) { D.AddTaxSum(0, 0, 0, 1, 0); },
        [](TDriver& D) { D.AddDocPercentAdj(100, 0, 0, 0, 1, 0); },
        [](TDriver& D) { D.AddDocAmountAdj(Sum(100), 0, 0, 0, 1, 0); },
        [](TDriver& D) { D.AddSerialNumber(0, 0, 1); },
        [](TDriver& D) { D.AddHeaderLine(1, 0, 0, 1); },
        [](TDriver& D) { D.AddDateTime(0, 0, 1); },
        [](TDriver& D) { D.AddOperInfo(0, 0, 0, 1); },
        [](TDriver& D) { D.AddDocNumber(0, 0, 1); },
        [](TDriver& D) { D.AddReceiptNumber(0, 0, 1); },
        [](TDriver& D) { D.AddAccount(u"1", 0, 0, 1); },
        [](TDriver& D) { D.AddTaxPayerNumber(0, 0, 1); },
        [](TDriver& D) { D.AddFiscalSign(0, 0, 1); },
        [](TDriver& D) { D.AddEKLZData(0, 0, 1); },
        [](TDriver& D) { D.AddRegNumber(0, 0, 1); },
        [](TDriver& D) { D.AddGraphicHeader(0, 0, 1); },
        [](TDriver& D) { D.AddBarcode(1, 2, 3, 4, 5, false, 0, 0, 1); },
        [](TDriver& D) { D.AddCustom(u"x", 0, 0, 1); },
    };
    // The tax sum is not supported on this device at all, yet it must fail with the document
    // errors below: the checks of the document come before that of the device.
    TConnected Connected(Gen2);
    for (size_t i = 0; i < Adders.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "adder " << i);
        EXPECT_THROW(Adders[i](Connected.Driver), EVantNoDocument);
        Connected.Driver.OpenReceipt(votSale);
        EXPECT_THROW(Adders[i](Connected.Driver), EVantForbidden);
        EXPECT_TRUE(EndsWith(Connected.Driver.ErrMessage(), u":\r\nдобавление реквизитов фискального документа"));
        // The receipt is cancelled so that the next adder again starts with no document; otherwise
        // its first expectation would meet an open sales receipt.
        Connected.Driver.CancelReceipt();
    }
    // A document is put in place before the connection is closed. The adders must then report the
    // closed connection, error 2, and not a complaint about the document.
    Connected.Driver.Hold(vdsCustom, votSale);
    Connected.Driver.Close(false);
    for (size_t i = 0; i < Adders.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "adder " << i);
        EXPECT_THROW(Adders[i](Connected.Driver), EVantConnClosed);
        EXPECT_EQ(Connected.Driver.ErrCode(), 2);
    }
}

// ---- payment, total, change ----

TEST(PropertyAdders, APaymentCarriesItsBlockAndTypeAndIsRemembered)
{
    TConnected Connected(Gen9, votSale);
    // The word 0024 is the default font's 20h plus 04h from the payment type. The two sums lie at
    // data offsets 0 and 6, and the text argument is not written anywhere.
    Connected.Driver.AddPay(vptCashCard, Sum(1000), Sum(550), u"ignored", 0, 1, 20, 0);
    EXPECT_EQ(Connected.Driver.Last(), Record61("13", "0024", "1", "20", 20, {{0, "10.00"}, {6, "5.50"}}));
    EXPECT_EQ(Connected.Driver.Props().FDocPayType, vptCashCard);
    Connected.Driver.AddPay(vptCash, Sum(200), Sum(0), u"", 0, 1, 21, 0);  // a second is accepted
    // The type remembered is that of the latest payment, not of the first.
    EXPECT_EQ(Connected.Driver.Props().FDocPayType, vptCash);

    TConnected OnGen6(Gen6, votSale);
    // Outside the V03 group the double width asked for does not reach the flag byte, which stays
    // 00. The right offset 12 goes to data offset 38.
    OnGen6.Driver.AddPay(vptCash, Sum(300), Sum(0), u"", VANT_PROPF_DOUBLE_WIDTH, 0, 9, 12);
    EXPECT_EQ(OnGen6.Driver.Last(), Record53("13", "00", "0", "9", {{0, "3.00"}, {38, "12"}}));
}

TEST(PropertyAdders, NoChangeOnACreditOrCardPayment)
{
    TConnected Connected(Gen9, votSale);
    // With the change line already in the buffer, it is the later payment by credit or card that
    // is refused.
    Connected.Driver.AddChange(0, 0, 1, 0);
    for (const int32_t PayType : {int32_t(vptCredit), int32_t(vptCard)}) {
        EXPECT_THROW(Connected.Driver.AddPay(PayType, Sum(0), Sum(100), u"", 0, 0, 2, 0), EVantForbidden);
        EXPECT_TRUE(EndsWith(Connected.Driver.ErrMessage(), u":\r\nпечать суммы сдачи"));
    }
    EXPECT_EQ(Connected.Driver.Count(), 1);
    // No payment was accepted, so the type is still the one the document started with: a refused
    // payment must not replace it.
    EXPECT_EQ(Connected.Driver.Props().FDocPayType, vptCash);

    TConnected Other(Gen9, votSale);
    // In the opposite order both are accepted: AddChange does not look at the type of a payment
    // added before it.
    Other.Driver.AddPay(vptCard, Sum(0), Sum(100), u"", 0, 0, 2, 0);
    Other.Driver.AddChange(0, 0, 3, 0);
    Other.Driver.AddChange(0, 0, 4, 0);  // no duplicate check
    EXPECT_EQ(Other.Driver.Count(), 3);
    EXPECT_EQ(Other.Driver.Last(), Record61("14", "0020", "0", "4", 20));
}

// A compound receipt of buying takes no payment or tax sum: both are passed
// over while one that this connection opened is cached or open, and only
// then. Each still runs in the command bracket: the last error is its own.
TEST(PropertyAdders, PaymentAndTaxSumArePassedOverOnlyInABuyingReceipt)
{
    // Before brings the connection into the state to be tested through the driver's real document
    // calls, not through Hold, because the outcome depends on which document this connection
    // opened itself.
    struct TCase {
        const char* What;
        std::function<void(TConnected&)> Before;
        std::string Expected;  // of the payment, then of the tax sum
    };
    const TCase Cases[] = {
        {"a buying, cached", [](TConnected& B) { B.Driver.OpenFiscalDoc(votBuying); }, "passed over, passed over"},
        {"a buying refund, cached", [](TConnected& B) { B.Driver.OpenFiscalDoc(votBuyingRefund); },
         "passed over, passed over"},
        {"a buying, open on the device",
         [](TConnected& B) {
             B.Driver.OpenFiscalDoc(votBuying);
             B.Driver.PrintFiscalDocBuffer();
         },
         "passed over, passed over"},
        {"a sale after a buying closed",
         [](TConnected& B) {
             // The buying must be forgotten once it is closed, or the payment of the following
             // sale would be silently left out.
             B.Driver.OpenFiscalDoc(votBuying);
             B.Driver.CloseFiscalDoc();
             B.Driver.OpenFiscalDoc(votSale);
         },
         "added, added"},
        {"a sale after a buying cancelled",
         [](TConnected& B) {
             B.Driver.OpenFiscalDoc(votBuying);
             B.Driver.CancelFiscalDoc(false);
             B.Driver.OpenFiscalDoc(votSale);
         },
         "added, added"},
        {"a buying closed, then no document",
         [](TConnected& B) {
             B.Driver.OpenFiscalDoc(votBuying);
             B.Driver.CloseFiscalDoc();
         },
         "error 8, error 8"},
        {"a buying cached, then the connection closed",
         [](TConnected& B) {
             B.Driver.OpenFiscalDoc(votBuying);
             B.Driver.Close(false);
         },
         "error 2, error 2"},
        // The device holds the document it opened, and reports it as the
        // mixed refund that shares its letter: the tax sum is not for that.
        {"a buying left open by an earlier connection",
         [](TConnected& B) {
             // Closing the connection loses the knowledge that the document is a buying. After
             // connecting again the driver has only the device's report, so the payment is added
             // and the tax sum is refused.
             B.Driver.OpenFiscalDoc(votBuying);
             B.Driver.PrintFiscalDocBuffer();
             B.Driver.Close(false);
             B.Connect();
         },
         "added, error 10"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        // Built without an operation type, so no document is open until Before opens one.
        TConnected Connected(Gen3);
        Case.Before(Connected);
        // This call is meant to fail. Had the last error been zero already, the check for zero
        // after a call that is passed over would hold even if that call never set the error
        // itself.
        EXPECT_THROW(Connected.Driver.SetDisplayBaudRate(1), EVantError);  // a last error to be replaced
        const std::function<void()> Calls[] = {
            [&] { Connected.Driver.AddPay(vptCash, Sum(100), Sum(0), u"", 0, 0, 1, 0); },
            [&] { Connected.Driver.AddTaxSum(1, 0, 0, 2, 0); },
        };
        std::string Got;
        for (const auto& Call : Calls) {
            // A call that is passed over returns normally, just like one that adds a record; only
            // the count before and after tells them apart.
            const int32_t Before = Connected.Driver.Count();
            try {
                Call();
                EXPECT_EQ(Connected.Driver.ErrCode(), 0);
                Got += Connected.Driver.Count() > Before ? "added" : "passed over";
            } catch (const EVantError& E) {
                EXPECT_EQ(Connected.Driver.ErrCode(), E.Code());
                Got += "error " + std::to_string(E.Code());
            }
            // Compares addresses to put the separator after the first result only. That works
            // because the loop takes Call by reference; a copy would never have the address of the
            // array's element.
            if (&Call != &Calls[1]) Got += ", ";
        }
        EXPECT_EQ(Got, Case.Expected);
    }
}

TEST(PropertyAdders, PaymentTotalAndChangeOutsideTheV03Group)
{
    TConnected Connected(Gen6, votSale);
    // The double height asked for is not written, and the flag byte stays 00. Without a sum to
    // print, the record's only data is the right offset at data offset 38.
    Connected.Driver.AddTotal(VANT_PROPF_DOUBLE_HEIGHT, 2, 100, 5);
    EXPECT_EQ(Connected.Driver.Last(), Record53("12", "00", "2", "100", {{38, "5"}}));
    EXPECT_EQ(RefusedWith<EVantDuplication>([&] { Connected.Driver.AddTotal(0, 0, 101, 0); }), 12);
    // The change line has 30h in its flag byte even with "no copy" and underline requested; on a
    // free line those flags would have changed the byte.
    Connected.Driver.AddChange(VANT_PROPF_NO_COPY | VANT_PROPF_UNDERLINE, 0, 102, 7);
    EXPECT_EQ(Connected.Driver.Last(), Record53("14", "30", "0", "102", {{38, "7"}}));

    TConnected Form(Gen1);
    Form.Driver.Hold(vdsForm, votSale);
    EXPECT_THROW(Form.Driver.AddTotal(0, 0, 1, 0), EVantForbidden);
    EXPECT_THROW(Form.Driver.AddPay(vptCash, Sum(100), Sum(0), u"", 0, 0, 1, 0), EVantForbiddenVersion);
    EXPECT_THROW(Form.Driver.AddReceiptNumber(0, 0, 1), EVantForbiddenVersion);
    EXPECT_TRUE(EndsWith(Form.Driver.ErrMessage(), u":\r\nуказание номера чека"));
    EXPECT_EQ(Form.Driver.Count(), 0);
}

// ---- taxes and document adjustments ----

TEST(PropertyAdders, ATaxSumIsKind15PlusItsIndexOnceEach)
{
    TConnected Connected(Gen9, votSale);
    // Index 2 gives kind 15 + 2 = 17, which is both the start of the record and the code of the
    // refusal when the same tax is added again.
    Connected.Driver.AddTaxSum(2, 0, 0, 3, 0);
    EXPECT_EQ(Connected.Driver.Last(), Record61("17", "0020", "0", "3", 20));
    EXPECT_EQ(RefusedWith<EVantDuplication>([&] { Connected.Driver.AddTaxSum(2, 0, 0, 4, 0); }), 17);
    EXPECT_EQ(RefusedWith<EVantInvalidArg>([&] { Connected.Driver.AddTaxSum(16, 0, 0, 4, 0); }), 27);
    EXPECT_EQ(RefusedWith<EVantInvalidArg>([&] { Connected.Driver.AddTaxSum(-1, 0, 0, 4, 0); }), 27);
    // Kinds 20 and above belong to the fiscal sign and the other properties:
    // a tax sum of a sixth tax must not pass for one of them.
    EXPECT_EQ(RefusedWith<EVantInvalidArg>([&] { Connected.Driver.AddTaxSum(5, 0, 0, 4, 0); }), 27);
    // Index 15 is refused here although the document adjustments accept it: they write the index
    // into the flag word, while a tax sum turns it into a kind.
    EXPECT_EQ(RefusedWith<EVantInvalidArg>([&] { Connected.Driver.AddTaxSum(15, 0, 0, 4, 0); }), 27);
    EXPECT_EQ(Connected.Driver.Count(), 1);
    // The highest index allowed: 15 + 4 = 19 is the last kind before the fiscal sign's 20.
    Connected.Driver.AddTaxSum(4, 0, 0, 4, 0);
    EXPECT_EQ(Connected.Driver.Count(), 2);

    TConnected Refund(Gen9, votRefund);
    EXPECT_THROW(Refund.Driver.AddTaxSum(0, 0, 0, 1, 0), EVantForbidden);
    TConnected Old(Gen2, votSale);
    EXPECT_THROW(Old.Driver.AddTaxSum(0, 0, 0, 1, 0), EVantUnsupported);
}

TEST(PropertyAdders, APercentAdjustmentWritesItsMagnitudeWithTwoDecimals)
{
    struct TCase {
        int32_t Value;
        int32_t TaxIndex;
        int32_t Flags;
        const char* Word;
        const char* Text;
    };
    // For -250 with tax index 3 and no flags, the word is 0300h for the tax, 80h for the discount
    // and 20h for the default font, together 03A0. The text "2.50" has no sign, as the 80h bit
    // already tells a discount from a surcharge.
    const TCase Cases[] = {
        {-250, 3, 0, "03A0", "2.50"},    {1050, 0, 0, "0020", "10.50"},    {5, 15, 2, "0F00", "0.05"},
        {10000, 0, 2, "0000", "100.00"}, {-10000, 1, 2, "0180", "100.00"}, {100, 0, 2050, "0008", "1.00"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Value);
        TConnected Connected(Gen9, votSale);
        Connected.Driver.AddDocPercentAdj(Case.Value, Case.TaxIndex, Case.Flags, 0, 1, 0);
        EXPECT_EQ(Connected.Driver.Last(), Record61("21", Case.Word, "0", "1", 20, {{0, Case.Text}}));
    }

    TConnected Connected(Gen9, votSale);
    // The limits are 100.00 percent either way, so 10001 is the first value too large. INT32_MIN
    // has no positive counterpart in 32 bits, so the range has to be checked before the sign is
    // removed.
    for (const int32_t Value : {0, 10001, -10001, INT32_MIN})
        EXPECT_EQ(RefusedWith<EVantInvalidArg>([&] { Connected.Driver.AddDocPercentAdj(Value, 0, 0, 0, 1, 0); }), 24);
    EXPECT_EQ(RefusedWith<EVantInvalidArg>([&] { Connected.Driver.AddDocPercentAdj(100, 16, 0, 0, 1, 0); }), 27);
    EXPECT_EQ(Connected.Driver.Count(), 0);
    TConnected CashIn(Gen9, votCashIn);
    EXPECT_THROW(CashIn.Driver.AddDocPercentAdj(100, 0, 0, 0, 1, 0), EVantForbidden);
    TConnected Old(Gen6, votSale);
    EXPECT_THROW(Old.Driver.AddDocPercentAdj(100, 0, 0, 0, 1, 0), EVantUnsupported);
}

TEST(PropertyAdders, AnAmountAdjustmentOfZeroOrLessIsADiscount)
{
    struct TCase {
        int64_t Value;
        int32_t TaxIndex;
        const char* Word;
        const char* Text;
    };
    // A sum of 1234 with tax index 1 is 0100h + 20h + 01h = 0121. Zero gets the discount bit 80h
    // as well, giving 00A1, whereas a zero percentage is refused. The last case is the largest
    // magnitude accepted, with eight digits before the point.
    const TCase Cases[] = {
        {0, 0, "00A1", "0.00"},
        {1234, 1, "0121", "12.34"},
        {-500, 2, "02A1", "5.00"},
        {-9999999999, 0, "00A1", "99999999.99"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Value);
        TConnected Connected(Gen9, votSale);
        Connected.Driver.AddDocAmountAdj(Sum(Case.Value), Case.TaxIndex, 0, 0, 1, 0);
        Connected.Driver.AddDocAmountAdj(Sum(Case.Value), Case.TaxIndex, 0, 0, 2, 0);  // no duplicate check
        EXPECT_EQ(Connected.Driver.Last(), Record61("21", Case.Word, "0", "2", 20, {{0, Case.Text}}));
    }
    TConnected Connected(Gen9, votSale);
    // One hundredth more than the largest amount would need a ninth digit before the point, so it
    // is refused with the same code as a percentage out of range.
    EXPECT_EQ(RefusedWith<EVantInvalidArg>([&] { Connected.Driver.AddDocAmountAdj(Sum(10000000000), 0, 0, 0, 1, 0); }),
              24);
    EXPECT_EQ(RefusedWith<EVantInvalidArg>([&] { Connected.Driver.AddDocAmountAdj(Sum(-10000000000), 0, 0, 0, 1, 0); }),
              24);
    EXPECT_EQ(Connected.Driver.Count(), 0);
}

// ---- the other properties ----

TEST(PropertyAdders, OutsideTheV03GroupOnlyAFreeLineTakesPrintFlags)
{
    struct TCase {
        int32_t Flags;
        const char* Byte;
    };
    // A free line starts from 30h, which is 10h for the original and 20h for the copy. Double
    // width without the copy is therefore 10h + 02h = 12, and underline with neither of them is
    // just 08. The journal lines add 40h or C0h; the flags of the last case change nothing.
    const TCase Cases[] = {
        {0, "30"},
        {VANT_PROPF_DOUBLE_WIDTH | VANT_PROPF_NO_COPY, "12"},
        {VANT_PROPF_FONT_9X9, "31"},
        {VANT_PROPF_DOUBLE_HEIGHT, "34"},
        {VANT_PROPF_UNDERLINE | VANT_PROPF_NO_ORIGINAL | VANT_PROPF_NO_COPY, "08"},
        {VANT_PROPF_JOURNAL_LINE1, "70"},
        {VANT_PROPF_JOURNAL_LINE2, "F0"},
        {VANT_PROPF_VOIDED | VANT_PROPF_NO_JOURNAL | VANT_PROPF_FONT_14X30, "30"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Flags);
        TConnected Connected(Gen2, votSale);
        Connected.Driver.AddCustom(u"Thank you", Case.Flags, 4, 12);
        EXPECT_EQ(Connected.Driver.Last(), Record53("99", Case.Byte, "4", "12", {{0, "Thank you"}}));
        // The same flags on a serial number leave the flag byte at 00, whatever they are.
        Connected.Driver.AddSerialNumber(Case.Flags, 0, 1);
        EXPECT_EQ(Connected.Driver.Last(), Record53("00", "00", "0", "1"));
    }
}

TEST(PropertyAdders, ABarcodeWritesEachPatternAsEightHexDigits)
{
    TConnected Connected(Gen2, votSale);
    // The patterns are written as unsigned 32-bit values padded with zeros: -2147352578 becomes
    // 8001FFFE, -1 becomes FFFFFFFF and 0xABC becomes 00000ABC. Five times eight digits fill the
    // 40 data bytes exactly. The true argument sets 01h in the flag byte.
    Connected.Driver.AddBarcode(-2147352578, -1, 0x12345678, 0, 0xABC, true, 0, 1, 2);
    EXPECT_EQ(Connected.Driver.Last(),
              Record53("98", "31", "1", "2", {{0, "8001FFFEFFFFFFFF123456780000000000000ABC"}}));
    // Zero patterns are still written as digits and not left empty. Taking away the original
    // leaves only the copy's 20h.
    Connected.Driver.AddBarcode(0, 0, 0, 0, 0, false, VANT_PROPF_NO_ORIGINAL, 1, 3);
    EXPECT_EQ(Connected.Driver.Last(),
              Record53("98", "20", "1", "3", {{0, "0000000000000000000000000000000000000000"}}));
    for (const TDevice* Device : {&Gen1, &Gen3, &Gen9}) {
        TConnected Refusing(*Device, votSale);
        EXPECT_THROW(Refusing.Driver.AddBarcode(1, 2, 3, 4, 5, false, 0, 0, 1), EVantUnsupported);
    }
}

TEST(PropertyAdders, OnceOnlyKindsAreRefusedASecondTimeWithTheirKind)
{
    // Add takes the vertical offset so that the second call can ask for a different line: the
    // duplicate is found by kind, not by position.
    struct TCase {
        std::function<void(TDriver&, int32_t VOffset)> Add;
        int32_t Kind;
        const char16_t* Detail;
    };
    const TCase Cases[] = {
        {[](TDriver& D, int32_t V) { D.AddSerialNumber(0, 0, V); }, 0, u":\r\nсерийный номер ККМ"},
        {[](TDriver& D, int32_t V) { D.AddHeaderLine(3, 0, 0, V); }, 3, u":\r\nстрока клише"},
        {[](TDriver& D, int32_t V) { D.AddDateTime(0, 0, V); }, 5, u":\r\nдата и время совершения операции"},
        {[](TDriver& D, int32_t V) { D.AddOperInfo(1, 0, 0, V); }, 6, u":\r\nинформация об операторе"},
        {[](TDriver& D, int32_t V) { D.AddDocNumber(0, 0, V); }, 7, u":\r\nномер документа"},
        {[](TDriver& D, int32_t V) { D.AddReceiptNumber(0, 0, V); }, 8, u":\r\nномер чека"},
        {[](TDriver& D, int32_t V) { D.AddAccount(u"12", 0, 0, V); }, 9, u":\r\nномер счета"},
        {[](TDriver& D, int32_t V) { D.AddTaxPayerNumber(0, 0, V); }, 10, u":\r\nИНН"},
        {[](TDriver& D, int32_t V) { D.AddRegNumber(0, 0, V); }, 25, u":\r\nрегистрационный номер ККМ"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Kind);
        TConnected Connected(Gen6, votSale);
        Case.Add(Connected.Driver, 1);
        const TFrame First = Connected.Driver.Last();
        // The kind is two decimal digits at the start of the record, with a leading zero: 7 is
        // "07" and 25 is "25".
        EXPECT_EQ(First[0] - '0', Case.Kind / 10);
        EXPECT_EQ(First[1] - '0', Case.Kind % 10);
        EXPECT_EQ(RefusedWith<EVantDuplication>([&] { Case.Add(Connected.Driver, 2); }), Case.Kind);
        EXPECT_TRUE(EndsWith(Connected.Driver.ErrMessage(), Case.Detail));
        EXPECT_EQ(Connected.Driver.Count(), 1);
    }
}

TEST(PropertyAdders, HeaderLinesOperatorAndAccountCheckTheirArguments)
{
    TConnected Connected(Gen6, votSale);
    for (const int32_t LineNum : {0, 5, -1})
        EXPECT_EQ(RefusedWith<EVantInvalidArg>([&] { Connected.Driver.AddHeaderLine(LineNum, 0, 0, 1); }), 29);
    EXPECT_EQ(RefusedWith<EVantInvalidArg>([&] { Connected.Driver.AddOperInfo(3, 0, 0, 1); }), 16);
    EXPECT_EQ(RefusedWith<EVantInvalidArg>([&] { Connected.Driver.AddOperInfo(-1, 0, 0, 1); }), 16);
    EXPECT_EQ(Connected.Driver.Count(), 0);
    // Generation 6 writes the chosen form of the operator information into the flag byte. That is
    // why a value outside the range is refused here, while generation 2 accepts 3 and writes 00.
    Connected.Driver.AddOperInfo(voiNumberName, 0, 0, 1);
    EXPECT_EQ(Connected.Driver.Last(), Record53("06", "02", "0", "1"));

    TConnected OnGen2(Gen2, votSale);
    OnGen2.Driver.AddOperInfo(3, 0, 0, 1);  // not looked at
    EXPECT_EQ(OnGen2.Driver.Last(), Record53("06", "00", "0", "1"));
    // The account has 43 characters and is cut to the 40 that fit in the data area, without an
    // error. Letters and the hyphen are accepted on this device.
    OnGen2.Driver.AddAccount(u"ab-1234567890123456789012345678901234567890", 0, 0, 2);
    EXPECT_EQ(OnGen2.Driver.Last(), Record53("09", "00", "0", "2", {{0, "ab-1234567890123456789012345678901234567"}}));

    TConnected OnGen1(Gen1, votSale);
    // Generation 1 takes digits only: an empty account, a letter in the middle and a leading space
    // are all refused. Leading zeros survive, as "0042" below shows, because the account is kept
    // as text.
    for (const char16_t* Account : {u"", u"12a4", u" 12"})
        EXPECT_EQ(RefusedWith<EVantInvalidArg>([&] { OnGen1.Driver.AddAccount(Account, 0, 0, 1); }), 51);
    OnGen1.Driver.AddAccount(u"0042", 0, 0, 1);
    EXPECT_EQ(OnGen1.Driver.Last(), Record53("09", "00", "0", "1", {{0, "0042"}}));
}

TEST(PropertyAdders, TheFiscalSignEKLZDataAndGraphicHeaderHaveTheirDevices)
{
    TConnected Connected(Gen6, votSale);
    Connected.Driver.AddFiscalSign(0, 7, 30);
    EXPECT_EQ(Connected.Driver.Last(), Record53("20", "00", "7", "30"));
    // The position is also kept outside the record, in fields of the buffer's own, and has to
    // agree with the offsets written into the record.
    EXPECT_EQ(Connected.Driver.Props().FFiscalHOffset, 7);
    EXPECT_EQ(Connected.Driver.Props().FFiscalVOffset, 30);
    EXPECT_EQ(RefusedWith<EVantDuplication>([&] { Connected.Driver.AddFiscalSign(0, 0, 31); }), 20);
    EXPECT_THROW(Connected.Driver.AddEKLZData(0, 0, 40), EVantUnsupported);
    EXPECT_THROW(Connected.Driver.AddGraphicHeader(0, 0, 1), EVantUnsupported);

    TConnected V03(Gen9, votSale);
    EXPECT_THROW(V03.Driver.AddFiscalSign(0, 0, 30), EVantUnsupported);
    EXPECT_THROW(V03.Driver.AddGraphicHeader(0, 0, 1), EVantUnsupported);
    V03.Driver.AddEKLZData(0, 0, 40);
    EXPECT_EQ(V03.Driver.Last(), Record61("22", "0020", "0", "40", 20));
    EXPECT_EQ(V03.Driver.Props().FEKLZVOffset, 40);
    TConnected CashIn(Gen9, votCashIn);
    EXPECT_THROW(CashIn.Driver.AddEKLZData(0, 0, 40), EVantForbidden);

    TConnected Graphic(Gen3, votSale);
    // The horizontal offset of 12 is not used: the record carries 0. Both Gen3 and Gen9 use the
    // 61-byte record, but of the two only Gen3 accepts the graphic header.
    Graphic.Driver.AddGraphicHeader(0, 12, 1);
    EXPECT_EQ(Graphic.Driver.Last(), Record61("23", "0020", "0", "1", 20));
    EXPECT_EQ(RefusedWith<EVantDuplication>([&] { Graphic.Driver.AddGraphicHeader(0, 0, 2); }), 23);
}

}  // namespace
}  // namespace Vant::Test
