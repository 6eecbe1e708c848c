// The device queries against the simulated printer: each generation's
// request bytes, the values read back and stored, the counter block cache,
// the refusals, and what Close resets.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DeviceBench.h"
#include "FieldLayout.h"
#include "SimPrinter.h"
#include "SimulatedPort.h"
#include "TestPlatform.h"
#include "VantErrors.h"
#include "VantrelFPrt.h"

namespace Vant::Test {
namespace {

TMoney Money(int64_t Hundredths) { return TMoney::FromRaw(Hundredths * 100); }

// Days since 30 December 1899.
constexpr TDateTime Jan31Of2025 = 45688;
constexpr TDateTime Dec30Of2024 = 45656;
constexpr TDateTime Jan1Of2024 = 45292;

const TDevice Gen1{3};            // ВАНТРЕЛ-КОРУМ-Ф 1.0
const TDevice Gen2{2, "2.0", 2};  // ВАНТРЕЛ-731.1Ф 2.0
const TDevice Gen6{2, "6.0", 6};
const TDevice Gen8{6};       // ВАНТРЕЛ-731.1К, with EKLZ
const TDevice Gen3{2};       // ВАНТРЕЛ-731.1Ф VQT B3.01: the short resource answer
const TDevice Gen3Long{12};  // Тарлен ПЛВ-Ф
const TDevice Gen9{8};       // Вантрел-736K, with EKLZ

struct TBench {
    explicit TBench(const TDevice& Device)
    {
        Impersonate(Printer, Device);
        Printer.SetDayOpen(true);
        Platform.SupplyPort(std::make_unique<TSimulatedPort>(Printer));
        Driver.Open();
    }

    std::string Sent() const { return SentLetters(Printer); }

    TTestPlatform Platform;
    Sim::TSimPrinter Printer;
    TVantrelFPrt Driver{nullptr, Platform};
};

TEST(Queries, EachSendsItsRequest)
{
    struct TCase {
        const char* What;
        TDevice Device;
        std::function<void(TVantrelFPrt&)> Call;
        char Cmd;
        std::vector<uint8_t> Data;
    };
    const TCase Cases[] = {
        {"tax 3", Gen3, [](TVantrelFPrt& D) { D.QueryTax(3); }, 'M', Layout(2, {{0, "3"}})},
        {"counter 5 on generation 8", Gen8, [](TVantrelFPrt& D) { D.QueryCounter(5, true); }, 'U',
         Layout(4, {{0, "5"}})},
        {"counter 999 on generation 6", Gen6, [](TVantrelFPrt& D) { D.QueryCounter(999, false); }, 'U',
         Layout(4, {{0, "999"}})},
        {"counter 1234 on generation 9", Gen9, [](TVantrelFPrt& D) { D.QueryCounter(1234, false); }, 'U',
         Layout(5, {{0, "1234"}})},
        {"the counter block on generation 2", Gen2, [](TVantrelFPrt& D) { D.QueryCounter(0, false); }, 'L', {}},
        {"resources printed on generation 6", Gen6, [](TVantrelFPrt& D) { D.QueryResourceInfo(true); }, 'D',
         Layout(2, {{0, "1"}})},
        {"resources on generation 1", Gen1, [](TVantrelFPrt& D) { D.QueryResourceInfo(false); }, 'D',
         Layout(2, {{0, "0"}})},
        {"resources on generation 9", Gen9, [](TVantrelFPrt& D) { D.QueryResourceInfo(false); }, 'D', Layout(2, {})},
        {"last document", Gen9, [](TVantrelFPrt& D) { D.QueryLastDocInfo(); }, 'J', {}},
        {"serial number", Gen3, [](TVantrelFPrt& D) { D.QuerySerialNumber(); }, '\\', Layout(4, {{0, "307"}})},
        {"taxpayer number", Gen3, [](TVantrelFPrt& D) { D.QueryTaxPayerNumber(); }, '\\', Layout(4, {{0, "304"}})},
        {"registration number", Gen8, [](TVantrelFPrt& D) { D.QueryRegNumber(); }, '\\', Layout(4, {{0, "305"}})},
        {"header line 2", Gen9, [](TVantrelFPrt& D) { D.QueryHeaderLine(2); }, '\\', Layout(4, {{0, "301"}})},
        {"department 99", Gen9, [](TVantrelFPrt& D) { D.QueryDepartName(99); }, '\\', Layout(4, {{0, "299"}})},
        {"department 0", Gen3, [](TVantrelFPrt& D) { D.QueryDepartName(0); }, '\\', Layout(4, {{0, "200"}})},
        {"title 5 on generation 2", Gen2, [](TVantrelFPrt& D) { D.QueryTitle(5); }, '\\', Layout(4, {{0, "5"}})},
        {"title 42 on generation 6", Gen6, [](TVantrelFPrt& D) { D.QueryTitle(42); }, '\\', Layout(4, {{0, "42"}})},
        {"clock", Gen1, [](TVantrelFPrt& D) { D.QueryEcrDateTime(); }, 'H', {}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        TBench Bench(Case.Device);
        Case.Call(Bench.Driver);
        EXPECT_EQ(Bench.Driver.ErrCode(), 0) << TextToUtf8(Bench.Driver.ErrMessage());
        EXPECT_EQ(Bench.Sent(), std::string(1, Case.Cmd));
        EXPECT_EQ(Bench.Printer.Requests().back().Frame, RequestFrame(Case.Cmd, Case.Data));
    }
}

TEST(Queries, ATaxGivesItsRateNameAndDate)
{
    struct TCase {
        const char* Rate;
        int32_t Hundredths;
    };
    for (const TCase& Case : {TCase{"18.00", 1800}, TCase{"0.50", 50}, TCase{"0.05", 5}}) {
        SCOPED_TRACE(Case.Rate);
        TBench Bench(Gen9);
        Bench.Printer.Tables().Taxes[2] = {Case.Rate, "\x8D\x84\x91", "31012025"};  // НДС
        EXPECT_EQ(Bench.Driver.QueryTax(2), Case.Hundredths);
        EXPECT_EQ(Bench.Driver.TaxName(), u"НДС");
        EXPECT_EQ(Bench.Driver.TaxDate(), Jan31Of2025);
    }
}

TEST(Queries, OneCounterGivesItsCountAndSum)
{
    for (const TDevice& Device : {Gen8, Gen9}) {
        TBench Bench(Device);
        Bench.Printer.Registers().Counters[17] = {99999, "12345.67"};
        EXPECT_EQ(Bench.Driver.QueryCounter(17, false), Money(1234567));
        EXPECT_EQ(Bench.Driver.CounterCount(), 99999);
    }
}

TEST(Queries, ACounterAnswerForAnotherNumberIsRefused)
{
    TBench Bench(Gen8);
    Bench.Printer.Registers().Counters[5] = {3, "1.00"};
    EXPECT_EQ(Bench.Driver.QueryCounter(5, false), Money(100));
    Bench.Printer.Registers().AnswerFor = 6;
    EXPECT_THROW(Bench.Driver.QueryCounter(5, false), EVantBadResponse);
    EXPECT_EQ(Bench.Driver.ErrCodeEx(), VANT_BRE_UNEXPECTED_DATA);
    EXPECT_EQ(Bench.Driver.CounterCount(), 3);  // as the last good answer left it
}

TEST(Queries, TheCounterBlockGivesEachCounterByItsNumber)
{
    TBench Bench(Gen2);
    Sim::TRegisters& Registers = Bench.Printer.Registers();
    Registers.TotalSum = "99000.00";
    Registers.CashSum = "640.10";
    // In the block's order: sale, tare, credit, discount, surcharge, refund,
    // void, cash-in, cash-out, card.
    for (int i = 0; i < 10; ++i) Registers.Block[size_t(i)] = {i + 1, std::to_string(i + 1) + ".0" + std::to_string(i)};
    struct TCase {
        int32_t Index;
        int32_t Count;
        int64_t Hundredths;
    };
    const TCase Cases[] = {{0, 1, 100}, {1, 2, 201}, {2, 3, 302}, {3, 10, 1009}, {4, 4, 403},    {5, 5, 504},
                           {6, 6, 605}, {8, 7, 706}, {9, 8, 807}, {10, 9, 908},  {11, 0, 64010}, {12, 0, 9900000}};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Index);
        EXPECT_EQ(Bench.Driver.QueryCounter(Case.Index, true), Money(Case.Hundredths));
        EXPECT_EQ(Bench.Driver.CounterCount(), Case.Count);
    }
    EXPECT_EQ(Bench.Sent(), "L");  // read once, then taken from the cache
}

TEST(Queries, TheCounterBlockIsCachedUntilADocument)
{
    TBench Bench(Gen2);
    Bench.Driver.QueryCounter(0, true);
    Bench.Driver.QueryCounter(0, true);
    EXPECT_EQ(Bench.Sent(), "L");
    Bench.Driver.QueryCounter(0, false);  // always read again
    EXPECT_EQ(Bench.Sent(), "LL");
    Bench.Driver.XReport(0);
    Bench.Driver.QueryCounter(0, true);
    EXPECT_EQ(Bench.Sent(), "LL5L");
    Bench.Driver.OpenReceipt(votSale);
    Bench.Driver.AddReceiptItem(u"Bread", Money(1250), false, 1, 0, 0, 1000, 3, 0, u"", 0);
    Bench.Driver.CloseReceipt(u"", vptCash, Money(1250), TMoney{}, u"", 1, 0);
    ASSERT_EQ(Bench.Driver.ErrCode(), 0) << TextToUtf8(Bench.Driver.ErrMessage());
    Bench.Driver.QueryCounter(0, true);
    EXPECT_EQ(Bench.Sent(), "LL5LJKL");  // the receipt reads the last document first
    Bench.Driver.Close(false);
    Bench.Platform.SupplyPort(std::make_unique<TSimulatedPort>(Bench.Printer));
    Bench.Driver.Open();
    Bench.Driver.QueryCounter(0, true);
    EXPECT_EQ(Bench.Sent(), "LL5LJKLEL");
}

TEST(Queries, AnUnknownCounterOfTheBlockIsRefusedAfterTheBlockIsRead)
{
    TBench Bench(Gen1);
    Bench.Printer.Registers().CashSum = "5.00";
    EXPECT_THROW(Bench.Driver.QueryCounter(7, true), EVantInvalidArg);
    EXPECT_EQ(Bench.Driver.ErrCodeEx(), VANT_IAE_UNSUPPORTED_COUNTER);
    EXPECT_EQ(Bench.Sent(), "L");
    EXPECT_EQ(Bench.Driver.QueryCounter(11, true), Money(500));
    EXPECT_EQ(Bench.Driver.CounterCount(), 0);
    for (const int32_t Index : {13, -1}) EXPECT_THROW(Bench.Driver.QueryCounter(Index, true), EVantInvalidArg);
    EXPECT_EQ(Bench.Sent(), "L");
}

TEST(Queries, TheResourcesAreReadWithTheShiftOpening)
{
    struct TCase {
        const char* What;
        TDevice Device;
        int32_t EKLZRest;
    };
    const TCase Cases[] = {
        {"generation 9 with EKLZ", Gen9, 12},
        {"generation 8 with EKLZ, printing nothing", Gen8, 12},
        {"generation 3 without", Gen3Long, 0},
        {"the short answer of the 731.1F", Gen3, 0},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        TBench Bench(Case.Device);
        Bench.Printer.FiscalMemory().Rewrites = 2;
        Bench.Printer.FiscalMemory().Reports = 14;
        Bench.Printer.FiscalMemory().Records = 230;
        Bench.Printer.Registers().DaysRemain = "812";
        Bench.Printer.Registers().DayDate = "31012025";
        Bench.Printer.Registers().DayTime = "0845";
        Bench.Driver.QueryResourceInfo(false);
        ASSERT_EQ(Bench.Driver.ErrCode(), 0) << TextToUtf8(Bench.Driver.ErrMessage());
        EXPECT_EQ(Bench.Driver.RewritesRemain(), 7);
        EXPECT_EQ(Bench.Driver.DaysRemain(), 812);
        EXPECT_EQ(Bench.Driver.LastFiscalReport(), 14);
        EXPECT_EQ(Bench.Driver.LastDayClosing(), 230);
        EXPECT_EQ(Bench.Driver.DayDate(), Jan31Of2025 + (8 * 60 + 45) / 1440.0);
        EXPECT_EQ(Bench.Driver.GetDayHour(), 8);
        EXPECT_EQ(Bench.Driver.GetDayMin(), 45);
        EXPECT_EQ(Bench.Driver.EKLZRest(), Case.EKLZRest);
    }
}

TEST(Queries, TheResourcesWaitLongOnlyWhereTheDeviceMayPrint)
{
    // Internal timeout 700 ms, external 9000 ms; status bit 7 set selects
    // XON/XOFF, under which a command that may print waits the external one.
    // The port's read timeout after the query tells which one it took.
    struct TCase {
        const char* What;
        TDevice Device;
        bool PrintInfo;
        uint32_t Timeout;
    };
    const TCase Cases[] = {
        {"generation 6 printing", Gen6, true, 9000}, {"generation 6 silent", Gen6, false, 700},
        {"generation 9", Gen9, false, 9000},         {"generation 8", Gen8, false, 9000},
        {"generation 3", Gen3Long, false, 700},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        TTestPlatform Platform;
        Sim::TSimPrinter Printer;
        Printer.SetIdentity(Case.Device.Row);
        if (Case.Device.Firmware) {
            Sim::TIdentity Identity = Printer.Identity();
            Identity.FirmwareVersion = Case.Device.Firmware;
            Identity.Generation = Case.Device.Generation;
            Printer.SetIdentity(Identity);
        }
        Printer.SetStatusWord(0x0080);
        TVantrelFPrt Driver{nullptr, Platform};
        Driver.SetInternalTimeout(700);
        Driver.SetExternalTimeout(9000);
        auto Port = std::make_unique<TSimulatedPort>(Printer);
        TSimulatedPort& Line = *Port;
        Platform.SupplyPort(std::move(Port));
        Driver.Open();
        Driver.QueryResourceInfo(Case.PrintInfo);
        ASSERT_EQ(Driver.ErrCode(), 0) << TextToUtf8(Driver.ErrMessage());
        EXPECT_EQ(Line.GetTimeouts().ReadTotalConstant, Case.Timeout);
    }
}

TEST(Queries, NoShiftTimeMeansNoShiftDate)
{
    TBench Bench(Gen9);
    Bench.Driver.QueryResourceInfo(false);
    ASSERT_NE(Bench.Driver.DayDate(), 0);
    Bench.Printer.SetDayOpen(false);  // the device sends neither date nor time
    Bench.Driver.QueryResourceInfo(false);
    EXPECT_EQ(Bench.Driver.DayDate(), 0);
    EXPECT_EQ(Bench.Driver.ErrCode(), 0);
}

TEST(Queries, AMalformedResourceAnswerLeavesEveryResultAsItWas)
{
    TBench Bench(Gen9);
    Bench.Printer.Registers().DayDate = "32012025";  // no such day, behind fields that decode
    EXPECT_THROW(Bench.Driver.QueryResourceInfo(false), EVantBadResponse);
    EXPECT_EQ(Bench.Driver.ErrCodeEx(), VANT_BRE_INVALID_DATE);
    EXPECT_EQ(Bench.Driver.RewritesRemain(), -1);
    EXPECT_EQ(Bench.Driver.DaysRemain(), -1);
    EXPECT_EQ(Bench.Driver.LastDayClosing(), 0);
}

TEST(Queries, TheParameterTextsAreReadAndStored)
{
    TBench Bench(Gen9);
    Bench.Printer.SetSerialNumber("7654321");
    Bench.Printer.FiscalMemory().TaxPayerNum = "770123456789";
    Bench.Printer.FiscalMemory().RegNum = "00012345";
    Bench.Printer.Tables().HeaderLines = {"ONE", "\x8C\x80\x83\x80\x87\x88\x8D", "THREE", "FOUR"};  // МАГАЗИН
    Bench.Printer.Tables().DepartNames[99] = "\x8C\xEF\xE1\xAE";                                    // Мясо

    EXPECT_EQ(Bench.Driver.QuerySerialNumber(), u"7654321");
    EXPECT_EQ(Bench.Driver.SerialNumber(), u"7654321");
    EXPECT_EQ(Bench.Driver.QueryTaxPayerNumber(), u"770123456789");
    EXPECT_EQ(Bench.Driver.TaxPayerNumber(), u"770123456789");
    EXPECT_EQ(Bench.Driver.QueryRegNumber(), u"00012345");
    EXPECT_EQ(Bench.Driver.RegNumber(), u"00012345");
    EXPECT_EQ(Bench.Driver.QueryHeaderLine(2), u"МАГАЗИН");
    EXPECT_EQ(Bench.Driver.HeaderLine1(), u"");  // only the line asked for
    EXPECT_EQ(Bench.Driver.HeaderLine2(), u"МАГАЗИН");
    EXPECT_EQ(Bench.Driver.HeaderLine3(), u"");
    EXPECT_EQ(Bench.Driver.QueryHeaderLine(4), u"FOUR");
    EXPECT_EQ(Bench.Driver.HeaderLine4(), u"FOUR");
    EXPECT_EQ(Bench.Driver.QueryDepartName(99), u"Мясо");
    EXPECT_EQ(Bench.Driver.QueryTitle(307), u"7654321");  // a title is a parameter by its number
}

TEST(Queries, GenerationTwoReadsItsTitlesByARecordOfItsOwn)
{
    TBench Bench(Gen2);
    Bench.Printer.Tables().Titles[5] = "\x8A\x80\x91\x91\x80";  // КАССА
    EXPECT_EQ(Bench.Driver.QueryTitle(5), u"КАССА");
    Bench.Printer.Registers().AnswerFor = 6;
    EXPECT_THROW(Bench.Driver.QueryTitle(5), EVantBadResponse);
    EXPECT_EQ(Bench.Driver.ErrCodeEx(), VANT_BRE_UNEXPECTED_DATA);
}

TEST(Queries, TheClockGivesDateHourAndMinute)
{
    TBench Bench(Gen8);
    EXPECT_EQ(Bench.Driver.QueryEcrDateTime(), Dec30Of2024 + (10 * 60 + 15) / 1440.0);  // a clock never set
    Bench.Printer.Tables().Date = "01012024";
    Bench.Printer.Tables().Time = "2359";
    EXPECT_EQ(Bench.Driver.QueryEcrDateTime(), Jan1Of2024 + (23 * 60 + 59) / 1440.0);
    EXPECT_EQ(Bench.Driver.GetEcrHour(), 23);
    EXPECT_EQ(Bench.Driver.GetEcrMin(), 59);
}

TEST(Queries, TheLastDocumentIsRead)
{
    TBench Bench(Gen9);
    Bench.Printer.Register('0', "25.10");
    Bench.Driver.QueryLastDocInfo();
    EXPECT_EQ(Bench.Driver.LastDocType(), votSale);
    EXPECT_EQ(Bench.Driver.LastDocNumber(), 1);
    EXPECT_EQ(Bench.Driver.LastDocSum(), Money(2510));
}

TEST(Queries, RefusalsSendNothing)
{
    struct TCase {
        const char* What;
        TDevice Device;
        std::function<void(TVantrelFPrt&)> Call;
        int32_t Code, CodeEx;
        std::u16string Detail;
    };
    const std::u16string Taxes = u"чтение / изменение программируемых налоговых ставок";
    const TCase Cases[] = {
        {"tax on generation 2, before the index", Gen2, [](TVantrelFPrt& D) { D.QueryTax(16); }, 6, 0, Taxes},
        {"tax 16", Gen3, [](TVantrelFPrt& D) { D.QueryTax(16); }, 14, 27,
         u"неверное значение индекса налоговой ставки"},
        {"tax -1", Gen3, [](TVantrelFPrt& D) { D.QueryTax(-1); }, 14, 27,
         u"неверное значение индекса налоговой ставки"},
        // One digit on the wire: tax 10 would be asked for as tax 0.
        {"tax 10", Gen9, [](TVantrelFPrt& D) { D.QueryTax(10); }, 14, 27,
         u"неверное значение индекса налоговой ставки"},
        {"counter 1000 on generation 8", Gen8, [](TVantrelFPrt& D) { D.QueryCounter(1000, false); }, 14, 42,
         u"неверный номер счетчика ККМ"},
        {"counter 10000 on generation 9", Gen9, [](TVantrelFPrt& D) { D.QueryCounter(10000, false); }, 14, 42,
         u"неверный номер счетчика ККМ"},
        {"counter -1 on generation 6", Gen6, [](TVantrelFPrt& D) { D.QueryCounter(-1, false); }, 14, 42,
         u"неверный номер счетчика ККМ"},
        {"printed resources on generation 3", Gen3, [](TVantrelFPrt& D) { D.QueryResourceInfo(true); }, 6, 0,
         u"распечатка информации о свободных ресурсах"},
        {"printed resources on generation 8", Gen8, [](TVantrelFPrt& D) { D.QueryResourceInfo(true); }, 6, 0,
         u"распечатка информации о свободных ресурсах"},
        {"serial number on generation 2", Gen2, [](TVantrelFPrt& D) { D.QuerySerialNumber(); }, 6, 0,
         u"чтение серийного номера ККМ"},
        {"taxpayer number on generation 1", Gen1, [](TVantrelFPrt& D) { D.QueryTaxPayerNumber(); }, 6, 0,
         u"чтение ИНН владельца ККМ"},
        {"registration number on generation 2", Gen2, [](TVantrelFPrt& D) { D.QueryRegNumber(); }, 6, 0,
         u"чтение регистрационного номера ККМ"},
        {"header on generation 2, before the line", Gen2, [](TVantrelFPrt& D) { D.QueryHeaderLine(0); }, 6, 0,
         u"чтение строк клише"},
        {"header line 0", Gen3, [](TVantrelFPrt& D) { D.QueryHeaderLine(0); }, 14, 29, u"неверный номер строки клише"},
        {"header line 5", Gen8, [](TVantrelFPrt& D) { D.QueryHeaderLine(5); }, 14, 29, u"неверный номер строки клише"},
        {"department on generation 6", Gen6, [](TVantrelFPrt& D) { D.QueryDepartName(1); }, 6, 0,
         u"чтение / изменение наименований отделов"},
        {"department on generation 8", Gen8, [](TVantrelFPrt& D) { D.QueryDepartName(1); }, 6, 0,
         u"чтение / изменение наименований отделов"},
        {"department 100", Gen9, [](TVantrelFPrt& D) { D.QueryDepartName(100); }, 14, 22, u"неверный номер отдела"},
        {"department -1", Gen9, [](TVantrelFPrt& D) { D.QueryDepartName(-1); }, 14, 22, u"неверный номер отдела"},
        {"title on generation 1", Gen1, [](TVantrelFPrt& D) { D.QueryTitle(1); }, 6, 0,
         u"чтение программируемых заголовков"},
        {"title 1000", Gen2, [](TVantrelFPrt& D) { D.QueryTitle(1000); }, 14, 39,
         u"неверный номер программируемого заголовка"},
        {"title -1", Gen9, [](TVantrelFPrt& D) { D.QueryTitle(-1); }, 14, 39,
         u"неверный номер программируемого заголовка"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        TBench Bench(Case.Device);
        EXPECT_ANY_THROW(Case.Call(Bench.Driver));
        EXPECT_EQ(Bench.Driver.ErrCode(), Case.Code);
        EXPECT_EQ(Bench.Driver.ErrCodeEx(), Case.CodeEx);
        const TText& Message = Bench.Driver.ErrMessage();
        EXPECT_TRUE(Message.ends_with(u":\r\n" + Case.Detail)) << TextToUtf8(Message);
        EXPECT_EQ(Bench.Sent(), "");
    }
}

TEST(Queries, EveryQueryNeedsTheConnection)
{
    const std::function<void(TVantrelFPrt&)> Calls[] = {
        [](TVantrelFPrt& D) { D.QueryTax(0); },
        [](TVantrelFPrt& D) { D.QueryCounter(0, true); },
        [](TVantrelFPrt& D) { D.QueryResourceInfo(true); },
        [](TVantrelFPrt& D) { D.QueryLastDocInfo(); },
        [](TVantrelFPrt& D) { D.QuerySerialNumber(); },
        [](TVantrelFPrt& D) { D.QueryTaxPayerNumber(); },
        [](TVantrelFPrt& D) { D.QueryRegNumber(); },
        [](TVantrelFPrt& D) { D.QueryHeaderLine(0); },
        [](TVantrelFPrt& D) { D.QueryDepartName(-1); },
        [](TVantrelFPrt& D) { D.QueryTitle(-1); },
        [](TVantrelFPrt& D) { D.QueryEcrDateTime(); },
    };
    TTestPlatform Platform;
    TVantrelFPrt Closed{nullptr, Platform};
    for (const auto& Call : Calls) {
        EXPECT_THROW(Call(Closed), EVantConnClosed);
        EXPECT_EQ(Closed.ErrCode(), VANT_ERR_CONN_CLOSED);
    }
}

TEST(Queries, CloseResetsTheResultsAndKeepsTheSerialNumber)
{
    TBench Bench(Gen9);
    Bench.Printer.SetSerialNumber("7654321");
    Bench.Printer.Tables().Taxes[1] = {"10.00", "VAT", "31012025"};
    Bench.Printer.Tables().HeaderLines[0] = "ONE";
    Bench.Printer.FiscalMemory().Records = 5;
    Bench.Printer.FiscalMemory().Reports = 3;
    Bench.Printer.Registers().Counters[3] = {4, "1.00"};
    Bench.Driver.QueryTax(1);
    Bench.Driver.QueryCounter(3, false);
    Bench.Driver.QueryResourceInfo(false);
    Bench.Driver.QuerySerialNumber();
    Bench.Driver.QueryTaxPayerNumber();
    Bench.Driver.QueryRegNumber();
    Bench.Driver.QueryHeaderLine(1);
    Bench.Driver.QueryEcrDateTime();
    ASSERT_EQ(Bench.Driver.ErrCode(), 0);
    ASSERT_EQ(Bench.Driver.RewritesRemain(), 9);
    ASSERT_EQ(Bench.Driver.LastFiscalReport(), 3);

    Bench.Driver.Close(false);
    EXPECT_EQ(Bench.Driver.TaxName(), u"");
    EXPECT_EQ(Bench.Driver.TaxDate(), 0);
    EXPECT_EQ(Bench.Driver.CounterCount(), 0);
    EXPECT_EQ(Bench.Driver.RewritesRemain(), -1);
    EXPECT_EQ(Bench.Driver.DaysRemain(), -1);
    EXPECT_EQ(Bench.Driver.LastFiscalReport(), 0);
    EXPECT_EQ(Bench.Driver.LastDayClosing(), 0);
    EXPECT_EQ(Bench.Driver.DayDate(), 0);
    EXPECT_EQ(Bench.Driver.EKLZRest(), 0);
    EXPECT_EQ(Bench.Driver.TaxPayerNumber(), u"");
    EXPECT_EQ(Bench.Driver.RegNumber(), u"");
    EXPECT_EQ(Bench.Driver.HeaderLine1(), u"");
    EXPECT_EQ(Bench.Driver.GetEcrHour(), 0);
    EXPECT_EQ(Bench.Driver.SerialNumber(), u"7654321");
}

}  // namespace
}  // namespace Vant::Test
