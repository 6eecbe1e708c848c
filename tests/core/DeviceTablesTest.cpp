// Programming the device's tables and clock against the simulated printer:
// the records on the wire, and the refusals that send nothing.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ConnectedDriver.h"
#include "SimPrinter.h"
#include "VantErrors.h"
#include "VantrelFPrt.h"

namespace Vant::Test {
namespace {

using namespace std::string_literals;

// Bytes above 0x7F keep their value even where char is signed: the conversion to uint8_t works
// modulo 256, so '\x8D' becomes 0x8D. NULs inside the string are copied as well, since the range
// goes by length.
std::vector<uint8_t> Bytes(const std::string& S) { return {S.begin(), S.end()}; }

// Count NUL bytes: the padding and separators of a record.
std::string Nuls(size_t Count) { return std::string(Count, '\0'); }

// GoogleTest builds a new fixture for each test, so the printer, its request log and the platform
// clock start afresh every time. Within one test they carry over from one connection to the next.
class DeviceTables : public ::testing::Test, protected TConnectedDriver<> {
protected:
    // The identity has to be in place before Connect, because the driver identifies the device
    // while connecting. To change rows within a test, close the driver first. Without Firmware the
    // row keeps its own text.
    void OpenRow(int Row, const char* Firmware = nullptr)
    {
        Printer.SetIdentity(Row);
        if (Firmware) Printer.SetFirmwareVersion(Firmware);
        Connect();
    }

    // The request after identification: its letter and its record.
    void ExpectSent(size_t Index, uint8_t Command, const std::string& Record)
    {
        // A failed ASSERT leaves only this helper, not the test that called it. It is here to keep
        // the index below within the log.
        ASSERT_GT(Printer.Requests().size(), Index);
        const Sim::TRequest& Request = Printer.Requests()[Index];
        EXPECT_EQ(Request.Command, Command);
        // The whole record is compared, so a missing padding byte fails just as a wrong letter
        // does.
        EXPECT_EQ(Request.Data, Bytes(Record));
        EXPECT_EQ(Request.Result, 0);
    }

    // The operation raises its typed error, records it, and sends nothing.
    template <typename TError>
    void ExpectRefused(const std::function<void()>& Operation, int32_t Code, int32_t CodeEx)
    {
        // TError appears in no parameter and cannot be deduced, so callers must name it.
        ExpectRefusedSendingNothing<TError>(Driver, Printer, Operation, Code, CodeEx);
    }
};

// Both settings fall on one day, so two are enough: the identification and two 'G' requests make
// three. The seconds of the readings, 53 and 1, do not reach the wire.
TEST_F(DeviceTables, SynchronizeSetsTheClockTwiceToTheMinute)
{
    OpenRow(2);
    Platform.LocalTimes = {DateOf(2026, 3, 14) + TimeOf(9, 26, 53), DateOf(2026, 3, 14) + TimeOf(9, 27, 1)};
    Driver.SynchronizeEcrDateTime();
    ASSERT_EQ(Printer.Requests().size(), 3u);
    // The two characters before ETX are the low byte of the sum of everything between STX and
    // them, in hexadecimal: here 896, or 0x380, gives 80, and one minute later 897 gives 81. The
    // literal is split after each \0 because a digit right behind it would be read as part of an
    // octal escape, and the s suffix keeps the NULs.
    EXPECT_EQ(Printer.Requests()[1].Frame, Bytes("\x02G8536\0"
                                                 "14032026\0"
                                                 "0926\0"
                                                 "80\x03"s));
    EXPECT_EQ(Printer.Requests()[2].Frame, Bytes("\x02G8536\0"
                                                 "14032026\0"
                                                 "0927\0"
                                                 "81\x03"s));
    // The later setting is the one that stays in the device.
    EXPECT_EQ(Printer.Tables().Time, "0927");
    EXPECT_EQ(Driver.ErrCode(), 0);
}

// The day changes between the first and second readings, and that brings a third setting, which
// the same-day case above does not have.
TEST_F(DeviceTables, SynchronizeAcrossMidnightSetsTheNewDayOnceMore)
{
    OpenRow(6);
    Platform.LocalTimes = {DateOf(2026, 12, 31) + TimeOf(23, 59, 59), DateOf(2027, 1, 1) + TimeOf(0, 0, 0),
                           DateOf(2027, 1, 1) + TimeOf(0, 0, 1)};
    Driver.SynchronizeEcrDateTime();
    ASSERT_EQ(Printer.Requests().size(), 4u);
    ExpectSent(1, 'G',
               "31122026\0"
               "2359\0"s);
    ExpectSent(2, 'G',
               "01012027\0"
               "0000\0"s);
    // The third reading, 00:00:01, is still in the same minute, so this record equals the one
    // before it.
    ExpectSent(3, 'G',
               "01012027\0"
               "0000\0"s);
    // One reading for each setting: no time is sent twice from an old reading.
    EXPECT_EQ(Platform.LocalTimeReadings, 3);
}

// A single reading is enough here, since the first one is refused before anything goes out.
TEST_F(DeviceTables, SynchronizeRefusesAClockBeforeTheDevicesYears)
{
    // The connection is checked first, before a date could matter.
    ExpectRefused<EVantConnClosed>([&] { Driver.SynchronizeEcrDateTime(); }, 2, 0);
    OpenRow(2);
    Platform.LocalTimes = {DateOf(1999, 12, 31) + TimeOf(23, 0)};
    ExpectRefused<EVantInvalidArg>([&] { Driver.SynchronizeEcrDateTime(); }, 14, 33);
    // The message is the general text of the error, a line break, and then the detail that belongs
    // to code 33.
    EXPECT_EQ(Driver.ErrMessage(), u"Неверное значение аргумента:\r\nдата задана неверно");
}

// The two settings are separate commands, not a transaction: when the second fails, the device
// keeps the first.
TEST_F(DeviceTables, ASecondClockSettingRefusedLeavesTheFirst)
{
    OpenRow(2);
    Platform.LocalTimes = {DateOf(2026, 3, 14) + TimeOf(9, 26), DateOf(2026, 3, 14) + TimeOf(9, 27)};
    // Plans are used up in order, one for each answer. This empty one lets the first setting
    // through, and planning after OpenRow keeps the identification from taking it.
    Printer.Plan({});
    Printer.Plan({.Result = 21});
    EXPECT_THROW(Driver.SynchronizeEcrDateTime(), EVantEcrError);
    // A refusal by the device is reported as 18, with the device's own result, 21, as the extended
    // code.
    EXPECT_EQ(Driver.ErrCode(), 18);
    EXPECT_EQ(Driver.ErrCodeEx(), 21);
    EXPECT_EQ(Printer.Tables().Time, "0926");
}

// The rate is in hundredths of a percent, so 1800 goes out as 18.00. The name is three bytes in
// code page 866, filled up to 21, and the date comes from the platform clock, not from the caller.
TEST_F(DeviceTables, TaxRecordCarriesRateNameAndToday)
{
    OpenRow(2);
    Platform.LocalTimes = {DateOf(2026, 3, 14) + TimeOf(23, 59, 59)};
    Driver.SetTax(2, u"НДС", 1800);
    ExpectSent(1, 'F',
               "2\0"
               "18.00\0"
               "\x8D\x84\x91"s +
                   Nuls(18) + "14032026\0"s);

    struct TCase {
        int32_t Rate;
        const char* Wire;
    };
    // The rate field takes six bytes, so shorter texts are filled up with NULs: 5 becomes 0.05 and
    // two NULs, while 9999 leaves room for just one.
    const TCase Cases[] = {{0, "0.00\0\0"}, {5, "0.05\0\0"}, {100, "1.00\0\0"}, {1234, "12.34\0"}, {9999, "99.99\0"}};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Rate);
        Driver.SetTax(9, u"", Case.Rate);
        // The length 6 is given explicitly because a string built from the bare pointer would end
        // at the first NUL and lose the padding.
        ExpectSent(Printer.Requests().size() - 1, 'F', "9\0"s + std::string(Case.Wire, 6) + Nuls(21) + "14032026\0"s);
    }
}

// The order is connection, generation, index, rate, date. A caller with several mistakes gets the
// error of the first check that fails.
TEST_F(DeviceTables, TaxRefusalsComeInTheirOrder)
{
    ExpectRefused<EVantConnClosed>([&] { Driver.SetTax(2, u"", 1800); }, 2, 0);
    OpenRow(2, "2.0");  // generation 2: no programmable taxes, whatever the arguments
    ExpectRefused<EVantUnsupported>([&] { Driver.SetTax(-1, u"", 10000); }, 6, 0);
    EXPECT_EQ(Driver.ErrMessage(),
              u"Операция не поддерживается используемой ККМ:\r\nчтение / изменение программируемых налоговых ставок");
    Driver.Close(false);

    OpenRow(2);
    struct TCase {
        int32_t Index, Rate, CodeEx;
    };
    // An index above 9 has no one-digit form: refused, so that its last
    // digit cannot reprogram another tax.
    const TCase Cases[] = {{-1, 1800, 27},        {10, 1800, 27},        {15, 1800, 27},
                           {INT32_MAX, 1800, 27}, {INT32_MIN, 1800, 27}, {0, -1, 41},
                           {0, 10000, 41},        {0, INT32_MIN, 41},    {-1, 10000, 27}};
    // The last row has both index and rate wrong and still gives 27, so the index is looked at
    // first. The highest accepted rate is 9999, as the test above shows.
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(std::to_string(Case.Index) + " " + std::to_string(Case.Rate));
        ExpectRefused<EVantInvalidArg>([&] { Driver.SetTax(Case.Index, u"", Case.Rate); }, 14, Case.CodeEx);
    }
    // With valid arguments the date of the platform clock is the last thing that can refuse.
    Platform.LocalTimes = {DateOf(1999, 1, 1)};
    ExpectRefused<EVantInvalidArg>([&] { Driver.SetTax(1, u"", 1000); }, 14, 33);
}

// The record is 25 bytes: four NULs, then the number filled up to 21. An empty number is accepted
// and sends NULs alone.
TEST_F(DeviceTables, SerialNumberOfAtMostSevenDigits)
{
    OpenRow(2);
    Driver.SetSerialNumber(u"7654321");
    ExpectSent(1, ']', Nuls(4) + "7654321" + Nuls(14));
    EXPECT_EQ(Driver.SerialNumber(), u"0012345");  // as identified, not as written
    Driver.SetSerialNumber(u"");
    ExpectSent(2, ']', Nuls(25));

    // The full-width digits count as digits in Unicode but are refused, as are a leading space and
    // a sign: only the ASCII digits pass.
    for (const char16_t* Bad : {u"12345678", u"12a", u"a1234567", u" 123", u"１２３", u"-1"}) {
        SCOPED_TRACE(TextToUtf8(Bad));
        ExpectRefused<EVantInvalidArg>([&] { Driver.SetSerialNumber(Bad); }, 14, 40);
    }
    Driver.Close(false);
    OpenRow(3);  // generation 1
    ExpectRefused<EVantUnsupported>([&] { Driver.SetSerialNumber(u"1"); }, 6, 0);
}

// Each of the four lines takes 41 bytes, 40 characters and a NUL. The 42-character line loses its
// final 78 on the wire, the tab goes out as a question mark, and the backslash text is sent as it
// stands, not as an escape.
TEST_F(DeviceTables, HeaderLinesAreCutOnTheWireAndKeptWhole)
{
    ExpectRefused<EVantConnClosed>([&] { Driver.SetHeader(u"", u"", u"", u""); }, 2, 0);
    OpenRow(3);                                                        // every generation takes a header
    const TText Long = u"ООО Ромашка, ул. Садовая 1, касса 12345678";  // 42 characters
    ASSERT_EQ(Long.size(), 42u);
    Driver.SetHeader(Long, u"a\tb", u"", u"\\x41");
    ExpectSent(
        1, '9',
        "\x8E\x8E\x8E \x90\xAE\xAC\xA0\xE8\xAA\xA0, \xE3\xAB. \x91\xA0\xA4\xAE\xA2\xA0\xEF 1, \xAA\xA0\xE1\xE1\xA0 123456\0"s +
            "a?b" + Nuls(38) + Nuls(41) + "\\x41" + Nuls(37));
    // The properties return what the caller passed, not the text cut for the wire.
    EXPECT_EQ(Driver.HeaderLine1(), Long);
    EXPECT_EQ(Driver.HeaderLine2(), u"a\tb");
    EXPECT_EQ(Driver.HeaderLine4(), u"\\x41");

    // Refused by the device: the lines stay as they were.
    Printer.Plan({.Result = 11});
    EXPECT_THROW(Driver.SetHeader(u"new", u"", u"", u""), EVantEcrError);
    EXPECT_EQ(Driver.HeaderLine1(), Long);

    Driver.Close(false);  // the results go with the connection
    EXPECT_EQ(Driver.HeaderLine1(), u"");
}

// Three bytes hold the number and 41 the name, so "Bakery" is followed by 35 NULs.
TEST_F(DeviceTables, DepartmentNames)
{
    OpenRow(2);
    Driver.SetDepartName(7, u"Bakery");
    ExpectSent(1, 'V', "7\0\0Bakery"s + Nuls(35));
    Driver.SetDepartName(99, u"");
    ExpectSent(2, 'V', "99\0"s + Nuls(41));
    for (int32_t Bad : {-1, 100, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(Bad);
        ExpectRefused<EVantInvalidArg>([&] { Driver.SetDepartName(Bad, u"x"); }, 14, 22);
    }
    Driver.Close(false);
    OpenRow(6);  // generation 8
    // 100 is out of range as well, but the generation is checked before the number.
    ExpectRefused<EVantUnsupported>([&] { Driver.SetDepartName(100, u"x"); }, 6, 0);
}

// Four bytes hold the number and 21 the text. "THANK YOU FOR BUYING" is exactly 20 characters, so
// " HERE" is dropped and one NUL remains. Numbers 0 and 999 are accepted, their neighbours
// refused.
TEST_F(DeviceTables, Titles)
{
    OpenRow(2);
    Driver.SetTitle(12, u"THANK YOU FOR BUYING HERE");
    ExpectSent(1, '[', "12\0\0THANK YOU FOR BUYING"s + "\0"s);
    Driver.SetTitle(999, u"x");
    ExpectSent(2, '[', "999\0x"s + Nuls(20));
    Driver.SetTitle(0, u"x");
    ExpectSent(3, '[', "0\0\0\0x"s + Nuls(20));
    for (int32_t Bad : {-1, 1000, INT32_MAX}) {
        SCOPED_TRACE(Bad);
        ExpectRefused<EVantInvalidArg>([&] { Driver.SetTitle(Bad, u"x"); }, 14, 39);
    }
    struct TCase {
        int Row;
        const char* Firmware;
    };
    // Generation 9 reads its titles but takes no new ones; generation 1 has none.
    for (const TCase& Case : {TCase{1, nullptr}, TCase{3, nullptr}}) {
        SCOPED_TRACE(Case.Row);
        // Closes the connection left by the previous round, or by the first part of the test,
        // before the printer takes a new identity.
        Driver.Close(false);
        OpenRow(Case.Row, Case.Firmware);
        ExpectRefused<EVantUnsupported>([&] { Driver.SetTitle(1000, u"x"); }, 6, 0);
    }
}

TEST_F(DeviceTables, OperatorPasswordsOnlyWhereEachOperatorHasOne)
{
    OpenRow(2);
    // The operator number 100 is also out of range, yet the missing support is what gets reported.
    ExpectRefused<EVantUnsupported>([&] { Driver.SetOperPassword(100, u"x", u"1"); }, 6, 0);
    EXPECT_EQ(Driver.ErrMessage(),
              u"Операция не поддерживается используемой ККМ:\r\nиспользование различных паролей операторов");
    Driver.Close(false);

    OpenRow(12, "1.0 BY B8.00");
    Driver.SetOperPassword(5, u"Anna", u"123456");
    // The password field is four characters and a NUL, so 123456 is cut to 1234. The number takes
    // three bytes and the name 41, as in a department record.
    ExpectSent(2, '7',
               "1234\0"
               "5\0\0Anna"s +
                   Nuls(37));
    Driver.SetOperPassword(99, u"", u"12");
    // A short password is filled up with NULs to the same five bytes.
    ExpectSent(3, '7',
               "12\0\0\0"
               "99\0"s +
                   Nuls(41));
    // The link password is another matter: neither the driver's nor the device's changes.
    EXPECT_EQ(Driver.Password(), u"8536");
    EXPECT_EQ(Printer.Password(), Sim::TSimPrinter::DefaultPassword);
    for (int32_t Bad : {-1, 100, INT32_MIN}) {
        SCOPED_TRACE(Bad);
        ExpectRefused<EVantInvalidArg>([&] { Driver.SetOperPassword(Bad, u"x", u"4321"); }, 14, 6);
    }
    // A refusal names its cause, never the secret.
    Printer.Plan({.Result = 21});
    EXPECT_THROW(Driver.SetOperPassword(1, u"x", u"4321"), EVantEcrError);
    // The plan makes the device refuse, so this checks the message of a failure that came after
    // the password was sent.
    EXPECT_EQ(Driver.ErrMessage().find(u"4321"), TText::npos);
}

}  // namespace
}  // namespace Vant::Test
