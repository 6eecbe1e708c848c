// The custom document and the document on a programmable form, against the
// simulated printer: the 'N' and 'P' requests of each generation that takes
// them, byte for byte as the record tables give them, the document state and
// its refusals, the checks of the close in their order, and the close that is
// never carried out twice when its answer fails.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ConnectedDriver.h"
#include "CustomDocRecords.h"
#include "FieldLayout.h"
#include "SimPrinter.h"
#include "VantErrors.h"
#include "VantrelFPrt.h"

namespace Vant::Test {
namespace {

using TFrame = std::vector<uint8_t>;

const TDevice Gen1{3};            // ВАНТРЕЛ-КОРУМ-Ф 1.0
// Row 2 by itself is a generation 3 device, so its firmware text and generation are replaced here
// and for Gen6. The devices given by row alone keep the generation of their row.
const TDevice Gen2{2, "2.0", 2};  // ВАНТРЕЛ-731.1Ф 2.0
const TDevice Gen6{2, "6.0", 6};
const TDevice Gen8{6};  // ВАНТРЕЛ-731.1К
const TDevice Gen9{8};  // Вантрел-736K

// The request that asks for the device's state, sent before a document. Its checksum is 0x4A +
// 0x38 + 0x35 + 0x33 + 0x36 = 0x120, of which the low byte is written as 20.
const TFrame JFrame{0x02, 'J', '8', '5', '3', '6', 0, '2', '0', 0x03};

// The raw value counts ten-thousandths: Sum(1250) is 125000 raw, or 12.50.
TMoney Sum(int64_t Hundredths) { return TMoney::FromRaw(Hundredths * 100); }

// One property record as its table gives it: kind, flag byte, offsets, and
// the texts of its data at their places in the data field. A money line
// carries the right offset 30 in the last two data bytes on generations 6
// and 8.
struct TRecordText {
    // These are views, so the texts must outlive the record; the constants below use literals.
    std::string_view Kind, Flags, HOffset, VOffset;
    // Places count from the start of the data field, not of the record, so one description serves
    // both record lengths.
    std::vector<TPlaced> Data = {};
    bool Money = false;
};

// The 53-byte record (data from byte 12), or the 54-byte one of generation 8
// (a NUL after the vertical offset, data from byte 13).
TFrame RecordFor(int Generation, const TRecordText& Text)
{
    // The extra NUL of generation 8 moves the whole data field by one: a price at place 26 lands
    // on byte 38 of the shorter record and on byte 39 of the longer one.
    const size_t DataAt = Generation == 8 ? 13 : 12;
    TFrame Out =
        Layout(Generation == 8 ? 54 : 53, {{0, Text.Kind}, {3, Text.Flags}, {6, Text.HOffset}, {9, Text.VOffset}});
    std::vector<TPlaced> Data = Text.Data;
    // Place 38 is bytes 50 and 51 of the 53-byte record, or 51 and 52 of the 54-byte one.
    // Generations 1 and 2 get no right offset, although the tests pass one to the driver for them
    // too.
    if (Text.Money && (Generation == 6 || Generation == 8)) Data.push_back({38, "30"});
    // The texts go in without a terminator. The checked access makes a text that does not fit
    // throw instead of writing past the record.
    for (const TPlaced& Field : Data)
        for (size_t i = 0; i < Field.Text.size(); ++i) Out.at(DataAt + Field.Offset + i) = uint8_t(Field.Text[i]);
    return Out;
}

TFrame RecordsFor(int Generation, const std::vector<TRecordText>& Texts)
{
    // Records follow one another with nothing between them, in the order given, which must be the
    // order in which the properties were added.
    TFrame Out;
    for (const TRecordText& Text : Texts) {
        const TFrame Record = RecordFor(Generation, Text);
        Out.insert(Out.end(), Record.begin(), Record.end());
    }
    return Out;
}

// The 24-byte header: operation, flag byte, copies across and down, the
// offsets of the original, of the copies across and down, pay type, count.
TFrame Header(std::string_view Oper, std::string_view Flags, std::string_view HCopies, std::string_view VCopies,
              std::string_view VOrig, std::string_view HCopy, std::string_view VCopy, std::string_view PayType,
              std::string_view Count)
{
    // The texts have fixed places, so a shorter one does not move the next: the flag byte takes 2
    // and 3, and the copies across start at 5 whatever their value.
    return Layout(24, {{0, Oper},
                       {2, Flags},
                       {5, HCopies},
                       {7, VCopies},
                       {9, VOrig},
                       {12, HCopy},
                       {15, VCopy},
                       {18, PayType},
                       {20, Count}});
}

// The properties a document is filled with, each in its place, as the
// records above read them.
enum TProp : int {
    // The values serve as switch labels and set members. The order of a request comes from the
    // vector given to Fill, not from this list.
    pSerial,
    pHeader,
    pDateTime,
    pOperInfo,
    pDocNumber,
    pAccount,
    pTaxPayer,
    pItem,
    pReceiptNumber,
    pTotal,
    pCashPay,
    pCardPay,
    pChange,
    pFiscalSign,
};

// The kind that opens a record is also the extended code the close reports when that property is
// missing: 0 for the serial number, 8 for the receipt number, 20 for the fiscal sign. The offsets
// here must match the arguments in CustomDoc::Add.
const TRecordText SerialRecord{"00", "00", "0", "0"};
const TRecordText HeaderRecord{"01", "00", "5", "1"};
const TRecordText DateTimeRecord{"05", "00", "0", "2"};
const TRecordText OperInfoRecord{"06", "00", "20", "2"};
const TRecordText DocNumberRecord{"07", "00", "0", "3"};
const TRecordText AccountRecord{"09", "00", "20", "3", {{0, "40817"}}};
const TRecordText TaxPayerRecord{"10", "00", "0", "4"};
// 12.50 in department 3, code 15, 2.000 units: the price block's texts.
const TRecordText ItemRecord{"11", "00", "0", "5", {{0, "3"}, {3, "15"}, {14, "2.000"}, {26, "12.50"}}, true};
// The same line in a form on a device without control tape: the price alone.
const TRecordText FormItemRecord{"11", "00", "0", "5", {{26, "12.50"}}, true};
const TRecordText ReceiptNumberRecord{"08", "00", "20", "4"};
const TRecordText TotalRecord{"12", "00", "0", "6", {}, true};
const TRecordText CashPayRecord{"13", "00", "0", "7", {{0, "30.00"}}, true};
// The second amount starts at place 5, right behind the four characters of 5.00 and one free byte.
const TRecordText CardPayRecord{"13", "00", "0", "8", {{0, "5.00"}, {5, "20.00"}}, true};
// The 30 here is the flag byte. The right offset, also 30, comes from RecordFor because the record
// is marked as money.
const TRecordText ChangeRecord{"14", "30", "0", "9", {}, true};
const TRecordText FiscalSignRecord{"20", "00", "10", "10"};

// Opens up the protected property count, which shows whether a refusal kept the properties and
// whether the end of a document dropped them.
class TDriver : public TVantrelFPrt {
public:
    using TVantrelFPrt::TVantrelFPrt;
    int32_t PropsCount() const { return FProps.FDocPropsCount; }
};

// Uses the subclass above as the driver. Connect here takes a device and hides the inherited one,
// so a test can move from one generation to another on the same printer and driver.
class CustomDoc : public ::testing::Test, protected TConnectedDriver<TDriver> {
protected:
    void Connect(const TDevice& Device)
    {
        // A second opening of a connected driver is refused, so the earlier connection has to go
        // first. That also drops a document a previous case left open.
        if (Driver.GetConnected()) Driver.Close(false);
        Impersonate(Printer, Device);
        // A replaced generation needs a ready status byte to match. For devices given by row alone
        // Generation is 0, and the byte is left as it is.
        if (Device.Generation) Printer.SetStatusByte(Sim::ReadyStatusByte(Device.Generation));
        // The qualified name is needed because this method hides the inherited Connect.
        TConnectedDriver::Connect();
    }

    void Add(TProp Prop)
    {
        // The arguments mirror the record constants above, so a change to one side needs the same
        // change to the other.
        switch (Prop) {
        case pSerial:
            return Driver.AddSerialNumber(0, 0, 0);
        case pHeader:
            return Driver.AddHeaderLine(1, 0, 5, 1);
        case pDateTime:
            return Driver.AddDateTime(0, 0, 2);
        case pOperInfo:
            return Driver.AddOperInfo(voiNumber, 0, 20, 2);
        case pDocNumber:
            return Driver.AddDocNumber(0, 0, 3);
        case pAccount:
            return Driver.AddAccount(u"40817", 0, 20, 3);
        case pTaxPayer:
            return Driver.AddTaxPayerNumber(0, 0, 4);
        case pItem:
            // The amount and quantity arrive as numbers and reach the record as text: Sum(1250) as
            // 12.50, and 2000 as 2.000.
            return Driver.AddItem(vitItem, Sum(1250), false, 3, 15, 0, 2000, 3, 0, u"", 0, 0, 5, 30);
        case pReceiptNumber:
            return Driver.AddReceiptNumber(0, 20, 4);
        case pTotal:
            return Driver.AddTotal(0, 0, 6, 30);
        case pCashPay:
            return Driver.AddPay(vptCash, Sum(3000), TMoney{}, u"", 0, 0, 7, 30);
        case pCardPay:
            return Driver.AddPay(vptCard, Sum(500), Sum(2000), u"", 0, 0, 8, 30);
        case pChange:
            return Driver.AddChange(0, 0, 9, 30);
        case pFiscalSign:
            return Driver.AddFiscalSign(0, 10, 10);
        }
    }

    // Opens the document and adds the properties, in order, but those left out.
    void Fill(bool UseForm, int32_t Oper, const std::vector<TProp>& Props, const std::set<TProp>& LeftOut = {})
    {
        // Opens a document itself, so an earlier one must have been closed or cancelled; with an
        // empty list it leaves a document without properties.
        Driver.OpenCustomDoc(UseForm, Oper);
        for (const TProp Prop : Props)
            if (!LeftOut.contains(Prop)) Add(Prop);
    }
};

// A custom sale paid in cash with change: what generations 6 and 8 need.
const std::vector<TProp> CashSale = {pSerial, pHeader,        pDateTime, pOperInfo, pDocNumber, pTaxPayer,
                                     pItem,   pReceiptNumber, pTotal,    pCashPay,  pChange,    pFiscalSign};
// Must stay in step with CashSale, entry by entry, since the close sends the records in the order
// of adding.
const std::vector<TRecordText> CashSaleRecords = {SerialRecord,    HeaderRecord,   DateTimeRecord, OperInfoRecord,
                                                  DocNumberRecord, TaxPayerRecord, ItemRecord,     ReceiptNumberRecord,
                                                  TotalRecord,     CashPayRecord,  ChangeRecord,   FiscalSignRecord};

TEST_F(CustomDoc, GenerationSixSendsTheSaleWithTheFiscalSignOnTheThirdImpression)
{
    Connect(Gen6);
    std::vector<TVantDocStatus> Heard;
    // Notes the document state as a client sees it inside the handler, so the state must already
    // be changed when the notification comes.
    Driver.OnStatusUpdate = [&](TVantrelFPrt& Sender) { Heard.push_back(Sender.GetDocStatus()); };
    Fill(false, votSale, CashSale);
    EXPECT_EQ(Driver.GetDocStatus(), vdsCustom);
    EXPECT_EQ(Driver.GetCurrentOper(), votSale);
    // Opening notifies once; the twelve properties added after it do not.
    EXPECT_EQ(Heard, std::vector<TVantDocStatus>{vdsCustom});
    const size_t First = Printer.Requests().size();

    // Three impressions across, the copies from position 37: the fiscal
    // sign, at 10, takes 27.
    Driver.CloseCustomDoc(vptCash, VANT_DOCF_PRINT_RECEIPT, 2, 0, 0, 37, 0, 2);
    // The driver first asks for the device's state and then sends the document. The number of the
    // last document known before sending is what lets a failed answer be judged later.
    EXPECT_EQ(SentSince(First), "JN");
    EXPECT_EQ(Printer.Requests()[First].Frame, JFrame);
    // The flag text joins two values: the index of the fiscal impression in the high digit and the
    // flags given in the low one. Index 2 and flag 1 make 21. The index counts from 0, so 2 is the
    // third impression.
    const TFrame Data =
        Concat({Header("0", "21", "2", "0", "0", "37", "0", "0", "12"), RecordsFor(6, CashSaleRecords)});
    // Guards the expected value itself: 24 + 53 * 12 = 660 bytes.
    ASSERT_EQ(Data.size(), 24u + 53u * 12u);
    EXPECT_EQ(Printer.Requests().back().Frame, RequestFrame('N', Data));
    EXPECT_EQ(Driver.ErrCode(), 0);
    EXPECT_EQ(Driver.GetDocStatus(), vdsClosed);
    EXPECT_EQ(Driver.GetCurrentOper(), votUnknown);
    EXPECT_EQ(Driver.PropsCount(), 0);
    EXPECT_EQ(Heard.back(), vdsClosed);
    EXPECT_EQ(Printer.LastDocument().DocNum, 1);
    EXPECT_EQ(Printer.LastDocument().TypeLetter, '0');
    // The simulated printer takes this sum from the payment line, here 30.00 in cash.
    EXPECT_EQ(Printer.LastDocument().Sum, "30.00");
}

TEST_F(CustomDoc, GenerationEightSendsEachRecordInItsLongerFormAndThePayTypeOfTheLastPayment)
{
    Connect(Gen8);
    // Cash, then card: the last payment gives no change, and its pay type
    // is the header's whatever the close is told.
    Fill(false, votSale,
         {pSerial, pHeader, pDateTime, pOperInfo, pDocNumber, pTaxPayer, pItem, pReceiptNumber, pTotal, pCashPay,
          pCardPay, pFiscalSign});
    std::vector<int32_t> Pieces;
    // Set after the properties were added, so what it collects comes from the close.
    Driver.OnDataSend = [&](TVantrelFPrt&, const void*, int32_t Size) { Pieces.push_back(Size); };
    Driver.CloseCustomDoc(vptCashCard, VANT_DOCF_PRINT_RECEIPT, 0, 0, 0, 0, 0, 0);

    // The pay type is 2, that of the card added last, although the close is given vptCashCard. The
    // flag text is 01, since the impression index is 0.
    const TFrame Data = Concat({Header("0", "01", "0", "0", "0", "0", "0", "2", "12"),
                                RecordsFor(8, {SerialRecord, HeaderRecord, DateTimeRecord, OperInfoRecord,
                                               DocNumberRecord, TaxPayerRecord, ItemRecord, ReceiptNumberRecord,
                                               TotalRecord, CashPayRecord, CardPayRecord, FiscalSignRecord})});
    ASSERT_EQ(Data.size(), 24u + 54u * 12u);
    EXPECT_EQ(Printer.Requests().back().Frame, RequestFrame('N', Data));
    // The simulated printer accepted the frame as well, so the expected bytes are not merely equal
    // to what was sent.
    EXPECT_EQ(Printer.Requests().back().Result, 0);
    // The pieces of 'N' as they are written: STX, the letter and password,
    // the header, each record on its own, the checksum, ETX.
    std::vector<int32_t> Expected{1, 6, 24};
    // Twelve records of 54 bytes follow. The 6 before the header is the letter, four password
    // digits and a NUL.
    Expected.insert(Expected.end(), 12, 54);
    Expected.insert(Expected.end(), {2, 1});
    ASSERT_GE(Pieces.size(), Expected.size());
    // Only the tail is compared, because the pieces of the 'J' sent before 'N' are in the list
    // too.
    EXPECT_EQ(std::vector<int32_t>(Pieces.end() - std::ptrdiff_t(Expected.size()), Pieces.end()), Expected);
}

TEST_F(CustomDoc, GenerationOneTakesTheAccountAndTheLowByteOfTheFlags)
{
    Connect(Gen1);
    Fill(false, votSale,
         {pSerial, pHeader, pDateTime, pOperInfo, pDocNumber, pAccount, pTaxPayer, pItem, pReceiptNumber, pTotal,
          pCashPay, pChange, pFiscalSign});
    // Four impressions, and an index that generation 1 does not look at.
    Driver.CloseCustomDoc(vptCash, 0x106, 1, 1, 5, 40, 50, 4);
    // Of 0x106 only the low byte, 06, is sent. One copy across and one down make 2 * 2 = 4
    // impressions with indexes 0 to 3; the 4 passed is outside them and still neither refused nor
    // put into the high digit, which stays 0. The account is the thirteenth record.
    const TFrame Data =
        Concat({Header("0", "06", "1", "1", "5", "40", "50", "0", "13"),
                RecordsFor(1, {SerialRecord, HeaderRecord, DateTimeRecord, OperInfoRecord, DocNumberRecord,
                               AccountRecord, TaxPayerRecord, ItemRecord, ReceiptNumberRecord, TotalRecord,
                               CashPayRecord, ChangeRecord, FiscalSignRecord})});
    ASSERT_EQ(Data.size(), 24u + 53u * 13u);
    EXPECT_EQ(Printer.Requests().back().Frame, RequestFrame('N', Data));
    EXPECT_EQ(Driver.GetDocStatus(), vdsClosed);
}

TEST_F(CustomDoc, AFormOnGenerationTwoNeedsNoReceiptPropertiesAndTakesThePayTypeGiven)
{
    Connect(Gen2);
    std::vector<TVantDocStatus> Heard;
    Driver.OnStatusUpdate = [&](TVantrelFPrt& Sender) { Heard.push_back(Sender.GetDocStatus()); };
    // Receipt number, total, payment and change are left out, and the close still succeeds for a
    // form.
    Fill(true, votSale, {pSerial, pHeader, pDateTime, pOperInfo, pDocNumber, pTaxPayer, pItem, pFiscalSign});
    EXPECT_EQ(Driver.GetDocStatus(), vdsForm);
    const size_t First = Printer.Requests().size();
    Driver.CloseCustomDoc(vptCredit, 0, 0, 1, 0, 0, 0, 1);  // the sign on the copy below
    // A form goes out as 'P', after the same question about the state.
    EXPECT_EQ(SentSince(First), "JP");
    // Index 1 with no flags gives 10. With no payment added the pay type is the one passed to the
    // close, credit, sent as 1. The same AddItem call as before yields a record with the price
    // alone.
    const TFrame Data = Concat({Header("0", "10", "0", "1", "0", "0", "0", "1", "8"),
                                RecordsFor(2, {SerialRecord, HeaderRecord, DateTimeRecord, OperInfoRecord,
                                               DocNumberRecord, TaxPayerRecord, FormItemRecord, FiscalSignRecord})});
    EXPECT_EQ(Printer.Requests().back().Frame, RequestFrame('P', Data));
    EXPECT_EQ(Heard, (std::vector<TVantDocStatus>{vdsForm, vdsClosed}));
    EXPECT_EQ(Printer.LastDocument().TypeLetter, '0');
    EXPECT_EQ(Printer.LastDocument().Sum, "0.00");  // a form has no payment to read
}

TEST_F(CustomDoc, EachOperationRefusesTheWrongStateAndSendsNothing)
{
    // Kept as functions because the same three calls are repeated in each state: not connected,
    // closed, in a receipt, in a custom document, and on a device without this kind of document.
    const std::function<void()> Open = [&] { Driver.OpenCustomDoc(false, votSale); };
    const std::function<void()> Cancel = [&] { Driver.CancelCustomDoc(); };
    const std::function<void()> Close = [&] { Driver.CloseCustomDoc(vptCash, 0, 0, 0, 0, 0, 0, 0); };
    // Without a connection all three give the same error, before any document state is looked at.
    for (const auto& Call : {Open, Cancel, Close}) {
        EXPECT_THROW(Call(), EVantConnClosed);
        EXPECT_EQ(Driver.ErrCode(), 2);
    }

    struct TCase {
        const char* What;
        std::function<void()> Call;
        int32_t Code, CodeEx;
        const char16_t* Detail;
    };
    constexpr const char16_t* Custom = u":\r\nпроведение произвольного фискального документа";
    Connect(Gen8);
    // The operation is checked at its full width: 257 is 0x101, whose low byte is 1, and cutting
    // it down first would let it pass as a sale.
    const TCase Closed[] = {
        {"cancel", Cancel, 8, 0, u""},
        {"close", Close, 8, 0, u""},
        {"open a void on generation 8", [&] { Driver.OpenCustomDoc(false, votVoid); }, 14, 9, u""},
        {"open 257, which would narrow to a sale", [&] { Driver.OpenCustomDoc(true, 257); }, 14, 8, u""},
        {"open an X report", [&] { Driver.OpenCustomDoc(false, votXReport); }, 14, 8, u""},
    };
    for (const TCase& Case : Closed) {
        SCOPED_TRACE(Case.What);
        // The cases raise different error types, so the common base is named here and the two
        // codes tell them apart.
        ExpectRefusedSendingNothing<EVantError>(Driver, Printer, Case.Call, Case.Code, Case.CodeEx);
        EXPECT_EQ(Driver.GetDocStatus(), vdsClosed);
    }

    // An open receipt is a document of another kind: cancel and close are forbidden, with the
    // attempted operation named in the message, while opening reports a document already open.
    Driver.OpenReceipt(votSale);
    for (const auto& Call : {Cancel, Close}) {
        ExpectRefusedSendingNothing<EVantForbidden>(Driver, Printer, Call, 10, 0);
        EXPECT_TRUE(Driver.ErrMessage().ends_with(Custom));
    }
    ExpectRefusedSendingNothing<EVantDocOpened>(Driver, Printer, Open, 9, 0);
    // Ends the receipt, since a custom document can be opened only when nothing else is open.
    Driver.CancelReceipt();

    Open();
    ExpectRefusedSendingNothing<EVantDocOpened>(Driver, Printer, Open, 9, 0);
    // A document without properties counts as no document for the close, yet it stays open, as the
    // next check shows.
    ExpectRefusedSendingNothing<EVantNoDocument>(Driver, Printer, Close, 8, 0);  // no property yet
    EXPECT_EQ(Driver.GetDocStatus(), vdsCustom);
    // Gives the cancel something to drop, or the property count of 0 below would prove nothing.
    Add(pSerial);
    int Updates = 0;
    Driver.OnStatusUpdate = [&](TVantrelFPrt&) { ++Updates; };
    Cancel();
    EXPECT_EQ(Updates, 1);
    EXPECT_EQ(Driver.GetDocStatus(), vdsClosed);
    EXPECT_EQ(Driver.GetCurrentOper(), votUnknown);
    EXPECT_EQ(Driver.PropsCount(), 0);
    // Counted from the identification on: opening, adding and cancelling, of the receipt as well,
    // happen in the driver without a request.
    EXPECT_EQ(SentLetters(Printer), "");

    // The newer devices have the compound receipt instead; cancel and close
    // find no document there.
    Connect(Gen9);
    ExpectRefusedSendingNothing<EVantUnsupported>(Driver, Printer, Open, 6, 0);
    EXPECT_EQ(Driver.ErrMessage(), u"Операция не поддерживается используемой ККМ" + std::u16string(Custom));
    ExpectRefusedSendingNothing<EVantNoDocument>(Driver, Printer, Cancel, 8, 0);
    ExpectRefusedSendingNothing<EVantNoDocument>(Driver, Printer, Close, 8, 0);
}

TEST_F(CustomDoc, ClosingTheConnectionEndsTheDocument)
{
    Connect(Gen6);
    Fill(false, votSale, CashSale);
    // Closes the connection with a filled document still open. Its state becomes unknown, not
    // closed, because no device is there to tell.
    Driver.Close(false);
    EXPECT_EQ(Driver.GetDocStatus(), vdsUnknown);
    Connect(Gen6);
    EXPECT_THROW(Add(pSerial), EVantNoDocument);
    // The new document is left empty on purpose: had the old properties survived, the close would
    // get past the check for having any.
    Driver.OpenCustomDoc(false, votSale);
    EXPECT_THROW(Driver.CloseCustomDoc(vptCash, 0, 0, 0, 0, 0, 0, 0), EVantNoDocument);  // the properties went too
}

// The arguments of a close.
struct TCloseArgs {
    // Full 32-bit values in the order of the CloseCustomDoc parameters, so that cases such as -256
    // and 257 reach the driver unchanged.
    int32_t PayType, Flags, HCopiesNum, VCopiesNum, VOrigOffset, HCopyOffset, VCopyOffset, FiscalCopy;
};

// Those of the generation-6 sale above, and a frame it sends with them.
constexpr TCloseArgs SaleArgs{vptCash, VANT_DOCF_PRINT_RECEIPT, 2, 0, 0, 37, 0, 2};

TEST_F(CustomDoc, BadArgumentsAndMissingPropertiesSendNothingAndLeaveTheDocumentAsItWas)
{
    // The generation 6 sale plus the account, which generation 1 demands.
    const std::vector<TProp> Gen1Sale = {pSerial,  pHeader,   pDateTime,  pOperInfo,      pDocNumber,
                                         pAccount, pTaxPayer, pItem,      pReceiptNumber, pTotal,
                                         pCashPay, pChange,   pFiscalSign};
    // Has neither payment nor change. A refund or a cash-in may lack them, and the pay type passed
    // to the close is then the one that is judged.
    const std::vector<TProp> Unpaid = {pSerial,   pHeader, pDateTime,      pOperInfo, pDocNumber,
                                       pTaxPayer, pItem,   pReceiptNumber, pTotal,    pFiscalSign};
    struct TCase {
        const char* What;
        const TDevice& Device;
        int32_t Oper;
        // A reference, not a copy: the loop compares its address with that of CashSale to find the
        // cases it can correct.
        const std::vector<TProp>& Props;
        std::set<TProp> LeftOut;
        // Two copies across and none down make 3 * 1 = 3 impressions, so index 3 is refused. Three
        // across and four down make 4 * 5 = 20, yet index 16 is refused too, because the index has
        // one hex digit in the flag byte and ends at 15.
        TCloseArgs Args;
        int32_t Code, CodeEx;
        // Compared with the end of the message, so the general text before it is left open.
        const char16_t* Detail;
    };
    const std::vector<TProp> None, SerialOnly = {pSerial};
    // Code 13 is a missing property and 14 a bad argument. Rows with two faults fix the order of
    // the checks: properties before arguments, the taxpayer number before the receipt number, the
    // copies before the fiscal impression. Copies across may start at 37 but not at 36, since the
    // sign at 10 is 27 wide and ends at 37. The pay type is checked at full width, as -256 would
    // be cut down to cash.
    const TCase Cases[] = {
        {"no property at all", Gen6, votSale, None, {}, SaleArgs, 8, 0, u""},
        {"a serial number alone", Gen6, votSale, SerialOnly, {}, SaleArgs, 13, 1, u"строка клише"},
        {"no serial number", Gen6, votSale, CashSale, {pSerial}, SaleArgs, 13, 0, u"серийный номер ККМ"},
        {"no header line", Gen6, votSale, CashSale, {pHeader}, SaleArgs, 13, 1, u"строка клише"},
        {"no date and time",
         Gen6,
         votSale,
         CashSale,
         {pDateTime},
         SaleArgs,
         13,
         5,
         u"дата и время совершения операции"},
        {"no operator", Gen6, votSale, CashSale, {pOperInfo}, SaleArgs, 13, 6, u"информация об операторе"},
        {"no document number", Gen6, votSale, CashSale, {pDocNumber}, SaleArgs, 13, 7, u"номер документа"},
        {"no account on generation 1", Gen1, votSale, Gen1Sale, {pAccount}, SaleArgs, 13, 9, u"номер счета"},
        {"no taxpayer number", Gen6, votSale, CashSale, {pTaxPayer}, SaleArgs, 13, 10, u"ИНН"},
        {"no item", Gen6, votSale, CashSale, {pItem}, SaleArgs, 13, 11, u"цена услуги или сумма"},
        {"no receipt number", Gen6, votSale, CashSale, {pReceiptNumber}, SaleArgs, 13, 8, u"номер чека"},
        {"the taxpayer number is looked for before the receipt number",
         Gen6,
         votSale,
         CashSale,
         {pReceiptNumber, pTaxPayer},
         SaleArgs,
         13,
         10,
         u"ИНН"},
        {"no total", Gen6, votSale, CashSale, {pTotal}, SaleArgs, 13, 12, u"итоговая сумма"},
        {"no payment in a sale", Gen6, votSale, CashSale, {pCashPay}, SaleArgs, 13, 13, u"информация об оплате"},
        {"no change after cash", Gen6, votSale, CashSale, {pChange}, SaleArgs, 13, 14, u"сумма сдачи"},
        {"no fiscal sign", Gen6, votSale, CashSale, {pFiscalSign}, SaleArgs, 13, 20, u"фискальный признак"},
        {"a property missing before a bad argument",
         Gen6,
         votSale,
         CashSale,
         {pTotal},
         {vptCash, 1, 10, 0, 0, 37, 0, 2},
         13,
         12,
         u"итоговая сумма"},
        {"10 copies across",
         Gen6,
         votSale,
         CashSale,
         {},
         {vptCash, 1, 10, 0, 0, 37, 0, 2},
         14,
         10,
         u"неверное значение числа копий документа"},
        {"-1 copies across",
         Gen6,
         votSale,
         CashSale,
         {},
         {vptCash, 1, -1, 0, 0, 37, 0, 0},
         14,
         10,
         u"неверное значение числа копий документа"},
        {"10 copies down",
         Gen6,
         votSale,
         CashSale,
         {},
         {vptCash, 1, 2, 10, 0, 37, 0, 2},
         14,
         10,
         u"неверное значение числа копий документа"},
        {"copies before the fiscal impression",
         Gen6,
         votSale,
         CashSale,
         {},
         {vptCash, 1, 10, 0, 0, 37, 0, 99},
         14,
         10,
         u"неверное значение числа копий документа"},
        {"original at 100",
         Gen6,
         votSale,
         CashSale,
         {},
         {vptCash, 1, 2, 0, 100, 37, 0, 2},
         14,
         11,
         u"неверное значение смещения оттиска документа"},
        {"original at -1",
         Gen6,
         votSale,
         CashSale,
         {},
         {vptCash, 1, 2, 0, -1, 37, 0, 2},
         14,
         11,
         u"неверное значение смещения оттиска документа"},
        {"copies across at 100",
         Gen6,
         votSale,
         CashSale,
         {},
         {vptCash, 1, 2, 0, 0, 100, 0, 2},
         14,
         11,
         u"неверное значение смещения оттиска документа"},
        {"copies across at 36, over the fiscal sign at 10",
         Gen6,
         votSale,
         CashSale,
         {},
         {vptCash, 1, 2, 0, 0, 36, 0, 2},
         14,
         13,
         u"при указанном смещении копия документа перекрывает фискальный признак"},
        {"copies down at 100",
         Gen6,
         votSale,
         CashSale,
         {},
         {vptCash, 1, 2, 0, 0, 37, 100, 2},
         14,
         11,
         u"неверное значение смещения оттиска документа"},
        {"fiscal impression 3 of 3",
         Gen6,
         votSale,
         CashSale,
         {},
         {vptCash, 1, 2, 0, 0, 37, 0, 3},
         14,
         15,
         u"неверный индекс фискального оттиска документа"},
        {"fiscal impression -1",
         Gen6,
         votSale,
         CashSale,
         {},
         {vptCash, 1, 2, 0, 0, 37, 0, -1},
         14,
         15,
         u"неверный индекс фискального оттиска документа"},
        {"fiscal impression 16 of 20, beyond its four bits",
         Gen6,
         votSale,
         CashSale,
         {},
         {vptCash, 1, 3, 4, 0, 37, 0, 16},
         14,
         15,
         u"неверный индекс фискального оттиска документа"},
        {"cash and credit without a payment",
         Gen6,
         votRefund,
         Unpaid,
         {},
         {vptCashCredit, 1, 2, 0, 0, 37, 0, 2},
         14,
         19,
         u"вид оплаты не допустим для открытой операции"},
        {"cash and card without a payment",
         Gen6,
         votRefund,
         Unpaid,
         {},
         {vptCashCard, 1, 2, 0, 0, 37, 0, 2},
         14,
         19,
         u"вид оплаты не допустим для открытой операции"},
        {"pay type 5", Gen6, votRefund, Unpaid, {}, {5, 1, 2, 0, 0, 37, 0, 2}, 14, 17, u"неверный вид оплаты"},
        {"pay type -1, no cash",
         Gen6,
         votRefund,
         Unpaid,
         {},
         {-1, 1, 2, 0, 0, 37, 0, 2},
         14,
         17,
         u"неверный вид оплаты"},
        {"pay type -256, which would narrow to cash",
         Gen6,
         votRefund,
         Unpaid,
         {},
         {-256, 1, 2, 0, 0, 37, 0, 2},
         14,
         17,
         u"неверный вид оплаты"},
        {"pay type 257, which would narrow to credit",
         Gen6,
         votRefund,
         Unpaid,
         {},
         {257, 1, 2, 0, 0, 37, 0, 2},
         14,
         17,
         u"неверный вид оплаты"},
        {"a card in a cash-in",
         Gen6,
         votCashIn,
         Unpaid,
         {},
         {vptCard, 1, 2, 0, 0, 37, 0, 2},
         14,
         19,
         u"вид оплаты не допустим для открытой операции"},
        {"credit in a refund on generation 2",
         Gen2,
         votRefund,
         Unpaid,
         {},
         {vptCredit, 1, 2, 0, 0, 37, 0, 2},
         14,
         19,
         u"вид оплаты не допустим для открытой операции"},
    };
    const TFrame SaleFrame = RequestFrame(
        'N', Concat({Header("0", "21", "2", "0", "0", "37", "0", "0", "12"), RecordsFor(6, CashSaleRecords)}));
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        // Reconnecting drops the document left open by the case before, so each case starts from a
        // new one.
        Connect(Case.Device);
        Fill(false, Case.Oper, Case.Props, Case.LeftOut);
        // Taken before the refused close, to show afterwards that no property was lost or added.
        const int32_t Count = Driver.PropsCount();
        const TCloseArgs& A = Case.Args;
        ExpectRefusedSendingNothing<EVantError>(
            Driver, Printer,
            [&] {
                Driver.CloseCustomDoc(A.PayType, A.Flags, A.HCopiesNum, A.VCopiesNum, A.VOrigOffset, A.HCopyOffset,
                                      A.VCopyOffset, A.FiscalCopy);
            },
            Case.Code, Case.CodeEx);
        EXPECT_TRUE(Driver.ErrMessage().ends_with(Case.Detail)) << TextToUtf8(Driver.ErrMessage());
        EXPECT_EQ(Driver.GetDocStatus(), vdsCustom);
        EXPECT_EQ(Driver.GetCurrentOper(), Case.Oper);
        EXPECT_EQ(Driver.PropsCount(), Count);
        // Only a complete cash sale can succeed once its arguments are put right; a case with a
        // property left out or with another list cannot. The remaining cases are on generation 6,
        // which the layout of SaleFrame requires.
        if (&Case.Props != &CashSale || !Case.LeftOut.empty()) continue;
        // Corrected, the close sends the document as if nothing had failed.
        Driver.CloseCustomDoc(SaleArgs.PayType, SaleArgs.Flags, SaleArgs.HCopiesNum, SaleArgs.VCopiesNum,
                              SaleArgs.VOrigOffset, SaleArgs.HCopyOffset, SaleArgs.VCopyOffset, SaleArgs.FiscalCopy);
        // An exact match shows that nothing of the refused arguments stayed behind in the
        // document.
        EXPECT_EQ(Printer.Requests().back().Frame, SaleFrame);
        EXPECT_EQ(Driver.GetDocStatus(), vdsClosed);
    }
}

TEST_F(CustomDoc, TheCopiesAcrossKeepClearOfTheFiscalSignOnlyWhenThereAreAny)
{
    Connect(Gen8);
    // With copies only down, an offset of 0 would lie over the sign at 10 if it were checked as
    // for copies across. 99 is the highest offset allowed.
    for (const int32_t HCopyOffset : {0, 99}) {
        Fill(false, votSale, CashSale);
        Driver.CloseCustomDoc(vptCash, 0, 0, 2, 0, HCopyOffset, 0, 2);
        EXPECT_EQ(Driver.GetDocStatus(), vdsClosed);
    }
    // Both closes were registered, one document each.
    EXPECT_EQ(Printer.LastDocument().DocNum, 2);
}

// The close whose answer fails: the device's last document decides, and a
// client that tries again never gets a second document.
class CustomDocRecovery : public CustomDoc {
protected:
    void SetUp() override
    {
        // Generation 6, so that the records and SaleArgs match the sale tested above.
        Connect(Gen6);
        // The 'J' before the document reads this number. After a failed answer a second 'J' shows
        // whether the device has moved on to 8 or is still at 7. The type differs from a sale's
        // '0', so an old document cannot pass for the new one.
        Printer.LastDocument().DocNum = 7;  // the device's last document: a Z report
        Printer.LastDocument().TypeLetter = '5';
        Fill(false, votSale, CashSale);
        // Leaves out the identification, so the letters compared later are those of the close.
        First = Printer.Requests().size();
    }

    void CloseSale()
    {
        // The same arguments on each call, as from a client that simply repeats its close.
        Driver.CloseCustomDoc(SaleArgs.PayType, SaleArgs.Flags, SaleArgs.HCopiesNum, SaleArgs.VCopiesNum,
                              SaleArgs.VOrigOffset, SaleArgs.HCopyOffset, SaleArgs.VCopyOffset, SaleArgs.FiscalCopy);
    }

    size_t First = 0;
};

TEST_F(CustomDocRecovery, AnInterruptedLostOrDamagedAnswerAfterRegistrationIsASuccess)
{
    // In these four cases the device registers the document but the driver gets no good answer: an
    // error after the work was done, silence, an answer cut after five bytes, and one with a
    // damaged byte.
    const Sim::TFault Faults[] = {
        {.Result = 10, .CarriedOut = true},
        {.Silent = true},
        {.CutAfter = 5},
        {.Damages = {{.Index = 3, .Kind = Sim::TDamageKind::Flip, .Value = 1}}},
    };
    int DocNum = 7;
    for (const Sim::TFault& Fault : Faults) {
        First = Printer.Requests().size();
        // Plans are used up one request at a time. The empty one lets the first 'J' through, so
        // that the fault strikes 'N'.
        Printer.Plan({});  // 'J'
        Printer.Plan(Fault);
        CloseSale();
        EXPECT_EQ(Driver.ErrCode(), 0);
        // Ask, send, ask again: the second 'J' shows the new document, so the close succeeds and
        // no second 'N' follows.
        EXPECT_EQ(SentSince(First), "JNJ");
        EXPECT_EQ(Driver.GetDocStatus(), vdsClosed);
        // The number rises by one a round, from 8 to 11; a document sent twice would raise it by
        // two.
        EXPECT_EQ(Printer.LastDocument().DocNum, ++DocNum);
        Fill(false, votSale, CashSale);
    }
}

TEST_F(CustomDocRecovery, AnInterruptionBeforeRegistrationReachesTheClientAndARefusalIsFinal)
{
    Printer.Plan({});
    // The same error 10 as in the test above but without CarriedOut, so the number stays at 7 and
    // the error is passed on.
    Printer.Plan({.Result = 10});
    EXPECT_THROW(CloseSale(), EVantEcrError);
    EXPECT_EQ(Driver.ErrCodeEx(), 10);
    EXPECT_EQ(SentSince(First), "JNJ");
    EXPECT_EQ(Driver.GetDocStatus(), vdsCustom);
    // The twelve properties are kept for another try.
    EXPECT_EQ(Driver.PropsCount(), 12);

    First = Printer.Requests().size();
    Printer.Plan({});
    Printer.Plan({.Result = 12});
    EXPECT_THROW(CloseSale(), EVantEcrError);
    // No second 'J' here: result 12 is a plain refusal, which leaves no doubt about what the
    // device did.
    EXPECT_EQ(SentSince(First), "JN");
    EXPECT_EQ(Driver.GetDocStatus(), vdsCustom);

    CloseSale();  // the client tries again, and the document goes through once
    EXPECT_EQ(Printer.LastDocument().DocNum, 8);
    EXPECT_EQ(Driver.GetDocStatus(), vdsClosed);
}

TEST_F(CustomDocRecovery, WhenTheCheckFailsTooTheNextCloseDecidesWithoutSendingAgain)
{
    Printer.Plan({});
    Printer.Plan({.Silent = true}, 2);  // the answer to 'N' and to the 'J' after it
    EXPECT_THROW(CloseSale(), EVantNoResponse);
    // The driver cannot know the outcome, so it keeps the document and must remember that this
    // close is undecided.
    EXPECT_EQ(Driver.GetDocStatus(), vdsCustom);
    EXPECT_EQ(Printer.LastDocument().DocNum, 8);  // the device has registered it

    // A bad argument on the retry is refused before anything is asked.
    ExpectRefusedSendingNothing<EVantInvalidArg>(
        Driver, Printer, [&] { Driver.CloseCustomDoc(vptCash, 1, 2, 0, 0, 36, 0, 2); }, 14, 13);
    const size_t Retry = Printer.Requests().size();
    CloseSale();
    EXPECT_EQ(Driver.ErrCode(), 0);
    // A single 'J' and no 'N': the last document has gone from 7 to 8 and is a sale, so the
    // earlier close is taken as done.
    EXPECT_EQ(SentSince(Retry), "J");
    EXPECT_EQ(Driver.GetDocStatus(), vdsClosed);
    EXPECT_EQ(Printer.LastDocument().DocNum, 8);
}

TEST_F(CustomDocRecovery, WhenTheCheckFailsAndNothingWasRegisteredTheNextCloseSends)
{
    Printer.Plan({});
    // Unlike the silence in the test before, the result of 30 means that nothing was registered;
    // to the driver both look the same.
    Printer.Plan({.Silent = true, .Result = 30});  // the device did not take it, and said nothing
    Printer.Plan({.Silent = true});
    EXPECT_THROW(CloseSale(), EVantNoResponse);
    EXPECT_EQ(Printer.LastDocument().DocNum, 7);

    const size_t Retry = Printer.Requests().size();
    CloseSale();
    // One 'J' serves twice: it shows that the number is still 7, which decides the earlier close,
    // and it precedes the new 'N' as usual.
    EXPECT_EQ(SentSince(Retry), "JN");
    EXPECT_EQ(Printer.LastDocument().DocNum, 8);
}

TEST_F(CustomDocRecovery, AnotherDocumentAfterAnUndecidedCloseLeavesItUndecided)
{
    Printer.Plan({});
    Printer.Plan({.Silent = true}, 2);
    EXPECT_THROW(CloseSale(), EVantNoResponse);
    // The sale took number 8 and this report takes 9. The driver remembers 7 and now sees a last
    // document that is neither the old one nor its sale.
    Printer.Register('4', "0.00");  // an X report, before or after the document: nobody can tell

    const size_t Retry = Printer.Requests().size();
    // Sending again could register the sale twice, and reporting success could lose it, so the
    // close is refused after one question.
    EXPECT_THROW(CloseSale(), EVantForbidden);
    EXPECT_EQ(SentSince(Retry), "J");
    EXPECT_EQ(Driver.GetDocStatus(), vdsCustom);
    // Cancelling is the way out of the undecided state; it ends the document in the driver and, as
    // the number 9 below shows, registers nothing.
    Driver.CancelCustomDoc();
    EXPECT_EQ(Printer.LastDocument().DocNum, 9);
}

}  // namespace
}  // namespace Vant::Test
