// The fiscal-memory reports and the re-registration against the simulated
// printer: the request of each layout, the answer of each layout read back,
// the refusals that send nothing, and what a failed answer leaves behind.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ConnectedDriver.h"
#include "DateTime.h"
#include "FieldLayout.h"
#include "SimPrinter.h"
#include "TestPlatform.h"
#include "VantErrors.h"
#include "VantrelFPrt.h"

namespace Vant::Test {
namespace {

// The raw unit of TMoney is a ten-thousandth, hence the factor of 100: Money(340) is 3.40 and has
// the raw value 34000.
TMoney Money(int64_t Hundredths) { return TMoney::FromRaw(Hundredths * 100); }

// Gen2 and Gen6 share row 2 and differ only in the version text and the last number, so the row
// alone does not settle which requests a device supports.
const TDevice Gen2{2, "2.0", 2};
const TDevice Gen6{2, "6.0", 6};
const TDevice Gen8{6};                   // ВАНТРЕЛ-731.1К
const TDevice Gen9{8};                   // Вантрел-736K
const TDevice MD{5, "1.0 MD B2.00", 3};  // VANTREL-731.1F before sub-version 3.00
// Only the version text differs from MD, yet it selects another layout: the registration number
// grows from 8 to 10 characters and moves every field after it by two bytes.
const TDevice MD3{5, "1.0 MD B3.00", 3};

// Opens one protected flag of the results to the test. It has to be set without a query, so that a
// later change can only come from the call under test.
class TDriver : public TVantrelFPrt {
public:
    using TVantrelFPrt::TVantrelFPrt;
    bool CountersPresent() const { return FResults.FCountersPresent; }
    void FillCounters() { FResults.FCountersPresent = true; }
};

// A connected driver; the printer's inspector password is 12345 and its
// fiscal memory holds 40 closed days.
// The inspector's password 12345, and 40 closed days recorded.
struct TConnected : TConnectedDriver<TDriver> {
    // The calls below pass the password 12345 unless they mean to be refused, and 40 is the last
    // day number for which the device can print a report.
    explicit TConnected(const TDevice& Device)
        : TConnectedDriver(Device, [](Sim::TSimPrinter& Printer) {
              Printer.FiscalMemory().InspPassword = "12345";
              Printer.FiscalMemory().Records = 40;
          })
    {
    }
};

// The report record has 26 bytes: password at 0, kind at 6, first bound at 8, second at 17, each
// field closed by a NUL. The kinds are 0 and 1 for dates, 2 and 3 for numbers, full before short,
// and 4 for the whole memory.
TEST(FiscalMemory, RequestsOfEveryLayout)
{
    struct TCase {
        const char* What;
        TDevice Device;
        std::function<void(TVantrelFPrt&)> Call;
        char Command;
        std::vector<uint8_t> Data;
    };
    // In the general re-registration record the fields take 5, 8, 12, 8 and 5 characters, each
    // with a NUL, which makes 43 bytes. The MD layout gives the taxpayer number 13 characters, so
    // 44; MD3 also gives the registration number 10, so 46. Longer texts are cut to the field:
    // 876543210 is sent as 87654321. The date 14032026 is no argument but comes from the
    // platform's clock.
    const TCase Cases[] = {
        {"full report by numbers", Gen8, [](TVantrelFPrt& D) { D.FiscalReportByNum(u"12345", true, 1, 25); }, 'B',
         Layout(26, {{0, "12345"}, {6, "2"}, {8, "1"}, {17, "25"}})},
        {"numbers in any order, the device judges them", Gen9,
         [](TVantrelFPrt& D) { D.FiscalReportByNum(u"12345", true, 30, 5); }, 'B',
         Layout(26, {{0, "12345"}, {6, "2"}, {8, "30"}, {17, "5"}})},
        {"short report by numbers up to 9999", Gen9,
         [](TVantrelFPrt& D) { D.FiscalReportByNum(u"12345", false, 9999, 9999); }, 'B',
         Layout(26, {{0, "12345"}, {6, "3"}, {8, "9999"}, {17, "9999"}})},
        {"short report by dates", Gen9,
         [](TVantrelFPrt& D) { D.FiscalReportByDate(u"12345", false, DateOf(2024, 3, 5), DateOf(2024, 12, 31)); }, 'B',
         Layout(26, {{0, "12345"}, {6, "1"}, {8, "05032024"}, {17, "31122024"}})},
        {"full report by dates, the time of day dropped", Gen6,
         [](TVantrelFPrt& D) {
             // The first date is later than the second and goes out unchanged; as with numbers,
             // the driver leaves the order to the device.
             D.FiscalReportByDate(u"12345", true, DateOf(2025, 1, 2) + TimeOf(23, 59), DateOf(2024, 1, 1));
         },
         'B', Layout(26, {{0, "12345"}, {6, "0"}, {8, "02012025"}, {17, "01012024"}})},
        {"the whole memory, both range fields empty", Gen8, [](TVantrelFPrt& D) { D.FiscalReportAll(u"12345"); }, 'B',
         Layout(26, {{0, "12345"}, {6, "4"}})},
        {"a password cut to five bytes", Gen9, [](TVantrelFPrt& D) { D.FiscalReportAll(u"1234567"); }, 'B',
         Layout(26, {{0, "12345"}, {6, "4"}})},
        {"re-registration, general layout, texts cut", Gen8,
         [](TVantrelFPrt& D) { D.FiscalRewrite(u"12345", u"876543210", u"1234567890123", u"5432109"); }, 'A',
         Layout(43, {{0, "12345"}, {6, "87654321"}, {15, "123456789012"}, {28, "14032026"}, {37, "54321"}})},
        {"re-registration, MD layout", MD,
         [](TVantrelFPrt& D) { D.FiscalRewrite(u"12345", u"87654321", u"1234567890123", u"54321"); }, 'A',
         Layout(44, {{0, "12345"}, {6, "87654321"}, {15, "1234567890123"}, {29, "14032026"}, {38, "54321"}})},
        {"re-registration, MD3 layout", MD3,
         [](TVantrelFPrt& D) { D.FiscalRewrite(u"12345", u"1234567890", u"1234567890123", u"54321"); }, 'A',
         Layout(46, {{0, "12345"}, {6, "1234567890"}, {17, "1234567890123"}, {31, "14032026"}, {40, "54321"}})},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        TConnected Connected(Case.Device);
        // Only the device's own refusal is tolerated, for example for day 9999 when 40 are
        // recorded. Any other exception leaves the loop and fails the test.
        try {
            Case.Call(Connected.Driver);
        } catch (const EVantEcrError&) {
            // A range the device refuses: the request is what counts here.
        }
        EXPECT_EQ(Connected.Sent(), std::string(1, Case.Command));
        EXPECT_EQ(Connected.Printer.Requests().back().Frame, RequestFrame(Case.Command, Case.Data));
    }
}

// The driver has to read each answer by its own layout. The lengths follow from the fields: the
// buying total takes 16 bytes with its NUL, so 274 becomes 258 without it; MD adds one byte for
// the longer taxpayer number, and MD3 two more for the registration number.
TEST(FiscalMemory, TheAnswerOfEveryLayoutFillsTheResults)
{
    struct TCase {
        const char* What;
        TDevice Device;
        const char* RegNum;
        const char* TaxPayerNum;
        TMoney Buying;
    };
    // The buying total is 3.40 in the memory for every case, but only the 274-byte answers carry
    // it. Elsewhere the result must be zero, not something read from the wrong place.
    const TCase Cases[] = {
        {"274 bytes on generation 8", Gen8, "12345678", "123456789012", Money(340)},
        {"274 bytes on generation 6", Gen6, "12345678", "123456789012", Money(340)},
        {"258 bytes on generation 9", Gen9, "12345678", "123456789012", Money(0)},
        {"259 bytes of the MD layout", MD, "12345678", "1234567890123", Money(0)},
        {"261 bytes of the MD3 layout", MD3, "1234567890", "1234567890123", Money(0)},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        TConnected Connected(Case.Device);
        Sim::TFiscalMemory& Memory = Connected.Printer.FiscalMemory();
        Memory.RegNum = Case.RegNum;
        Memory.TaxPayerNum = Case.TaxPayerNum;
        // The device counts on from here, so the report printed below is number 317. The call
        // returns it and LastFiscalReport keeps it.
        Memory.Reports = 316;
        Memory.FirstDate = "15032024";
        // One decimal digit is enough: 98765.4 must be read as 98765.40, which is 9876540
        // hundredths.
        Memory.SaleSum = "98765.4";
        Memory.BuyingSum = "3.40";
        // Two empty lines between filled ones show that each line is read at its own offset, and
        // 40 letters fill the last one up to its separator.
        Connected.Printer.Tables().HeaderLines = {"SHOP 1", "", "", std::string(40, 'Z')};
        Connected.Printer.SetSerialNumber("7654321");
        // The report's date and time are taken from this record and not from the computer's clock;
        // 29 February also needs the leap year to be accepted.
        Connected.Printer.LastDocument().Date = "29022024";
        Connected.Printer.LastDocument().Time = "2359";

        EXPECT_EQ(Connected.Driver.FiscalReportByNum(u"12345", false, 3, 17), 317);
        EXPECT_EQ(Connected.Driver.LastFiscalReport(), 317);
        EXPECT_EQ(Connected.Driver.SerialNumber(), u"7654321");
        EXPECT_EQ(TextToUtf8(Connected.Driver.RegNumber()), Case.RegNum);
        EXPECT_EQ(TextToUtf8(Connected.Driver.TaxPayerNumber()), Case.TaxPayerNum);
        EXPECT_EQ(Connected.Driver.HeaderLine1(), u"SHOP 1");
        EXPECT_EQ(Connected.Driver.HeaderLine2(), u"");
        EXPECT_EQ(TextToUtf8(Connected.Driver.HeaderLine4()), std::string(40, 'Z'));
        EXPECT_EQ(Connected.Driver.ReportDate(), DateOf(2024, 2, 29) + TimeOf(23, 59));
        EXPECT_EQ(Connected.Driver.GetReportHour(), 23);
        EXPECT_EQ(Connected.Driver.GetReportMin(), 59);
        EXPECT_EQ(Connected.Driver.StartDate(), DateOf(2024, 3, 15));
        EXPECT_EQ(Connected.Driver.EndDate(), DateOf(2024, 12, 30));
        EXPECT_EQ(Connected.Driver.StartNumber(), 3);
        EXPECT_EQ(Connected.Driver.EndNumber(), 17);
        EXPECT_EQ(Connected.Driver.SaleSum(), Money(9876540));
        EXPECT_EQ(Connected.Driver.BuyingSum(), Case.Buying);
    }
}

// An answer is taken over as a whole or not at all. The first report leaves known values behind,
// and each bad answer after it must not change them.
TEST(FiscalMemory, AMalformedAnswerLeavesTheLastReport)
{
    TConnected Connected(Gen8);
    Connected.Printer.FiscalMemory().RegNum = "11111111";
    Connected.Printer.FiscalMemory().SaleSum = "5.00";
    // Stops the test if the sound report fails, because the comparisons below need its values.
    ASSERT_EQ(Connected.Driver.FiscalReportAll(u"12345"), 1);

    // A first date the calendar does not have, after fields that are sound.
    Connected.Printer.FiscalMemory().RegNum = "22222222";
    Connected.Printer.FiscalMemory().FirstDate = "31022024";
    Connected.Printer.FiscalMemory().SaleSum = "7.00";
    EXPECT_THROW(Connected.Driver.FiscalReportAll(u"12345"), EVantBadResponse);
    EXPECT_EQ(Connected.Driver.ErrCodeEx(), VANT_BRE_INVALID_DATE);
    // The second answer held a valid registration number, 22222222, but it came with a bad date,
    // so none of its fields may show.
    EXPECT_EQ(Connected.Driver.RegNumber(), u"11111111");
    EXPECT_EQ(Connected.Driver.SaleSum(), Money(500));
    // The driver still names report 1, the last one whose answer it could read.
    EXPECT_EQ(Connected.Driver.LastFiscalReport(), 1);

    // A sales total that is no number.
    Connected.Printer.FiscalMemory().FirstDate = "01012024";
    // The date is sound again, so now the total alone spoils the answer, and the extended code
    // must change from a bad date to a bad number.
    Connected.Printer.FiscalMemory().SaleSum = "7.0x";
    EXPECT_THROW(Connected.Driver.FiscalReportAll(u"12345"), EVantBadResponse);
    EXPECT_EQ(Connected.Driver.ErrCodeEx(), VANT_BRE_INVALID_NUMBER);
    EXPECT_EQ(Connected.Driver.RegNumber(), u"11111111");
}

TEST(FiscalMemory, TheSeparatorAfterTheBuyingTotalIsCheckedBeforeAnyField)
{
    // The 274-byte answer of generation 8 begins at byte 16 of the frame. The
    // first '0' of the range's first date (answer offset 214) becomes '/', one
    // less, and the NUL after the buying total (offset 273) becomes 01, one
    // more: the checksum still holds, and a separator is wrong before a date.
    TConnected Connected(Gen8);
    // The frame indexes are 230 and 289. The two changes cancel out in the sum, 30 to 2F and 00 to
    // 01 hexadecimal, so the frame gets past the checksum and reaches the parser.
    Connected.Printer.Plan({.Damages = {{.Index = 16 + 214, .Kind = Sim::TDamageKind::Replace, .Value = '/'},
                                        {.Index = 16 + 273, .Kind = Sim::TDamageKind::Replace, .Value = 0x01}}});
    EXPECT_THROW(Connected.Driver.FiscalReportAll(u"12345"), EVantBadResponse);
    // Had the fields been read first, the slash in the date would have been reported instead; the
    // format code proves that the separators are checked ahead of them.
    EXPECT_EQ(Connected.Driver.ErrCodeEx(), VANT_BRE_PACKET_FORMAT);
    EXPECT_EQ(Connected.Driver.LastFiscalReport(), 0);
}

// Day numbers must be 1 to 9999 and dates not before 2000, and the device must be able to report
// on its whole memory. All of this is decided in the driver, before anything is sent.
TEST(FiscalMemory, BadArgumentsSendNothing)
{
    struct TCase {
        const char* What;
        TDevice Device;
        std::function<void(TVantrelFPrt&)> Call;
        int32_t Code, CodeEx;
        // Left empty for the date case, and then the message is not compared at all.
        std::u16string Detail;
    };
    const std::u16string FiscalNum = u"неверный номер фискальной записи";
    const std::u16string WholeMemory = u"фискальный отчет по всему содержимому фискальной памяти";
    // 65537 would become 1, a valid number, if it were cut to 16 bits, so the range has to be
    // checked on the full value.
    const TCase Cases[] = {
        {"first number 0", Gen8, [](TVantrelFPrt& D) { D.FiscalReportByNum(u"12345", false, 0, 25); }, 14, 44,
         FiscalNum},
        {"last number 10000", Gen8, [](TVantrelFPrt& D) { D.FiscalReportByNum(u"12345", true, 1, 10000); }, 14, 44,
         FiscalNum},
        {"a number beyond 16 bits", Gen9, [](TVantrelFPrt& D) { D.FiscalReportByNum(u"12345", true, 65537, 2); }, 14,
         44, FiscalNum},
        {"a negative number", Gen9, [](TVantrelFPrt& D) { D.FiscalReportByNum(u"12345", true, 1, -1); }, 14, 44,
         FiscalNum},
        {"a last date before 2000", Gen8,
         [](TVantrelFPrt& D) { D.FiscalReportByDate(u"12345", true, DateOf(2024, 1, 1), DateOf(1999, 12, 31)); }, 14,
         33, u""},
        {"the whole memory on generation 6", Gen6, [](TVantrelFPrt& D) { D.FiscalReportAll(u"12345"); }, 6, 0,
         WholeMemory},
        {"the whole memory on generation 2", Gen2, [](TVantrelFPrt& D) { D.FiscalReportAll(u"12345"); }, 6, 0,
         WholeMemory},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        TConnected Connected(Case.Device);
        EXPECT_ANY_THROW(Case.Call(Connected.Driver));
        EXPECT_EQ(Connected.Driver.ErrCode(), Case.Code);
        EXPECT_EQ(Connected.Driver.ErrCodeEx(), Case.CodeEx);
        if (!Case.Detail.empty()) {
            const TText& Message = Connected.Driver.ErrMessage();
            EXPECT_TRUE(Message.ends_with(u":\r\n" + Case.Detail)) << TextToUtf8(Message);
        }
        EXPECT_EQ(Connected.Sent(), "");
    }

    {
        SCOPED_TRACE("a computer clock before 2000");
        TConnected Connected(Gen8);
        // FiscalRewrite takes no date from its caller. It reads the clock, so a wrong clock is
        // refused with the same extended code as a bad date.
        Connected.Platform.LocalTimes = {DateOf(1999, 12, 31)};
        EXPECT_THROW(Connected.Driver.FiscalRewrite(u"12345", u"1", u"2", u"3"), EVantInvalidArg);
        EXPECT_EQ(Connected.Driver.ErrCodeEx(), VANT_IAE_INVALID_DATE);
        EXPECT_EQ(Connected.Sent(), "");
    }

    TTestPlatform Platform;
    TVantrelFPrt Closed{nullptr, Platform};
    // Number 0 and date 0 would be refused on an open connection too. The exception type shows
    // that the closed connection is found first.
    EXPECT_THROW(Closed.FiscalReportByNum(u"", true, 0, 0), EVantConnClosed);
    EXPECT_THROW(Closed.FiscalReportByDate(u"", true, 0, 0), EVantConnClosed);
    EXPECT_THROW(Closed.FiscalReportAll(u""), EVantConnClosed);
    EXPECT_THROW(Closed.FiscalRewrite(u"", u"", u"", u""), EVantConnClosed);
}

// Uses the MD3 layout, so the ten-digit registration number arrives uncut. Two rewrites are
// already on record, so this one must return 3.
TEST(FiscalMemory, ReRegistrationReturnsItsNumberAndTheDeviceTakesTheNewPassword)
{
    TConnected Connected(MD3);
    Connected.Printer.FiscalMemory().Rewrites = 2;
    EXPECT_EQ(Connected.Driver.FiscalRewrite(u"12345", u"1234567890", u"1234567890123", u"54321"), 3);
    EXPECT_EQ(Connected.Printer.FiscalMemory().RegNum, "1234567890");
    // The last argument is the new password and the first the one still in force. From here on the
    // device compares requests with 54321.
    EXPECT_EQ(Connected.Printer.FiscalMemory().InspPassword, "54321");
    EXPECT_EQ(Connected.Driver.RegNumber(), u"");  // only a report tells the results

    // The old password is refused now; the device's code goes to the caller.
    EXPECT_THROW(Connected.Driver.FiscalReportAll(u"12345"), EVantEcrError);
    EXPECT_EQ(Connected.Driver.ErrCodeEx(), 18);
    // The count starts at 1, so the report refused just before for its old password was not
    // counted.
    EXPECT_EQ(Connected.Driver.FiscalReportAll(u"54321"), 1);
    EXPECT_EQ(Connected.Driver.RegNumber(), u"1234567890");
}

// Silence does not mean that nothing happened: the simulated device does the work and only
// withholds the answer. A driver that repeated the request would print the report twice.
TEST(FiscalMemory, ALostAnswerIsAFailureAndNothingIsSentAgain)
{
    // The memory holds no document the last-document record could show, so
    // only the caller, who sees the paper, may decide to ask again.
    TConnected Connected(Gen9);
    Connected.Printer.Plan({.Silent = true});
    EXPECT_THROW(Connected.Driver.FiscalReportAll(u"12345"), EVantNoResponse);
    // One letter means one attempt, with no second try and no question to the device about what
    // became of the first.
    EXPECT_EQ(Connected.Sent(), "B");
    EXPECT_EQ(Connected.Printer.FiscalMemory().Reports, 1);  // printed all the same
    // The device has counted a report whose number the driver never learned, so the two differ
    // until a later answer is read.
    EXPECT_EQ(Connected.Driver.LastFiscalReport(), 0);

    Connected.Printer.Plan({.Silent = true});
    EXPECT_THROW(Connected.Driver.FiscalRewrite(u"12345", u"1", u"2", u"12345"), EVantNoResponse);
    // Re-registration follows the same rule: one A is added to the log, and the failure goes to
    // the caller.
    EXPECT_EQ(Connected.Sent(), "BA");
}

// The flag falls once a report request goes out, whatever the device answers, and stays if the
// arguments stop the call earlier. A wrong password, 00000, is judged by the device, so that case
// already counts as sent.
TEST(FiscalMemory, ReportsMarkTheCountersStaleAndReRegistrationDoesNot)
{
    struct TCase {
        const char* What;
        std::function<void(TVantrelFPrt&)> Call;
        bool Stale;
    };
    const TCase Cases[] = {
        {"report", [](TVantrelFPrt& D) { D.FiscalReportAll(u"12345"); }, true},
        {"report the device refuses", [](TVantrelFPrt& D) { D.FiscalReportAll(u"00000"); }, true},
        {"report with a bad argument", [](TVantrelFPrt& D) { D.FiscalReportByNum(u"12345", true, 0, 1); }, false},
        {"re-registration", [](TVantrelFPrt& D) { D.FiscalRewrite(u"12345", u"1", u"2", u"12345"); }, false},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        TConnected Connected(Gen8);
        // Set by hand, so the test needs no counter query and the flag can only be cleared by the
        // call below.
        Connected.Driver.FillCounters();
        // Two of the four calls are meant to fail. What matters is the flag they leave behind, so
        // errors of the driver are dropped here.
        try {
            Case.Call(Connected.Driver);
        } catch (const EVantError&) {
        }
        EXPECT_EQ(Connected.Driver.CountersPresent(), !Case.Stale);
    }
}

// Every result of a report returns to its empty value, text to an empty string and dates and
// numbers to zero, so the figures of one printer are not shown after the connection to it has
// ended.
TEST(FiscalMemory, CloseClearsTheResultsAndKeepsTheSerialNumber)
{
    TConnected Connected(Gen8);
    Connected.Printer.SetSerialNumber("7654321");
    Connected.Printer.Tables().HeaderLines = {"SHOP 1", "", "", ""};
    Connected.Printer.FiscalMemory().SaleSum = "1.00";
    Connected.Printer.FiscalMemory().BuyingSum = "2.00";
    Connected.Driver.FiscalReportByNum(u"12345", true, 2, 3);
    // Stops here if the report left no results, since the empty values below would then say
    // nothing about Close.
    ASSERT_EQ(Connected.Driver.EndNumber(), 3);
    Connected.Driver.Close(false);
    // The serial number is the one value from the answer that outlives the connection; clearing
    // all results in a single step would break this.
    EXPECT_EQ(Connected.Driver.SerialNumber(), u"7654321");
    EXPECT_EQ(Connected.Driver.RegNumber(), u"");
    EXPECT_EQ(Connected.Driver.TaxPayerNumber(), u"");
    EXPECT_EQ(Connected.Driver.HeaderLine1(), u"");
    EXPECT_EQ(Connected.Driver.ReportDate(), 0);
    EXPECT_EQ(Connected.Driver.StartDate(), 0);
    EXPECT_EQ(Connected.Driver.EndDate(), 0);
    EXPECT_EQ(Connected.Driver.StartNumber(), 0);
    EXPECT_EQ(Connected.Driver.EndNumber(), 0);
    EXPECT_EQ(Connected.Driver.SaleSum(), Money(0));
    EXPECT_EQ(Connected.Driver.BuyingSum(), Money(0));
    EXPECT_EQ(Connected.Driver.LastFiscalReport(), 0);
}

}  // namespace
}  // namespace Vant::Test
