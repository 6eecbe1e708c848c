// The day opening and the X and Z reports against the simulated printer:
// each generation's request bytes, the values read back, the refusals, and
// the check against the device's last document when an answer fails.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ConnectedDriver.h"
#include "FieldLayout.h"
#include "SimPrinter.h"
#include "TestPlatform.h"
#include "VantErrors.h"
#include "VantrelFPrt.h"

namespace Vant::Test {
namespace {

TMoney Money(int64_t Hundredths) { return TMoney::FromRaw(Hundredths * 100); }

// A device as the simulated printer presents it: a row of the identification
// table, with another firmware text and generation where the row needs one.
const TDevice Gen1{3};            // ВАНТРЕЛ-КОРУМ-Ф 1.0
const TDevice Gen2{2, "2.0", 2};  // ВАНТРЕЛ-731.1Ф 2.0
const TDevice Gen6{2, "6.0", 6};
const TDevice Gen8{6};           // ВАНТРЕЛ-731.1К
const TDevice Gen3{2};           // ВАНТРЕЛ-731.1Ф VQT B3.01
const TDevice Gen7QuickInfo{4};  // Вантрел QT-K B3.03
const TDevice Gen7{15};          // KORDA-TK: no sub-version, no quick info
const TDevice Gen9{8};           // Вантрел-736K
const TDevice KordaFKZ{16};      // prints its control tape
const TDevice Belarusian8{12, "1.0 BY B8.00", 3};
const TDevice Belarusian7{12, "1.0 BY B7.99", 3};

// The driver exposes the counter cache to the tests through this.
class TDriver : public TVantrelFPrt {
public:
    using TVantrelFPrt::TVantrelFPrt;
    bool CountersPresent() const { return FResults.FCountersPresent; }
    void FillCounters() { FResults.FCountersPresent = true; }
};

// One connected driver and its printer, with the day open and one document
// registered before the test's own.
// The day open, and a sale of 1.00 the device's last document.
struct TConnected : TConnectedDriver<TDriver> {
    explicit TConnected(const TDevice& Device)
        : TConnectedDriver(Device, [](Sim::TSimPrinter& Printer) {
              Printer.SetDayOpen(true);
              Printer.Register('0', "1.00");
          })
    {
    }
};

struct TRequestCase {
    const char* What;
    TDevice Device;
    std::function<void(TVantrelFPrt&)> Call;
    std::string Sent;  // the commands, the last one the request checked
    std::vector<uint8_t> Data;
};

void ExpectRequests(const std::vector<TRequestCase>& Cases, bool DayOpen = true)
{
    for (const TRequestCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        TConnected Connected(Case.Device);
        Connected.Printer.SetDayOpen(DayOpen);
        Case.Call(Connected.Driver);
        EXPECT_EQ(Connected.Driver.ErrCode(), 0);
        EXPECT_EQ(Connected.Sent(), Case.Sent);
        EXPECT_EQ(Connected.LastFrame(), RequestFrame(Case.Sent.back(), Case.Data));
    }
}

TEST(Reports, OlderGenerationsSendOneFlagDigit)
{
    // The request of '5': the flag digit and its NUL.
    ExpectRequests({
        {"X on generation 2", Gen2, [](TVantrelFPrt& D) { D.XReport(0); }, "5", Layout(2, {{0, "0"}})},
        {"short Z on generation 6", Gen6, [](TVantrelFPrt& D) { D.ZReport(VANT_REPF_NO_ZEROES); }, "5",
         Layout(2, {{0, "6"}})},
        {"generation 1 has no short report", Gen1, [](TVantrelFPrt& D) { D.ZReport(VANT_REPF_NO_ZEROES); }, "5",
         Layout(2, {{0, "2"}})},
        {"generation 2 neither", Gen2, [](TVantrelFPrt& D) { D.XReport(7); }, "5", Layout(2, {{0, "0"}})},
        // Generation 8 reads its last document first; the accumulations are not its own.
        {"every flag on generation 8", Gen8, [](TVantrelFPrt& D) { D.XReport(7); }, "J5", Layout(2, {{0, "4"}})},
    });
}

TEST(Reports, TheV03GroupSendsTypeFlagsAndNumber)
{
    // The request of '_': the report type at 0, two flag digits at 2, the number at 5.
    ExpectRequests({
        {"Z on generation 3", Gen3, [](TVantrelFPrt& D) { D.ZReport(0); }, "_", Layout(8, {{0, "0"}, {2, "00"}})},
        {"X with every flag on generation 9", Gen9, [](TVantrelFPrt& D) { D.XReport(7); }, "J_",
         Layout(8, {{0, "1"}, {2, "07"}})},
        {"quick info asks for the last document", Gen7QuickInfo, [](TVantrelFPrt& D) { D.XReport(7); }, "J_",
         Layout(8, {{0, "1"}, {2, "17"}})},
        {"generation 7 without quick info", Gen7, [](TVantrelFPrt& D) { D.ZReport(1); }, "J_",
         Layout(8, {{0, "0"}, {2, "04"}})},
        {"by department 5", Gen9, [](TVantrelFPrt& D) { D.XReportByDep(5, 0); }, "J_",
         Layout(8, {{0, "3"}, {2, "08"}, {5, "5"}})},
        {"every department", Gen9, [](TVantrelFPrt& D) { D.XReportByDep(-1, 0); }, "J_",
         Layout(8, {{0, "3"}, {2, "00"}})},
        {"by operator 42, short; accumulations dropped", Gen9, [](TVantrelFPrt& D) { D.XReportByOper(42, 7); }, "J_",
         Layout(8, {{0, "2"}, {2, "0C"}, {5, "42"}})},
        {"every operator", Gen3, [](TVantrelFPrt& D) { D.XReportByOper(-7, 0); }, "_",
         Layout(8, {{0, "2"}, {2, "00"}})},
        {"control tape, flags unused", KordaFKZ, [](TVantrelFPrt& D) { D.PrintEKL(7); }, "_",
         Layout(8, {{0, "4"}, {2, "00"}})},
        {"reprint", Gen7QuickInfo, [](TVantrelFPrt& D) { D.ReprintDocument(); }, "b", {}},
    });
}

TEST(Reports, TheAnswerGivesSerialNumberTotalsAndReportNumber)
{
    struct TCase {
        const char* What;
        TDevice Device;
        TMoney Buying;  // what the driver reads as the buying total
    };
    const TCase Cases[] = {
        {"46 bytes on generation 8", Gen8, Money(340)},
        {"46 bytes on generation 6", Gen6, Money(340)},
        {"30 bytes on generation 2", Gen2, Money(0)},
        {"30 bytes of '_' on generation 9", Gen9, Money(0)},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        TConnected Connected(Case.Device);
        Connected.Printer.SetSerialNumber("7654321");
        Connected.Printer.LastDocument().ReportNum = 41;
        Connected.Printer.DayTotals() = {"12.50", "3.40"};
        EXPECT_EQ(Connected.Driver.ZReport(0), 42);
        EXPECT_EQ(Connected.Driver.SerialNumber(), u"7654321");
        EXPECT_EQ(Connected.Driver.SaleSum(), Money(1250));
        EXPECT_EQ(Connected.Driver.BuyingSum(), Case.Buying);
        EXPECT_EQ(Connected.Driver.CheckEcrStatus(VANT_SBIT_DAY_OPENED), -1);  // the Z report closed the day
    }
}

TEST(Reports, AQuickInfoReportFillsTheLastDocumentAndKeepsTheSums)
{
    TConnected Connected(Gen7QuickInfo);
    Connected.Printer.SetSerialNumber("7654321");  // what a report record would carry
    Connected.Printer.LastDocument().ReportNum = 8;
    Connected.Printer.DayTotals() = {"25.10", "0.00"};
    EXPECT_EQ(Connected.Driver.XReport(0), 9);
    EXPECT_EQ(Connected.Driver.ZReport(0), 10);
    EXPECT_EQ(Connected.Driver.LastRepNumber(), 10);
    EXPECT_EQ(Connected.Driver.LastDocType(), votZReport);
    EXPECT_EQ(Connected.Driver.LastDocNumber(), 3);  // the sale, the X report, this one
    EXPECT_EQ(Connected.Driver.LastDocSum(), Money(2510));
    EXPECT_EQ(Connected.Driver.SaleSum(), Money(0));
    EXPECT_EQ(Connected.Driver.SerialNumber(), u"0012345");  // the identification's, not taken from the record
}

TEST(Reports, CloseClearsTheSumsAndKeepsTheSerialNumber)
{
    TConnected Connected(Gen8);
    Connected.Printer.SetSerialNumber("7654321");
    Connected.Printer.DayTotals() = {"12.50", "3.40"};
    Connected.Driver.XReport(0);
    ASSERT_EQ(Connected.Driver.BuyingSum(), Money(340));
    Connected.Driver.Close(false);
    EXPECT_EQ(Connected.Driver.SaleSum(), Money(0));
    EXPECT_EQ(Connected.Driver.BuyingSum(), Money(0));
    EXPECT_EQ(Connected.Driver.SerialNumber(), u"7654321");
}

TEST(Reports, AMalformedAnswerIsABadResponse)
{
    // A sales total that is no number, in a sound frame; generation 6 has
    // no last document to decide by.
    TConnected Connected(Gen6);
    Connected.Printer.SetSerialNumber("0000001");
    Connected.Printer.DayTotals() = {"1x", "0"};
    EXPECT_THROW(Connected.Driver.XReport(0), EVantBadResponse);
    EXPECT_EQ(Connected.Driver.ErrCodeEx(), VANT_BRE_INVALID_NUMBER);
    EXPECT_EQ(Connected.Driver.SerialNumber(), u"0012345");  // nothing of the answer is taken
}

TEST(Reports, RefusalsSendNothing)
{
    struct TCase {
        const char* What;
        TDevice Device;
        std::function<void(TVantrelFPrt&)> Call;
        int32_t Code, CodeEx;
        std::u16string Detail;
    };
    const TCase Cases[] = {
        {"by department on generation 8, before the number", Gen8, [](TVantrelFPrt& D) { D.XReportByDep(100, 0); }, 6,
         0, u"печать X-отчета по отделам"},
        {"by operator on generation 6, before the number", Gen6, [](TVantrelFPrt& D) { D.XReportByOper(100, 0); }, 6, 0,
         u"печать X-отчета по кассирам"},
        {"department 100", Gen9, [](TVantrelFPrt& D) { D.XReportByDep(100, 0); }, 14, 22, u"неверный номер отдела"},
        {"operator 100", Gen9, [](TVantrelFPrt& D) { D.XReportByOper(100, 0); }, 14, 6, u"неверный номер оператора"},
        {"control tape elsewhere", Gen9, [](TVantrelFPrt& D) { D.PrintEKL(0); }, 6, 0, u"работа с ЭКЛ"},
        {"reprint elsewhere", Gen9, [](TVantrelFPrt& D) { D.ReprintDocument(); }, 6, 0, u"повторная печать документа"},
        {"day opening of the Belarusian 8.00, before the operator", Belarusian8,
         [](TVantrelFPrt& D) { D.OpenDay(100, u"", false, vprBS); }, 6, 0,
         u"регистрация кассиров и явное открытие кассовой смены"},
        {"operator before protocol", Gen6, [](TVantrelFPrt& D) { D.OpenDay(100, u"", false, vprUnknown); }, 14, 6,
         u"неверный номер оператора"},
        {"operator 100", Gen6, [](TVantrelFPrt& D) { D.OpenDay(100, u"", false, vprBS); }, 14, 6,
         u"неверный номер оператора"},
        {"operator -1", Gen9, [](TVantrelFPrt& D) { D.OpenDay(-1, u"", false, vprBS); }, 14, 6,
         u"неверный номер оператора"},
        {"unknown protocol", Gen6, [](TVantrelFPrt& D) { D.OpenDay(1, u"", false, vprUnknown); }, 14, 5,
         u"неверный тип протокола"},
        {"protocol 257 is not 1", Gen1, [](TVantrelFPrt& D) { D.OpenDay(1, u"", false, 257); }, 14, 5,
         u"неверный тип протокола"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        TConnected Connected(Case.Device);
        EXPECT_ANY_THROW(Case.Call(Connected.Driver));
        EXPECT_EQ(Connected.Driver.ErrCode(), Case.Code);
        EXPECT_EQ(Connected.Driver.ErrCodeEx(), Case.CodeEx);
        const TText& Message = Connected.Driver.ErrMessage();
        EXPECT_TRUE(Message.ends_with(u":\r\n" + Case.Detail)) << TextToUtf8(Message);
        EXPECT_EQ(Connected.Sent(), "");
    }

    TTestPlatform Platform;
    TVantrelFPrt Closed{nullptr, Platform};
    EXPECT_THROW(Closed.ZReport(0), EVantConnClosed);
    EXPECT_THROW(Closed.OpenDay(1, u"", false, vprBS), EVantConnClosed);
}

TEST(DayOpening, RecordsOnEveryLayout)
{
    const std::string Ivanova = "\x88\xA2\xA0\xAD\xAE\xA2\xA0";  // Иванова in the general code page
    const std::string Long(45, 'N');
    ExpectRequests(
        {
            {"full journal, XON/XOFF on generation 6", Gen6,
             [](TVantrelFPrt& D) { D.OpenDay(5, u"Иванова", true, vprXOnXoff); }, "1",
             Layout(46, {{0, "5"}, {3, Ivanova}, {44, "6"}})},
            {"generation 1 knows no XON/XOFF", Gen1,
             [](TVantrelFPrt& D) { D.OpenDay(5, u"Иванова", true, vprXOnXoff); }, "1",
             Layout(46, {{0, "5"}, {3, Ivanova}, {44, "2"}})},
            {"operator 0, BS, on generation 2", Gen2, [](TVantrelFPrt& D) { D.OpenDay(0, u"", false, vprBS); }, "1",
             Layout(46, {{0, "0"}, {44, "0"}})},
            {"generation 8 takes any protocol and sends none", Gen8,
             [](TVantrelFPrt& D) { D.OpenDay(99, u"Иванова", true, vprUnknown); }, "1",
             Layout(46, {{0, "99"}, {3, Ivanova}})},
            {"the V03 group: operator and 40 bytes of name", Gen9,
             [&](TVantrelFPrt& D) { D.OpenDay(12, Utf8ToText(Long), false, 99); }, "1",
             Layout(44, {{0, "12"}, {3, std::string(40, 'N')}})},
            {"the Belarusian 7.99 still opens its day", Belarusian7,
             [](TVantrelFPrt& D) { D.OpenDay(3, u"Petrov", false, vprBS); }, "1",
             Layout(44, {{0, "3"}, {3, "Petrov"}})},
        },
        false);
}

TEST(DayOpening, TheDayOpensAndTheZReportClosesIt)
{
    TConnected Connected(Gen8);
    Connected.Printer.SetDayOpen(false);
    Connected.Driver.OpenDay(1, u"", false, vprBS);
    EXPECT_EQ(Connected.Driver.CheckEcrStatus(VANT_SBIT_DAY_OPENED), 1);
    EXPECT_EQ(Connected.Printer.LastDocument().TypeLetter, '6');

    // The device refuses a second opening, and a Z report of a closed day.
    EXPECT_THROW(Connected.Driver.OpenDay(1, u"", false, vprBS), EVantEcrError);
    EXPECT_EQ(Connected.Driver.ErrCodeEx(), VANT_ERR_ECR_OPENED_SESSION);
    Connected.Driver.ZReport(0);
    EXPECT_EQ(Connected.Driver.CheckEcrStatus(VANT_SBIT_DAY_OPENED), -1);
    EXPECT_THROW(Connected.Driver.ZReport(0), EVantEcrError);
    EXPECT_EQ(Connected.Driver.ErrCodeEx(), VANT_ERR_ECR_CLOSED_SESSION);
}

TEST(Reports, ReportsAndTheOlderDayOpeningMarkTheCountersStale)
{
    struct TCase {
        const char* What;
        TDevice Device;
        bool DayOpen;
        std::function<void(TVantrelFPrt&)> Call;
        bool Stale;
    };
    const TCase Cases[] = {
        {"X report", Gen2, true, [](TVantrelFPrt& D) { D.XReport(0); }, true},
        {"V03 report", Gen9, true, [](TVantrelFPrt& D) { D.XReportByDep(1, 0); }, true},
        {"report the device refuses", Gen6, false, [](TVantrelFPrt& D) { D.ZReport(0); }, true},
        {"older day opening", Gen6, false, [](TVantrelFPrt& D) { D.OpenDay(1, u"", false, vprBS); }, true},
        {"V03 day opening", Gen9, false, [](TVantrelFPrt& D) { D.OpenDay(1, u"", false, vprBS); }, false},
        {"reprint", Gen7QuickInfo, true, [](TVantrelFPrt& D) { D.ReprintDocument(); }, false},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        TConnected Connected(Case.Device);
        Connected.Printer.SetDayOpen(Case.DayOpen);
        Connected.Driver.FillCounters();
        try {
            Case.Call(Connected.Driver);
        } catch (const EVantEcrError&) {
        }
        EXPECT_EQ(Connected.Driver.CountersPresent(), !Case.Stale);
    }
}

// The recovery: device error 10 and a last document that does or does not
// show the report.
TEST(Reports, AnInterruptedReportIsDecidedByTheLastDocument)
{
    {
        SCOPED_TRACE("generation 8, the report was registered");
        TConnected Connected(Gen8);
        Connected.Printer.LastDocument().ReportNum = 6;
        Connected.Printer.DayTotals() = {"40.00", "2.50"};
        Connected.Printer.Plan({}, 1);  // the 'J' before
        Connected.Printer.Plan({.Result = 10, .CarriedOut = true});
        EXPECT_EQ(Connected.Driver.ZReport(0), 7);
        EXPECT_EQ(Connected.Driver.ErrCode(), 0);
        EXPECT_EQ(Connected.Sent(), "J5J");
        EXPECT_EQ(Connected.Driver.SaleSum(), Money(4000));
        EXPECT_EQ(Connected.Driver.BuyingSum(), Money(250));
    }
    {
        SCOPED_TRACE("generation 8, nothing registered");
        TConnected Connected(Gen8);
        Connected.Printer.Plan({}, 1);
        Connected.Printer.Plan({.Result = 10});
        EXPECT_THROW(Connected.Driver.ZReport(0), EVantEcrError);
        EXPECT_EQ(Connected.Driver.ErrCodeEx(), 10);
        EXPECT_EQ(Connected.Sent(), "J5J");
    }
    {
        SCOPED_TRACE("generation 6 has no last document to ask");
        TConnected Connected(Gen6);
        Connected.Printer.Plan({.Result = 10, .CarriedOut = true});
        EXPECT_THROW(Connected.Driver.ZReport(0), EVantEcrError);
        EXPECT_EQ(Connected.Sent(), "5");
    }
    {
        SCOPED_TRACE("quick info: the sums come from the last document, its fields stay");
        TConnected Connected(Gen7QuickInfo);
        Connected.Printer.LastDocument().ReportNum = 2;
        Connected.Printer.DayTotals() = {"7.00", "0.00"};
        Connected.Printer.Plan({}, 1);
        Connected.Printer.Plan({.Result = 10, .CarriedOut = true});
        EXPECT_EQ(Connected.Driver.ZReport(0), 3);
        EXPECT_EQ(Connected.Sent(), "J_J");
        EXPECT_EQ(Connected.Driver.SaleSum(), Money(700));
        EXPECT_EQ(Connected.Driver.LastDocType(), votUnknown);
        EXPECT_EQ(Connected.Driver.LastRepNumber(), 0);
    }
}

TEST(Reports, NoDocumentAtAllIsNeverTheNewReport)
{
    // The device had a document before the report, and after the
    // interruption answers that it has none: nothing shows the report.
    TConnected Connected(Gen9);
    Connected.Printer.Plan({}, 1);
    Connected.Printer.Plan({.Result = 10});
    Connected.Driver.OnDataSend = [&](TVantrelFPrt&, const void*, int32_t) {
        if (Connected.Printer.Requests().back().Command == '_') Connected.Printer.LastDocument() = {};
    };
    EXPECT_THROW(Connected.Driver.ZReport(0), EVantEcrError);
    EXPECT_EQ(Connected.Driver.ErrCodeEx(), 10);
    EXPECT_EQ(Connected.Sent(), "J_J");
}

TEST(Reports, AZReportWhoseOutcomeWasLostIsNotPrintedTwice)
{
    TConnected Connected(Gen8);
    Connected.Printer.LastDocument().ReportNum = 4;
    Connected.Printer.DayTotals() = {"15.00", "0.00"};
    // The report's answer and the last document after it are both lost.
    Connected.Printer.Plan({}, 1);
    Connected.Printer.Plan({.Silent = true}, 2);
    EXPECT_THROW(Connected.Driver.ZReport(0), EVantNoResponse);
    EXPECT_EQ(Connected.Sent(), "J5J");

    // The retry finds the report among the device's documents.
    EXPECT_EQ(Connected.Driver.ZReport(0), 5);
    EXPECT_EQ(Connected.Sent(), "J5JJ");
    EXPECT_EQ(Connected.Driver.SaleSum(), Money(1500));
    EXPECT_EQ(Connected.Printer.LastDocument().ReportNum, 5);

    // A lost answer with a readable last document is decided at once.
    Connected.Printer.SetDayOpen(true);
    Connected.Printer.Plan({}, 1);
    Connected.Printer.Plan({.Silent = true});
    EXPECT_EQ(Connected.Driver.ZReport(0), 6);
    EXPECT_EQ(Connected.Sent(), "J5JJJ5J");
}

TEST(Reports, AnUndecidedZReportThatWasNotPrintedIsPrintedOnRetry)
{
    TConnected Connected(Gen9);
    // The report is interrupted before it prints, and the last document
    // cannot be read after it.
    Connected.Printer.Plan({}, 1);
    Connected.Printer.Plan({.Result = 10});
    Connected.Printer.Plan({.Silent = true});
    EXPECT_THROW(Connected.Driver.ZReport(0), EVantNoResponse);
    EXPECT_EQ(Connected.Printer.LastDocument().ReportNum, 0);

    EXPECT_EQ(Connected.Driver.ZReport(0), 1);
    EXPECT_EQ(Connected.Sent(), "J_JJ_");
}

}  // namespace
}  // namespace Vant::Test
