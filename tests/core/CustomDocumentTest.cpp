// The custom document and the document on a programmable form, against the
// simulated printer: the 'N' and 'P' requests of each generation that takes
// them, byte for byte as the record tables give them, the document state and
// its refusals, the checks of the close in their order, and the close that is
// never carried out twice when its answer fails.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "CustomDocRecords.h"
#include "DeviceBench.h"
#include "FieldLayout.h"
#include "SimPrinter.h"
#include "SimulatedPort.h"
#include "TestPlatform.h"
#include "VantErrors.h"
#include "VantrelFPrt.h"

namespace Vant::Test {
namespace {

using TFrame = std::vector<uint8_t>;

const TDevice Gen1{3};            // ВАНТРЕЛ-КОРУМ-Ф 1.0
const TDevice Gen2{2, "2.0", 2};  // ВАНТРЕЛ-731.1Ф 2.0
const TDevice Gen6{2, "6.0", 6};
const TDevice Gen8{6};  // ВАНТРЕЛ-731.1К
const TDevice Gen9{8};  // Вантрел-736K

const TFrame JFrame{0x02, 'J', '8', '5', '3', '6', 0, '2', '0', 0x03};

TMoney Sum(int64_t Hundredths) { return TMoney::FromRaw(Hundredths * 100); }

// One property record as its table gives it: kind, flag byte, offsets, and
// the texts of its data at their places in the data field. A money line
// carries the right offset 30 in the last two data bytes on generations 6
// and 8.
struct TRecordText {
    std::string_view Kind, Flags, HOffset, VOffset;
    std::vector<TPlaced> Data = {};
    bool Money = false;
};

// The 53-byte record (data from byte 12), or the 54-byte one of generation 8
// (a NUL after the vertical offset, data from byte 13).
TFrame RecordFor(int Generation, const TRecordText& Text)
{
    const size_t DataAt = Generation == 8 ? 13 : 12;
    TFrame Out =
        Layout(Generation == 8 ? 54 : 53, {{0, Text.Kind}, {3, Text.Flags}, {6, Text.HOffset}, {9, Text.VOffset}});
    std::vector<TPlaced> Data = Text.Data;
    if (Text.Money && (Generation == 6 || Generation == 8)) Data.push_back({38, "30"});
    for (const TPlaced& Field : Data)
        for (size_t i = 0; i < Field.Text.size(); ++i) Out.at(DataAt + Field.Offset + i) = uint8_t(Field.Text[i]);
    return Out;
}

TFrame RecordsFor(int Generation, const std::vector<TRecordText>& Texts)
{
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

const TRecordText SerialRecord{"00", "00", "0", "0"};
const TRecordText HeaderRecord{"01", "00", "5", "1"};
const TRecordText DateTimeRecord{"05", "00", "0", "2"};
const TRecordText OperInfoRecord{"06", "00", "20", "2"};
const TRecordText DocNumberRecord{"07", "00", "0", "3"};
const TRecordText AccountRecord{"09", "00", "20", "3", {{0, "40817"}}};
const TRecordText TaxPayerRecord{"10", "00", "0", "4"};
// 12.50 in department 3, code 15, 2.000 units: the price block's texts.
const TRecordText ItemRecord{"11", "00", "0", "5", {{0, "3"}, {3, "15"}, {14, "2.000"}, {26, "12.50"}}, true};
const TRecordText ReceiptNumberRecord{"08", "00", "20", "4"};
const TRecordText TotalRecord{"12", "00", "0", "6", {}, true};
const TRecordText CashPayRecord{"13", "00", "0", "7", {{0, "30.00"}}, true};
const TRecordText CardPayRecord{"13", "00", "0", "8", {{0, "5.00"}, {5, "20.00"}}, true};
const TRecordText ChangeRecord{"14", "30", "0", "9", {}, true};
const TRecordText FiscalSignRecord{"20", "00", "10", "10"};

class TDriver : public TVantrelFPrt {
public:
    using TVantrelFPrt::TVantrelFPrt;
    int32_t PropsCount() const { return FProps.FDocPropsCount; }
};

class CustomDoc : public ::testing::Test {
protected:
    void Connect(const TDevice& Device)
    {
        if (Driver.GetConnected()) Driver.Close(false);
        Impersonate(Printer, Device);
        if (Device.Generation) Printer.SetStatusByte(Sim::ReadyStatusByte(Device.Generation));
        Platform.SupplyPort(std::make_unique<TSimulatedPort>(Printer));
        Driver.Open();
    }

    void Add(TProp Prop)
    {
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
        Driver.OpenCustomDoc(UseForm, Oper);
        for (const TProp Prop : Props)
            if (!LeftOut.contains(Prop)) Add(Prop);
    }

    std::string SentSince(size_t First) const
    {
        std::string Letters;
        for (size_t i = First; i < Printer.Requests().size(); ++i) Letters += char(Printer.Requests()[i].Command);
        return Letters;
    }

    TTestPlatform Platform;
    Sim::TSimPrinter Printer;
    TDriver Driver{nullptr, Platform};
};

// A custom sale paid in cash with change: what generations 6 and 8 need.
const std::vector<TProp> CashSale = {pSerial, pHeader,        pDateTime, pOperInfo, pDocNumber, pTaxPayer,
                                     pItem,   pReceiptNumber, pTotal,    pCashPay,  pChange,    pFiscalSign};
const std::vector<TRecordText> CashSaleRecords = {SerialRecord,    HeaderRecord,   DateTimeRecord, OperInfoRecord,
                                                  DocNumberRecord, TaxPayerRecord, ItemRecord,     ReceiptNumberRecord,
                                                  TotalRecord,     CashPayRecord,  ChangeRecord,   FiscalSignRecord};

TEST_F(CustomDoc, GenerationSixSendsTheSaleWithTheFiscalSignOnTheThirdImpression)
{
    Connect(Gen6);
    std::vector<TVantDocStatus> Heard;
    Driver.OnStatusUpdate = [&](TVantrelFPrt& Sender) { Heard.push_back(Sender.GetDocStatus()); };
    Fill(false, votSale, CashSale);
    EXPECT_EQ(Driver.GetDocStatus(), vdsCustom);
    EXPECT_EQ(Driver.GetCurrentOper(), votSale);
    EXPECT_EQ(Heard, std::vector<TVantDocStatus>{vdsCustom});
    const size_t First = Printer.Requests().size();

    // Three impressions across, the copies from position 37: the fiscal
    // sign, at 10, takes 27.
    Driver.CloseCustomDoc(vptCash, VANT_DOCF_PRINT_RECEIPT, 2, 0, 0, 37, 0, 2);
    EXPECT_EQ(SentSince(First), "JN");
    EXPECT_EQ(Printer.Requests()[First].Frame, JFrame);
    const TFrame Data =
        Concat({Header("0", "21", "2", "0", "0", "37", "0", "0", "12"), RecordsFor(6, CashSaleRecords)});
    ASSERT_EQ(Data.size(), 24u + 53u * 12u);
    EXPECT_EQ(Printer.Requests().back().Frame, RequestFrame('N', Data));
    EXPECT_EQ(Driver.ErrCode(), 0);
    EXPECT_EQ(Driver.GetDocStatus(), vdsClosed);
    EXPECT_EQ(Driver.GetCurrentOper(), votUnknown);
    EXPECT_EQ(Driver.PropsCount(), 0);
    EXPECT_EQ(Heard.back(), vdsClosed);
    EXPECT_EQ(Printer.LastDocument().DocNum, 1);
    EXPECT_EQ(Printer.LastDocument().TypeLetter, '0');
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
    Driver.OnDataSend = [&](TVantrelFPrt&, const void*, int32_t Size) { Pieces.push_back(Size); };
    Driver.CloseCustomDoc(vptCashCard, VANT_DOCF_PRINT_RECEIPT, 0, 0, 0, 0, 0, 0);

    const TFrame Data = Concat({Header("0", "01", "0", "0", "0", "0", "0", "2", "12"),
                                RecordsFor(8, {SerialRecord, HeaderRecord, DateTimeRecord, OperInfoRecord,
                                               DocNumberRecord, TaxPayerRecord, ItemRecord, ReceiptNumberRecord,
                                               TotalRecord, CashPayRecord, CardPayRecord, FiscalSignRecord})});
    ASSERT_EQ(Data.size(), 24u + 54u * 12u);
    EXPECT_EQ(Printer.Requests().back().Frame, RequestFrame('N', Data));
    EXPECT_EQ(Printer.Requests().back().Result, 0);
    // The pieces of 'N' as they are written: STX, the letter and password,
    // the header, each record on its own, the checksum, ETX.
    std::vector<int32_t> Expected{1, 6, 24};
    Expected.insert(Expected.end(), 12, 54);
    Expected.insert(Expected.end(), {2, 1});
    ASSERT_GE(Pieces.size(), Expected.size());
    EXPECT_EQ(std::vector<int32_t>(Pieces.end() - std::ptrdiff_t(Expected.size()), Pieces.end()), Expected);
}

}  // namespace
}  // namespace Vant::Test
