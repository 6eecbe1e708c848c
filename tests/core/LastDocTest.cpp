// The last-document record: its length and layout per device, its type
// letters, its refusals, and the repeat command that returns it on the
// quick-info devices.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ConnectedDriver.h"
#include "DateTime.h"
#include "FieldLayout.h"
#include "LastDocument.h"
#include "SimPrinter.h"
#include "VantErrors.h"
#include "VantrelFPrt.h"

namespace Vant::Test {
namespace {

// The version is fixed at 0x100, so what a test varies is the generation, the model and the
// sub-version. The default model leaves the generation alone to choose the layout.
TEcrDevice DeviceOf(int32_t Generation, TVantEcrModel Model = vemUnknown, int32_t SubVersion = 0)
{
    TEcrDevice Device;
    Device.FGeneration = Generation;
    Device.FEcrModel = Model;
    Device.FEcrVersion = 0x100;
    Device.FEcrSubVersion = SubVersion;
    return Device;
}

// The answer as the device sends it, read into the record and parsed.
TLastDocInfo Parse(const TEcrDevice& Device, const std::vector<uint8_t>& Answer)
{
    TDocInfoAnswer Record(Device);
    // Bytes is a view into Record, not a copy: what is written through it is what Record.Parse()
    // reads, so Record has to outlive it.
    const TBytes Bytes = Record.Bytes();
    // An EXPECT, because ASSERT macros cannot be used in a function that returns a value. The copy
    // below is therefore still reached on a mismatch, and the smaller of the two sizes keeps it
    // inside both buffers.
    EXPECT_EQ(Bytes.size(), Answer.size());
    std::copy_n(Answer.begin(), std::min(Answer.size(), Bytes.size()), Bytes.begin());
    return Record.Parse();
}

// Turns a refusal into text that a table can hold, with the detail code from CodeEx. Exceptions of
// other types pass through and fail the test that called it.
std::string FaultOf(const std::function<void()>& Call)
{
    try {
        Call();
    } catch (const EVantBadResponse& E) {
        return "bad answer " + std::to_string(E.CodeEx());
    }
    return "none";
}

// Operator 12, document 345 of 5 March 2024 at 14:35, the given type, sum
// 1234.56, receipt 77, report 8, buying 10.5: as far as Length reaches.
std::vector<uint8_t> Answer(size_t Length, std::string_view Type)
{
    // Each pair is an offset and the text placed there. These offsets suit the common layout; the
    // Moldavian one differs from the date onwards and is built separately.
    auto Full = Layout(70, {{0, "12"},
                            {3, "345"},
                            {9, "05032024"},
                            {18, "1435"},
                            {23, Type},
                            {26, "1234.56"},
                            {42, "77"},
                            {48, "8"},
                            {54, "10.5"}});
    // Cutting the full record gives the shorter ones: 42 bytes end with the sum, 48 add the
    // receipt number, 54 the report number, and 70 the buying sum.
    Full.resize(Length);
    return Full;
}

TEST(LastDocParser, EachDeviceSendsItsOwnLength)
{
    struct TCase {
        const char* What;
        TEcrDevice Device;
        size_t Length;
    };
    // The generation does not settle the length by itself. Generation 3 gives 48, 49 or 54 bytes
    // depending on the model, and for the Moldavian model on the sub-version too: 3.00 gives 49,
    // while 2.99, packed as 0x263, gives 48.
    const TCase Cases[] = {
        {"generation 1", DeviceOf(1, vemKorumF), 42},
        {"generation 2", DeviceOf(2, vem731_1F), 42},
        {"generation 3", DeviceOf(3, vem731_1F, 0x301), 48},
        {"generation 6", DeviceOf(6, vemKorumF), 48},
        {"generation 7", DeviceOf(7, vemQTK, 0x303), 54},
        {"generation 8", DeviceOf(8, vem731_1K), 70},
        {"generation 9", DeviceOf(9, vem736K), 54},
        {"KORDA-ФKZ, generation 3", DeviceOf(3, vemKordaFKZ), 54},
        {"QT-F, generation 3", DeviceOf(3, vemQTFAZ, 0x100), 54},
        {"Moldavian 731.1F, sub-version 3.00", DeviceOf(3, vem731_1FMD, 0x300), 49},
        {"Moldavian 731.1F, sub-version 2.99", DeviceOf(3, vem731_1FMD, 0x263), 48},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        EXPECT_EQ(TDocInfoAnswer(Case.Device).Bytes().size(), Case.Length);
    }
}

TEST(LastDocParser, ReadsEveryFieldTheDeviceSends)
{
    // Generation 8 is used because its 70 bytes reach the buying sum.
    const TLastDocInfo Full = Parse(DeviceOf(8), Answer(70, "00"));
    EXPECT_EQ(Full.FLastDocOper, 12);
    EXPECT_EQ(Full.FLastDocNumber, 345);
    EXPECT_EQ(Full.FLastDocDateTime, DateOf(2024, 3, 5) + TimeOf(14, 35));
    EXPECT_EQ(Full.FLastDocType, votSale);
    // Raw money counts ten-thousandths: 1234.56 is 12345600, and 10.5 is 105000.
    EXPECT_EQ(Full.FLastDocSum, TMoney::FromRaw(12345600));
    EXPECT_EQ(Full.FLastRecNumber, 77);
    EXPECT_EQ(Full.FLastRepNumber, 8);
    EXPECT_EQ(Full.FLastBuyingSum, TMoney::FromRaw(105000));

    // Generation 2 stops after the sum: the rest reads as 0.
    const TLastDocInfo Short = Parse(DeviceOf(2), Answer(42, "05"));
    EXPECT_EQ(Short.FLastDocType, votZReport);
    EXPECT_EQ(Short.FLastDocNumber, 345);
    EXPECT_EQ(Short.FLastDocSum, TMoney::FromRaw(12345600));
    EXPECT_EQ(Short.FLastRecNumber, 0);
    EXPECT_EQ(Short.FLastRepNumber, 0);
    EXPECT_EQ(Short.FLastBuyingSum, TMoney{});

    // The Moldavian layout: six digits of document number, no report number, no
    // buying sum.
    const TEcrDevice MD3 = DeviceOf(3, vem731_1FMD, 0x300);
    // The sixth digit of the document number pushes each later field one byte along: the date from
    // 9 to 10, the type from 23 to 24, the receipt number from 42 to 43.
    const TLastDocInfo Moldavian = Parse(
        MD3, Layout(49, {{0, "3"}, {3, "123456"}, {10, "31122023"}, {19, "2359"}, {24, "0D"}, {27, "7"}, {43, "9"}}));
    EXPECT_EQ(Moldavian.FLastDocOper, 3);
    EXPECT_EQ(Moldavian.FLastDocNumber, 123456);
    EXPECT_EQ(Moldavian.FLastDocDateTime, DateOf(2023, 12, 31) + TimeOf(23, 59));
    EXPECT_EQ(Moldavian.FLastDocType, votRefundMixed);
    EXPECT_EQ(Moldavian.FLastDocSum, TMoney::FromRaw(70000));
    EXPECT_EQ(Moldavian.FLastRecNumber, 9);
    EXPECT_EQ(Moldavian.FLastRepNumber, 0);
}

TEST(LastDocParser, NoDocumentReadsAsZero)
{
    // Type FF means there is no document and is accepted without a fault, although the other
    // fields hold valid text. Another unknown value, such as F0, is refused.
    const TLastDocInfo None = Parse(DeviceOf(8), Answer(70, "FF"));
    EXPECT_EQ(None.FLastDocType, votUnknown);
    EXPECT_EQ(None.FLastDocNumber, 0);
    EXPECT_EQ(None.FLastDocOper, 0);
    EXPECT_EQ(None.FLastDocDateTime, 0);
    EXPECT_EQ(None.FLastDocSum, TMoney{});
    EXPECT_EQ(None.FLastBuyingSum, TMoney{});
    // The answer still carries receipt 77 and report 8: neither is taken.
    EXPECT_EQ(None.FLastRecNumber, 0);
    EXPECT_EQ(None.FLastRepNumber, 0);
}

TEST(LastDocParser, TypeLettersAndTheirRefusals)
{
    const TEcrDevice Gen8 = DeviceOf(8), Gen9 = DeviceOf(9), MD3 = DeviceOf(3, vem731_1FMD, 0x300);
    struct TCase {
        TEcrDevice Device;
        std::string_view Type;
        std::string Expected;  // the type's value, or the fault
    };
    // Two faults are told apart: 0G is not hex and gives 2, while 0B is valid hex without a type
    // and gives 8. Both digits count, so 1A is not taken for 0A. The meaning also depends on the
    // device: 0D is 7 on generation 8 but 13 on generation 9, and the Moldavian device refuses 0E,
    // which generation 8 accepts.
    const TCase Cases[] = {
        {Gen8, "00", "1"},
        {Gen8, "01", "2"},
        {Gen8, "02", "5"},
        {Gen8, "03", "6"},
        {Gen8, "04", "11"},
        {Gen8, "05", "12"},
        {Gen8, "06", "10"},
        {Gen8, "0A", "4"},
        {Gen8, "0a", "4"},
        {Gen8, "0C", "3"},
        {Gen8, "0D", "7"},
        {Gen9, "0D", "13"},
        {Gen8, "0E", "8"},
        {Gen9, "0F", "9"},
        {MD3, "0D", "13"},
        {MD3, "0E", "bad answer 8"},
        {MD3, "0F", "bad answer 8"},
        {Gen8, "0B", "bad answer 8"},
        {Gen8, "1A", "bad answer 8"},
        {Gen8, "07", "bad answer 8"},
        {Gen8, "0G", "bad answer 2"},
        {Gen8, "F0", "bad answer 8"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(std::string(Case.Type) + " on generation " + std::to_string(Case.Device.FGeneration));
        TDocInfoAnswer Record(Case.Device);
        // The Moldavian record has its type at 24, where Answer would not put it. The remaining
        // fields get valid values, so that a fault can come from the type alone.
        const auto Bytes = Case.Device.FEcrModel == vem731_1FMD
                               ? Layout(49, {{0, "1"}, {3, "1"}, {10, "01012024"}, {19, "0000"}, {24, Case.Type}})
                               : Answer(Record.Bytes().size(), Case.Type);
        std::string Got;
        const std::string Fault = FaultOf([&] { Got = std::to_string(int(Parse(Case.Device, Bytes).FLastDocType)); });
        // Got stays empty when Parse throws, so the fault text is compared in its place.
        EXPECT_EQ(Fault == "none" ? Got : Fault, Case.Expected);
    }
}

// What the recovery compares the last document with: the type of the
// letter the operation went with.
TEST(LastDocParser, AnOperationReadsBackAsTheTypeOfItsLetter)
{
    struct TCase {
        int32_t Generation;
        TVantOperType Oper;
        TVantOperType ReadBack;
    };
    // On generation 3 a buying comes back as votRefundMixed, so comparing the record with the
    // operation that was sent would miss a match; the expected type has to go through ReadBackType
    // first.
    const TCase Cases[] = {
        {3, votBuying, votRefundMixed},  // both go as 'D' there
        {3, votRefundMixed, votRefundMixed}, {3, votBuyingRefund, votBuyingRefund},     {8, votBuying, votBuying},
        {6, votBuyingVoid, votBuyingVoid},   {9, votRefundCashless, votRefundCashless}, {2, votSale, votSale},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE("operation " + std::to_string(int(Case.Oper)) + " on generation " +
                     std::to_string(Case.Generation));
        EXPECT_EQ(ReadBackType(DeviceOf(Case.Generation), Case.Oper), Case.ReadBack);
    }
}

TEST(LastDocParser, MalformedFieldsAreRefused)
{
    struct TCase {
        const char* What;
        int32_t Generation;
        TPlaced Damage;
        std::string Fault;
    };
    // Each damage overwrites part of a valid answer and leaves the rest alone, so the code shows
    // which check refused it. Offset 47 lies between the receipt number at 42 and the report
    // number at 48. The text 1x turns the buying sum 10.5 into 1x.5.
    const TCase Cases[] = {
        {"a byte on the separator at 47", 7, {47, "1"}, "bad answer 5"},
        {"a byte on the last separator", 8, {69, " "}, "bad answer 5"},
        {"a letter in the document number", 8, {3, "34a"}, "bad answer 1"},
        {"day 32", 8, {9, "32032024"}, "bad answer 3"},
        {"minute 60", 8, {18, "1460"}, "bad answer 4"},
        {"a letter in the buying sum", 8, {54, "1x"}, "bad answer 1"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        const TEcrDevice Device = DeviceOf(Case.Generation);
        // The answer is sized for the device, which leaves the damage as the sole reason for a
        // refusal. The copy below has no bounds check, so a damage must end within that size:
        // offset 69 is the last byte of generation 8's 70.
        auto Bytes = Answer(TDocInfoAnswer(Device).Bytes().size(), "00");
        std::copy(Case.Damage.Text.begin(), Case.Damage.Text.end(), Bytes.begin() + ptrdiff_t(Case.Damage.Offset));
        EXPECT_EQ(FaultOf([&] { Parse(Device, Bytes); }), Case.Fault);
    }
}

class LastDocRepeat : public ::testing::Test, protected TConnectedDriver<> {
protected:
    void OpenRow(int Row)
    {
        // The identity is set before connecting, so that the driver meets the chosen device from
        // the start.
        Printer.SetIdentity(Row);
        Connect();
    }
};

TEST_F(LastDocRepeat, RepeatsTheLastOperation)
{
    OpenRow(6);  // generation 8
    Printer.Register('0', "15.00");
    Driver.RepeatOperation();
    // The frame is STX, the command O, 8536 with its NUL, two checksum characters and ETX. The
    // checksum is the low byte of the sum between STX and itself: 4F + 38 + 35 + 33 + 36 + 00 =
    // 125 hex, sent as 25.
    EXPECT_EQ(Printer.Requests().back().Frame, Concat({{0x02, 'O', '8', '5', '3', '6', 0, '2', '5', 0x03}}));
    // The registered sale was document 1; repeating it produced a document of its own.
    EXPECT_EQ(Printer.LastDocument().DocNum, 2);
    EXPECT_EQ(Driver.LastDocNumber(),
              0);  // this device's answer carries no record

    Printer.Plan({.Result = 11});
    EXPECT_THROW(Driver.RepeatOperation(), EVantEcrError);
    // The device's own result number stays readable on the driver after the exception.
    EXPECT_EQ(Driver.ErrCodeEx(), 11);
}

TEST_F(LastDocRepeat, AQuickInfoDeviceReturnsTheDocumentItRegistered)
{
    OpenRow(4);  // Вантрел QT-K, generation 7, sub-version 3.03
    Printer.LastDocument() = {.OperNum = 4,
                              .DocNum = 41,
                              .Date = "01022025",
                              .Time = "0930",
                              .TypeLetter = '1',
                              .Sum = "99.9",
                              .ReceiptNum = 30,
                              .ReportNum = 6,
                              .BuyingSum = "0"};
    Driver.RepeatOperation();
    EXPECT_EQ(Driver.ErrCode(), 0);
    // The repeat is registered as a new document, so the printer's 41 becomes 42 and receipt 30
    // becomes 31, while the report number stays 6.
    EXPECT_EQ(Driver.LastDocNumber(), 42);
    EXPECT_EQ(Driver.LastDocOper(), 4);
    EXPECT_EQ(Driver.LastDocType(), votRefund);
    EXPECT_EQ(Driver.LastDocSum(), TMoney::FromRaw(999000));
    EXPECT_EQ(Driver.LastRecNumber(), 31);
    EXPECT_EQ(Driver.LastRepNumber(), 6);
    EXPECT_EQ(Driver.LastDocDate(), DateOf(2025, 2, 1) + TimeOf(9, 30));
    EXPECT_EQ(Driver.GetLastDocHour(), 9);
    EXPECT_EQ(Driver.GetLastDocMin(), 30);

    // An answer without the record: the repeat succeeds, the fields stay.
    Printer.SetFirmwareVersion("1.0 QTK");
    Driver.RepeatOperation();
    EXPECT_EQ(Driver.ErrCode(), 0);
    // The printer did count another document; the driver still shows 42 because nothing in the
    // answer replaced it.
    EXPECT_EQ(Printer.LastDocument().DocNum, 43);
    EXPECT_EQ(Driver.LastDocNumber(), 42);

    Driver.Close(false);
    // Closing clears the last-document fields, so values from one connection do not show up as
    // those of the next.
    EXPECT_EQ(Driver.LastDocNumber(), 0);
    EXPECT_EQ(Driver.LastDocType(), votUnknown);
    EXPECT_THROW(Driver.RepeatOperation(), EVantConnClosed);
}

}  // namespace
}  // namespace Vant::Test
