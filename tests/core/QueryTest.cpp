// The device queries against the simulated printer: each generation's
// request bytes, the values read back and stored, the counter block cache,
// the refusals, and what Close resets.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ConnectedDriver.h"
#include "FieldLayout.h"
#include "SimPrinter.h"
#include "SimulatedPort.h"
#include "TestPlatform.h"
#include "VantErrors.h"
#include "VantrelFPrt.h"

namespace Vant::Test {
namespace {

// One hundredth is 100 raw units, so Money(1250) is 12.50 with a raw value of 125000.
TMoney Money(int64_t Hundredths) { return TMoney::FromRaw(Hundredths * 100); }

// Days since 30 December 1899.
constexpr TDateTime Jan31Of2025 = 45688;
constexpr TDateTime Dec30Of2024 = 45656;
constexpr TDateTime Jan1Of2024 = 45292;

const TDevice Gen1{3};            // ВАНТРЕЛ-КОРУМ-Ф 1.0
// Gen2, Gen6 and Gen3 share the first value, 2; the version text and the last number are what set
// the first two apart from Gen3.
const TDevice Gen2{2, "2.0", 2};  // ВАНТРЕЛ-731.1Ф 2.0
const TDevice Gen6{2, "6.0", 6};
const TDevice Gen8{6};       // ВАНТРЕЛ-731.1К, with EKLZ
const TDevice Gen3{2};       // ВАНТРЕЛ-731.1Ф VQT B3.01: the short resource answer
const TDevice Gen3Long{12};  // Тарлен ПЛВ-Ф
const TDevice Gen9{8};       // Вантрел-736K, with EKLZ

// The day open.
struct TConnected : TConnectedDriver<> {
    // Opens the day through the setup callback, so the resource queries have a shift date and time
    // to read. Tests that need other settings before connecting use TConnectedDriver directly.
    explicit TConnected(const TDevice& Device)
        : TConnectedDriver(Device, [](Sim::TSimPrinter& Printer) { Printer.SetDayOpen(true); })
    {
    }
};

// Pins the bytes on the line for each query, because the same call takes a different form by
// generation: generation 2 reads a whole counter block with L, while generations 6, 8 and 9 ask
// for one counter with U.
TEST(Queries, EachSendsItsRequest)
{
    struct TCase {
        const char* What;
        TDevice Device;
        std::function<void(TVantrelFPrt&)> Call;
        // The command letter and its data are held apart, since the letter is also what Sent()
        // reports.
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
        TConnected Connected(Case.Device);
        Case.Call(Connected.Driver);
        EXPECT_EQ(Connected.Driver.ErrCode(), 0) << TextToUtf8(Connected.Driver.ErrMessage());
        // A string of one letter also proves that the query sent no second command.
        EXPECT_EQ(Connected.Sent(), std::string(1, Case.Cmd));
        // Compares the complete frame, built from the expected command and data, and not just the
        // data field.
        EXPECT_EQ(Connected.Printer.Requests().back().Frame, RequestFrame(Case.Cmd, Case.Data));
    }
}

// The rate comes back in hundredths of a percent, while the name and date are stored on the
// driver. "0.50" and "0.05" must give 50 and 5, which fails if a zero in the fraction is dropped.
TEST(Queries, ATaxGivesItsRateNameAndDate)
{
    struct TCase {
        const char* Rate;
        int32_t Hundredths;
    };
    for (const TCase& Case : {TCase{"18.00", 1800}, TCase{"0.50", 50}, TCase{"0.05", 5}}) {
        SCOPED_TRACE(Case.Rate);
        TConnected Connected(Gen9);
        // The slot is the index queried below. The date is written day, month, year, and the name
        // in the device's own encoding, so TaxName() also tests the conversion to UTF-16.
        Connected.Printer.Tables().Taxes[2] = {Case.Rate, "\x8D\x84\x91", "31012025"};  // НДС
        EXPECT_EQ(Connected.Driver.QueryTax(2), Case.Hundredths);
        EXPECT_EQ(Connected.Driver.TaxName(), u"НДС");
        EXPECT_EQ(Connected.Driver.TaxDate(), Jan31Of2025);
    }
}

// The sum is the return value and the count is read separately from the driver. "12345.67" becomes
// 1234567 hundredths.
TEST(Queries, OneCounterGivesItsCountAndSum)
{
    for (const TDevice& Device : {Gen8, Gen9}) {
        TConnected Connected(Device);
        Connected.Printer.Registers().Counters[17] = {99999, "12345.67"};
        EXPECT_EQ(Connected.Driver.QueryCounter(17, false), Money(1234567));
        EXPECT_EQ(Connected.Driver.CounterCount(), 99999);
    }
}

// The answer repeats the counter's number, and the driver compares it with the one it asked for;
// without that a late or mixed-up answer would pass as the wrong counter's value.
TEST(Queries, ACounterAnswerForAnotherNumberIsRefused)
{
    TConnected Connected(Gen8);
    Connected.Printer.Registers().Counters[5] = {3, "1.00"};
    // A good answer first, so that there is a stored count of 3 for the refused one to leave
    // alone.
    EXPECT_EQ(Connected.Driver.QueryCounter(5, false), Money(100));
    // From here on the simulator labels its answers with 6, whatever number is asked for.
    Connected.Printer.Registers().AnswerFor = 6;
    EXPECT_THROW(Connected.Driver.QueryCounter(5, false), EVantBadResponse);
    EXPECT_EQ(Connected.Driver.ErrCodeEx(), VANT_BRE_UNEXPECTED_DATA);
    EXPECT_EQ(Connected.Driver.CounterCount(), 3);  // as the last good answer left it
}

// On generation 2 the counter index is not the position in the block, so the driver maps one to
// the other. Index 3, for instance, is the card counter, which comes last in the block.
TEST(Queries, TheCounterBlockGivesEachCounterByItsNumber)
{
    TConnected Connected(Gen2);
    Sim::TRegisters& Registers = Connected.Printer.Registers();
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
    // Index 3 expects the tenth entry, and 8 to 10 expect the seventh to ninth, because 7 is not a
    // counter. Indexes 11 and 12 are the cash and total sums, which have no count and report 0.
    const TCase Cases[] = {{0, 1, 100}, {1, 2, 201}, {2, 3, 302}, {3, 10, 1009}, {4, 4, 403},    {5, 5, 504},
                           {6, 6, 605}, {8, 7, 706}, {9, 8, 807}, {10, 9, 908},  {11, 0, 64010}, {12, 0, 9900000}};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Index);
        EXPECT_EQ(Connected.Driver.QueryCounter(Case.Index, true), Money(Case.Hundredths));
        EXPECT_EQ(Connected.Driver.CounterCount(), Case.Count);
    }
    EXPECT_EQ(Connected.Sent(), "L");  // read once, then taken from the cache
}

// The second argument allows the cached block to be used. The commands sent are followed as one
// growing string, where each further L marks a real read.
TEST(Queries, TheCounterBlockIsCachedUntilADocument)
{
    TConnected Connected(Gen2);
    // The cache is allowed but still empty, so this call reads the block and the next one is
    // served without a command.
    Connected.Driver.QueryCounter(0, true);
    Connected.Driver.QueryCounter(0, true);
    EXPECT_EQ(Connected.Sent(), "L");
    Connected.Driver.QueryCounter(0, false);  // always read again
    EXPECT_EQ(Connected.Sent(), "LL");
    // A report sends 5 and drops the cache, so the query after it reads again even though the
    // cache is allowed.
    Connected.Driver.XReport(0);
    Connected.Driver.QueryCounter(0, true);
    EXPECT_EQ(Connected.Sent(), "LL5L");
    // The three receipt calls together add J and K to the string. Like the report, the receipt
    // makes the cached block out of date.
    Connected.Driver.OpenReceipt(votSale);
    Connected.Driver.AddReceiptItem(u"Bread", Money(1250), false, 1, 0, 0, 1000, 3, 0, u"", 0);
    Connected.Driver.CloseReceipt(u"", vptCash, Money(1250), TMoney{}, u"", 1, 0);
    // If the receipt failed, the commands expected below would make no sense, so the test stops
    // here with the driver's message.
    ASSERT_EQ(Connected.Driver.ErrCode(), 0) << TextToUtf8(Connected.Driver.ErrMessage());
    Connected.Driver.QueryCounter(0, true);
    EXPECT_EQ(Connected.Sent(), "LL5LJKL");  // the receipt reads the last document first
    Connected.Driver.Close(false);
    // Closing and connecting again add one E between them, and the final L shows that a cached
    // block does not outlive its connection.
    Connected.Connect();
    Connected.Driver.QueryCounter(0, true);
    EXPECT_EQ(Connected.Sent(), "LL5LJKLEL");
}

// The index is checked against the block once it has been read, unlike the single-counter
// generations, where a bad number sends nothing.
TEST(Queries, AnUnknownCounterOfTheBlockIsRefusedAfterTheBlockIsRead)
{
    TConnected Connected(Gen1);
    Connected.Printer.Registers().CashSum = "5.00";
    EXPECT_THROW(Connected.Driver.QueryCounter(7, true), EVantInvalidArg);
    EXPECT_EQ(Connected.Driver.ErrCodeEx(), VANT_IAE_UNSUPPORTED_COUNTER);
    EXPECT_EQ(Connected.Sent(), "L");
    // The refusal did not discard the block: the cash sum comes from the cache and no second L is
    // sent. The same holds for 13 and -1, the values just outside the range.
    EXPECT_EQ(Connected.Driver.QueryCounter(11, true), Money(500));
    EXPECT_EQ(Connected.Driver.CounterCount(), 0);
    for (const int32_t Index : {13, -1}) EXPECT_THROW(Connected.Driver.QueryCounter(Index, true), EVantInvalidArg);
    EXPECT_EQ(Connected.Sent(), "L");
}

// One query fills all these results. Devices with an EKLZ report its remaining resource, and the
// others must leave it at 0 instead of reading a field their answer does not have.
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
        TConnected Connected(Case.Device);
        // The device reports rewrites used and the driver gives those left: 2 used leaves 7, and
        // in the Close test none used leaves 9.
        Connected.Printer.FiscalMemory().Rewrites = 2;
        Connected.Printer.FiscalMemory().Reports = 14;
        Connected.Printer.FiscalMemory().Records = 230;
        Connected.Printer.Registers().DaysRemain = "812";
        Connected.Printer.Registers().DayDate = "31012025";
        Connected.Printer.Registers().DayTime = "0845";
        Connected.Driver.QueryResourceInfo(false);
        ASSERT_EQ(Connected.Driver.ErrCode(), 0) << TextToUtf8(Connected.Driver.ErrMessage());
        EXPECT_EQ(Connected.Driver.RewritesRemain(), 7);
        EXPECT_EQ(Connected.Driver.DaysRemain(), 812);
        EXPECT_EQ(Connected.Driver.LastFiscalReport(), 14);
        EXPECT_EQ(Connected.Driver.LastDayClosing(), 230);
        // The date is whole days and the time a fraction of one: 8:45 is 525 minutes, so 525 /
        // 1440 is added. The comparison is exact, so the driver's arithmetic must give the same
        // double.
        EXPECT_EQ(Connected.Driver.DayDate(), Jan31Of2025 + (8 * 60 + 45) / 1440.0);
        EXPECT_EQ(Connected.Driver.GetDayHour(), 8);
        EXPECT_EQ(Connected.Driver.GetDayMin(), 45);
        EXPECT_EQ(Connected.Driver.EKLZRest(), Case.EKLZRest);
    }
}

// On generation 6 the wait depends on the print flag, while generations 8 and 9 wait long even
// when no printout is asked for. Too short a wait would report a timeout while the device is still
// printing.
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
        // Built without a device, and so not yet connected: the model, the status word and both
        // timeouts have to be in place before Connect() is called.
        TConnectedDriver<> Connected;
        Impersonate(Connected.Printer, Case.Device);
        Connected.Printer.SetStatusWord(0x0080);
        Connected.Driver.SetInternalTimeout(700);
        Connected.Driver.SetExternalTimeout(9000);
        TSimulatedPort& Line = Connected.Connect();
        Connected.Driver.QueryResourceInfo(Case.PrintInfo);
        ASSERT_EQ(Connected.Driver.ErrCode(), 0) << TextToUtf8(Connected.Driver.ErrMessage());
        // The two timeouts are far apart, so the value left on the port shows beyond doubt which
        // one the query chose.
        EXPECT_EQ(Line.GetTimeouts().ReadTotalConstant, Case.Timeout);
    }
}

// A closed day is a valid answer and not an error: the date is cleared and the error code stays 0.
TEST(Queries, NoShiftTimeMeansNoShiftDate)
{
    TConnected Connected(Gen9);
    Connected.Driver.QueryResourceInfo(false);
    // The zero expected below means something only if the first query stored a date.
    ASSERT_NE(Connected.Driver.DayDate(), 0);
    Connected.Printer.SetDayOpen(false);  // the device sends neither date nor time
    Connected.Driver.QueryResourceInfo(false);
    EXPECT_EQ(Connected.Driver.DayDate(), 0);
    EXPECT_EQ(Connected.Driver.ErrCode(), 0);
}

// The results are stored once the whole answer has been decoded. Were they stored field by field,
// the counts ahead of the bad date would already have replaced the old values.
TEST(Queries, AMalformedResourceAnswerLeavesEveryResultAsItWas)
{
    TConnected Connected(Gen9);
    Connected.Printer.Registers().DayDate = "32012025";  // no such day, behind fields that decode
    EXPECT_THROW(Connected.Driver.QueryResourceInfo(false), EVantBadResponse);
    EXPECT_EQ(Connected.Driver.ErrCodeEx(), VANT_BRE_INVALID_DATE);
    // These are the values before any query: -1 for the two remaining counts and 0 for the last
    // closing.
    EXPECT_EQ(Connected.Driver.RewritesRemain(), -1);
    EXPECT_EQ(Connected.Driver.DaysRemain(), -1);
    EXPECT_EQ(Connected.Driver.LastDayClosing(), 0);
}

// Each query both returns the text and stores it for its getter, so both are checked. These
// numbers are texts: "00012345" must keep its leading zeros.
TEST(Queries, TheParameterTextsAreReadAndStored)
{
    TConnected Connected(Gen9);
    Connected.Printer.SetSerialNumber("7654321");
    Connected.Printer.FiscalMemory().TaxPayerNum = "770123456789";
    Connected.Printer.FiscalMemory().RegNum = "00012345";
    Connected.Printer.Tables().HeaderLines = {"ONE", "\x8C\x80\x83\x80\x87\x88\x8D", "THREE", "FOUR"};  // МАГАЗИН
    // The last valid department, 99, which shares its three-digit parameter numbers with the
    // header lines that follow from 300.
    Connected.Printer.Tables().DepartNames[99] = "\x8C\xEF\xE1\xAE";                                    // Мясо

    EXPECT_EQ(Connected.Driver.QuerySerialNumber(), u"7654321");
    EXPECT_EQ(Connected.Driver.SerialNumber(), u"7654321");
    EXPECT_EQ(Connected.Driver.QueryTaxPayerNumber(), u"770123456789");
    EXPECT_EQ(Connected.Driver.TaxPayerNumber(), u"770123456789");
    EXPECT_EQ(Connected.Driver.QueryRegNumber(), u"00012345");
    EXPECT_EQ(Connected.Driver.RegNumber(), u"00012345");
    EXPECT_EQ(Connected.Driver.QueryHeaderLine(2), u"МАГАЗИН");
    EXPECT_EQ(Connected.Driver.HeaderLine1(), u"");  // only the line asked for
    EXPECT_EQ(Connected.Driver.HeaderLine2(), u"МАГАЗИН");
    EXPECT_EQ(Connected.Driver.HeaderLine3(), u"");
    EXPECT_EQ(Connected.Driver.QueryHeaderLine(4), u"FOUR");
    EXPECT_EQ(Connected.Driver.HeaderLine4(), u"FOUR");
    EXPECT_EQ(Connected.Driver.QueryDepartName(99), u"Мясо");
    // 307 is the number the serial number query sends, so both calls must read the same parameter.
    EXPECT_EQ(Connected.Driver.QueryTitle(307), u"7654321");  // a title is a parameter by its number
}

// The title answer on generation 2 carries its number, and the driver checks it as it does for a
// counter: 5 was asked for, so an answer labelled 6 is refused.
TEST(Queries, GenerationTwoReadsItsTitlesByARecordOfItsOwn)
{
    TConnected Connected(Gen2);
    Connected.Printer.Tables().Titles[5] = "\x8A\x80\x91\x91\x80";  // КАССА
    EXPECT_EQ(Connected.Driver.QueryTitle(5), u"КАССА");
    Connected.Printer.Registers().AnswerFor = 6;
    EXPECT_THROW(Connected.Driver.QueryTitle(5), EVantBadResponse);
    EXPECT_EQ(Connected.Driver.ErrCodeEx(), VANT_BRE_UNEXPECTED_DATA);
}

TEST(Queries, TheClockGivesDateHourAndMinute)
{
    TConnected Connected(Gen8);
    // The simulator's clock starts at 10:15, which is 615 minutes into the day.
    EXPECT_EQ(Connected.Driver.QueryEcrDateTime(), Dec30Of2024 + (10 * 60 + 15) / 1440.0);  // a clock never set
    Connected.Printer.Tables().Date = "01012024";
    // The last minute of the day, 1439 / 1440, where a rounding slip in the hour or minute would
    // run into the next day.
    Connected.Printer.Tables().Time = "2359";
    EXPECT_EQ(Connected.Driver.QueryEcrDateTime(), Jan1Of2024 + (23 * 60 + 59) / 1440.0);
    EXPECT_EQ(Connected.Driver.GetEcrHour(), 23);
    EXPECT_EQ(Connected.Driver.GetEcrMin(), 59);
}

TEST(Queries, TheLastDocumentIsRead)
{
    TConnected Connected(Gen9);
    // Registers one document in the simulator directly, so the driver has to learn its type,
    // number and sum from the answer and cannot have them from a receipt of its own.
    Connected.Printer.Register('0', "25.10");
    Connected.Driver.QueryLastDocInfo();
    EXPECT_EQ(Connected.Driver.LastDocType(), votSale);
    EXPECT_EQ(Connected.Driver.LastDocNumber(), 1);
    EXPECT_EQ(Connected.Driver.LastDocSum(), Money(2510));
}

// Arguments and device support are checked before anything is sent. Code 6 with extended code 0
// means the device lacks the function, and code 14 means a bad argument, with the extended code
// telling which one.
TEST(Queries, RefusalsSendNothing)
{
    struct TCase {
        const char* What;
        TDevice Device;
        std::function<void(TVantrelFPrt&)> Call;
        int32_t Code, CodeEx;
        // The closing part of the message, which names the function or argument refused.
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
        TConnected Connected(Case.Device);
        // The exception type differs between rows, so any is accepted here and the codes below
        // tell them apart.
        EXPECT_ANY_THROW(Case.Call(Connected.Driver));
        EXPECT_EQ(Connected.Driver.ErrCode(), Case.Code);
        EXPECT_EQ(Connected.Driver.ErrCodeEx(), Case.CodeEx);
        const TText& Message = Connected.Driver.ErrMessage();
        // The detail follows a colon and a line break. The text ahead of it is left open, so a
        // change in the general wording does not break these rows.
        EXPECT_TRUE(Message.ends_with(u":\r\n" + Case.Detail)) << TextToUtf8(Message);
        EXPECT_EQ(Connected.Sent(), "");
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

// Each query below stores something, so that Close has real values to clear.
TEST(Queries, CloseResetsTheResultsAndKeepsTheSerialNumber)
{
    TConnected Connected(Gen9);
    Connected.Printer.SetSerialNumber("7654321");
    Connected.Printer.Tables().Taxes[1] = {"10.00", "VAT", "31012025"};
    Connected.Printer.Tables().HeaderLines[0] = "ONE";
    Connected.Printer.FiscalMemory().Records = 5;
    Connected.Printer.FiscalMemory().Reports = 3;
    Connected.Printer.Registers().Counters[3] = {4, "1.00"};
    Connected.Driver.QueryTax(1);
    Connected.Driver.QueryCounter(3, false);
    Connected.Driver.QueryResourceInfo(false);
    Connected.Driver.QuerySerialNumber();
    Connected.Driver.QueryTaxPayerNumber();
    Connected.Driver.QueryRegNumber();
    Connected.Driver.QueryHeaderLine(1);
    Connected.Driver.QueryEcrDateTime();
    ASSERT_EQ(Connected.Driver.ErrCode(), 0);
    // Shows that the results were filled before Close; otherwise the checks after it could pass on
    // values that had not changed since the start.
    ASSERT_EQ(Connected.Driver.RewritesRemain(), 9);
    ASSERT_EQ(Connected.Driver.LastFiscalReport(), 3);

    Connected.Driver.Close(false);
    EXPECT_EQ(Connected.Driver.TaxName(), u"");
    EXPECT_EQ(Connected.Driver.TaxDate(), 0);
    EXPECT_EQ(Connected.Driver.CounterCount(), 0);
    // The two remaining counts go back to -1, which cannot be mistaken for a device that has 0
    // left. The other numbers go back to 0 and the texts to empty.
    EXPECT_EQ(Connected.Driver.RewritesRemain(), -1);
    EXPECT_EQ(Connected.Driver.DaysRemain(), -1);
    EXPECT_EQ(Connected.Driver.LastFiscalReport(), 0);
    EXPECT_EQ(Connected.Driver.LastDayClosing(), 0);
    EXPECT_EQ(Connected.Driver.DayDate(), 0);
    EXPECT_EQ(Connected.Driver.EKLZRest(), 0);
    EXPECT_EQ(Connected.Driver.TaxPayerNumber(), u"");
    EXPECT_EQ(Connected.Driver.RegNumber(), u"");
    EXPECT_EQ(Connected.Driver.HeaderLine1(), u"");
    EXPECT_EQ(Connected.Driver.GetEcrHour(), 0);
    // The one result here that outlives the connection; a reset that cleared all the query results
    // alike would break this.
    EXPECT_EQ(Connected.Driver.SerialNumber(), u"7654321");
}

}  // namespace
}  // namespace Vant::Test
