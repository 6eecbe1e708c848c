// The electronic control tape against the simulated printer: each
// operation's request bytes, the refusals in their order, the status word
// and its snapshot, and what Close resets.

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

// The three constants are row indexes, not generation numbers: TConnected hands the value on as
// the row of the device, so Gen8 is row 6 and Gen9 is row 8.
constexpr int Gen8 = 6;    // ВАНТРЕЛ-731.1К, with EKLZ
constexpr int Gen9 = 8;    // Вантрел-736K, with EKLZ
constexpr int NoEKLZ = 2;  // ВАНТРЕЛ-731.1Ф VQT B3.01

// An activated EKLZ, with days enough closed for any shift number.
struct TConnected : TConnectedDriver<> {
    // Both settings keep the simulated device from refusing a valid request for its own reasons. A
    // test that needs a tape not yet activated sets the flag back after construction.
    explicit TConnected(int Row)
        : TConnectedDriver({Row}, [](Sim::TSimPrinter& Printer) {
              Printer.EKLZ().Activated = true;
              Printer.FiscalMemory().Records = 9999;
          })
    {
    }

    // Compares all seven getters at once, so a bit decoded into the wrong field fails as surely as
    // a missing one. Six of the arguments are plain bools, so their order is the only thing that
    // tells them apart at the call. The getters read what the driver holds; no request is sent
    // here.
    void ExpectState(bool Activated, TVantOperType Oper, bool Archiving, bool Reporting, bool DayOpened,
                     bool FatalError, bool Attention) const
    {
        EXPECT_EQ(Driver.EKLZActivated(), Activated);
        EXPECT_EQ(Driver.EKLZOper(), Oper);
        EXPECT_EQ(Driver.EKLZArchiving(), Archiving);
        EXPECT_EQ(Driver.EKLZReporting(), Reporting);
        EXPECT_EQ(Driver.EKLZDayOpened(), DayOpened);
        EXPECT_EQ(Driver.EKLZFatalError(), FatalError);
        EXPECT_EQ(Driver.EKLZAttention(), Attention);
    }
};

using TCall = std::function<void(TVantrelFPrt&)>;

// Each case makes one call on a fresh connection and compares the whole frame, checksum included.
// For activation, which has no data, the sum is 58+38+35+33+36 = 12E hexadecimal, so the frame
// carries the digits 2E before ETX.
TEST(EKLZ, EachSendsItsRequest)
{
    struct TCase {
        const char* What;
        TCall Call;
        char Cmd;
        // The record between the password's NUL and the checksum. For command Y it is 20 bytes:
        // the report kind at 0, the first bound at 2 and the second at 11, each closed by a NUL.
        // Unused fields stay NUL but are still sent, so the length never varies with the report.
        std::vector<uint8_t> Data;
        const char* Printed;  // as the device's report list tells it, or nullptr
    };
    // The kind digit pairs the full and the short form: 2 and 3 by shift number, 4 and 5 by date.
    // The first bound has eight bytes, 2 to 9, so the longest document number, 99999999, fills it
    // and byte 10 is left as its NUL.
    const TCase Cases[] = {
        {"activation", [](TVantrelFPrt& D) { D.EKLZActivate(); }, 'X', {}, nullptr},
        {"closing of the archive", [](TVantrelFPrt& D) { D.EKLZCloseArchive(); }, 'Z', {}, nullptr},
        {"activation report", [](TVantrelFPrt& D) { D.EKLZActivationReport(); }, 'Y', Layout(20, {{0, "0"}}), "0::"},
        {"shift 12",
         [](TVantrelFPrt& D) { D.EKLZDayReport(12); },
         'Y',
         {'1', 0, '1', '2', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         "1:12:"},
        {"shifts 1 to 9999 in full", [](TVantrelFPrt& D) { D.EKLZReportByNum(true, 1, 9999); }, 'Y',
         Layout(20, {{0, "2"}, {2, "1"}, {11, "9999"}}), "2:1:9999"},
        {"shifts 5 to 3, short: the range goes as given", [](TVantrelFPrt& D) { D.EKLZReportByNum(false, 5, 3); }, 'Y',
         Layout(20, {{0, "3"}, {2, "5"}, {11, "3"}}), "3:5:3"},
        {"March 2005 in full, times dropped",
         [](TVantrelFPrt& D) {
             // The times stand on both bounds to show that only the calendar day reaches the
             // record: 23:59 on 1 March must give 01032005, not the day after.
             D.EKLZReportByDate(true, DateOf(2005, 3, 1) + TimeOf(23, 59), DateOf(2005, 3, 31) + TimeOf(12, 0));
         },
         'Y', Layout(20, {{0, "4"}, {2, "01032005"}, {11, "31032005"}}), "4:01032005:31032005"},
        {"2000 to 9999 short",
         [](TVantrelFPrt& D) { D.EKLZReportByDate(false, DateOf(2000, 1, 1), DateOf(9999, 12, 31)); }, 'Y',
         Layout(20, {{0, "5"}, {2, "01012000"}, {11, "31129999"}}), "5:01012000:31129999"},
        {"document 0", [](TVantrelFPrt& D) { D.EKLZDocByNum(0); }, 'Y', Layout(20, {{0, "6"}, {2, "0"}}), "6:0:"},
        {"document 99999999: its NUL is the separator", [](TVantrelFPrt& D) { D.EKLZDocByNum(99999999); }, 'Y',
         Layout(20, {{0, "6"}, {2, "99999999"}}), "6:99999999:"},
        {"control tape of shift 9999", [](TVantrelFPrt& D) { D.EKLZControlByNum(9999); }, 'Y',
         Layout(20, {{0, "7"}, {2, "9999"}}), "7:9999:"},
        {"status", [](TVantrelFPrt& D) { D.EKLZQueryStatus(); }, '\\', Layout(4, {{0, "318"}}), nullptr},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        // A new connection for each case keeps the request log and the report list down to what
        // this one call caused.
        TConnected Connected(Gen9);
        Connected.Printer.EKLZ().Activated = Case.Cmd != 'X';  // activated, but not before its activation
        Case.Call(Connected.Driver);
        EXPECT_EQ(Connected.Driver.ErrCode(), 0) << TextToUtf8(Connected.Driver.ErrMessage());
        // Equality with a single letter also proves that the driver adds no request of its own,
        // such as a status query after the report.
        EXPECT_EQ(Connected.Sent(), std::string(1, Case.Cmd));
        EXPECT_EQ(Connected.Printer.Requests().back().Frame, RequestFrame(Case.Cmd, Case.Data));
        // Activation, closing of the archive and the status query carry nullptr, as their effect
        // is not checked through the report list.
        if (Case.Printed) {
            // The list must hold exactly one entry, so a report printed twice fails too.
            EXPECT_EQ(Connected.Printer.EKLZ().Reports, std::vector<std::string>{Case.Printed});
        }
    }
}

// The order is connection, then support by the device, then the arguments. Several calls are wrong
// in two ways at once, so the code they give shows which check ran first: shift 0 without an EKLZ
// must give VANT_ERR_UNSUPPORTED, not VANT_ERR_INVALID_ARG.
TEST(EKLZ, RefusalsComeInOrderAndSendNothing)
{
    // The details begin with a colon and a line break because they are joined straight to the
    // fixed text of the error class.
    const TText Unsupported = u":\r\nработа с ЭКЛЗ";
    const TText BadNum = u":\r\nневерный номер фискальной записи";
    const TText BadDate = u":\r\nдата задана неверно";
    struct TCase {
        const char* What;
        int Row;
        TCall Call;
        int32_t Code, CodeEx;
        // Compared with the end of the message only; the fixed text before it is the business of
        // the error tests.
        TText Detail;
    };
    // The values lie just outside the accepted ranges, 1 to 9999 for shifts and 0 to 99999999 for
    // documents, and at the limits of int32_t. Both bounds of a range are tried, each beside a
    // valid partner, so checking only one of them would show.
    const TCase Cases[] = {
        // Without an EKLZ, before any argument.
        {"activation without EKLZ", NoEKLZ, [](TVantrelFPrt& D) { D.EKLZActivate(); }, VANT_ERR_UNSUPPORTED, 0,
         Unsupported},
        {"archive without EKLZ", NoEKLZ, [](TVantrelFPrt& D) { D.EKLZCloseArchive(); }, VANT_ERR_UNSUPPORTED, 0,
         Unsupported},
        {"status without EKLZ", NoEKLZ, [](TVantrelFPrt& D) { D.EKLZQueryStatus(); }, VANT_ERR_UNSUPPORTED, 0,
         Unsupported},
        {"shift 0 without EKLZ", NoEKLZ, [](TVantrelFPrt& D) { D.EKLZDayReport(0); }, VANT_ERR_UNSUPPORTED, 0,
         Unsupported},
        {"a date of 1999 without EKLZ", NoEKLZ,
         [](TVantrelFPrt& D) { D.EKLZReportByDate(true, DateOf(1999, 12, 31), DateOf(2005, 1, 1)); },
         VANT_ERR_UNSUPPORTED, 0, Unsupported},
        // The arguments.
        {"shift 0", Gen8, [](TVantrelFPrt& D) { D.EKLZDayReport(0); }, VANT_ERR_INVALID_ARG, 44, BadNum},
        {"shift 10000", Gen8, [](TVantrelFPrt& D) { D.EKLZDayReport(10000); }, VANT_ERR_INVALID_ARG, 44, BadNum},
        {"shift -1", Gen8, [](TVantrelFPrt& D) { D.EKLZDayReport(-1); }, VANT_ERR_INVALID_ARG, 44, BadNum},
        {"first shift 0", Gen8, [](TVantrelFPrt& D) { D.EKLZReportByNum(true, 0, 5); }, VANT_ERR_INVALID_ARG, 44,
         BadNum},
        {"last shift 10000", Gen8, [](TVantrelFPrt& D) { D.EKLZReportByNum(false, 5, 10000); }, VANT_ERR_INVALID_ARG,
         44, BadNum},
        {"document -1", Gen8, [](TVantrelFPrt& D) { D.EKLZDocByNum(-1); }, VANT_ERR_INVALID_ARG, 44, BadNum},
        {"document 100000000", Gen8, [](TVantrelFPrt& D) { D.EKLZDocByNum(100000000); }, VANT_ERR_INVALID_ARG, 44,
         BadNum},
        {"document INT32_MAX", Gen8, [](TVantrelFPrt& D) { D.EKLZDocByNum(INT32_MAX); }, VANT_ERR_INVALID_ARG, 44,
         BadNum},
        {"control tape of shift 0", Gen8, [](TVantrelFPrt& D) { D.EKLZControlByNum(0); }, VANT_ERR_INVALID_ARG, 44,
         BadNum},
        {"control tape of shift INT32_MIN", Gen8, [](TVantrelFPrt& D) { D.EKLZControlByNum(INT32_MIN); },
         VANT_ERR_INVALID_ARG, 44, BadNum},
        {"a first date of 1999", Gen8,
         [](TVantrelFPrt& D) { D.EKLZReportByDate(true, DateOf(1999, 12, 31), DateOf(2005, 1, 1)); },
         VANT_ERR_INVALID_ARG, 33, BadDate},
        {"a last date before 1900", Gen8, [](TVantrelFPrt& D) { D.EKLZReportByDate(false, DateOf(2005, 1, 1), -1); },
         VANT_ERR_INVALID_ARG, 33, BadDate},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        TConnected Connected(Case.Row);
        // The exception type differs between the cases, so any throw will do here; the codes below
        // tell which refusal it was.
        EXPECT_ANY_THROW(Case.Call(Connected.Driver));
        EXPECT_EQ(Connected.Driver.ErrCode(), Case.Code);
        EXPECT_EQ(Connected.Driver.ErrCodeEx(), Case.CodeEx);
        const TText& Message = Connected.Driver.ErrMessage();
        EXPECT_TRUE(Message.ends_with(Case.Detail)) << TextToUtf8(Message);
        // An empty log means the refusal came before the first byte was sent, so the device's
        // state cannot have changed.
        EXPECT_EQ(Connected.Sent(), "");
    }

    // Declared before the driver that is built on it, so it is destroyed after it.
    TTestPlatform Platform;
    TVantrelFPrt Closed{nullptr, Platform};
    // Shift 0 and document -1 would be refused as arguments on an open connection. Here they must
    // not get that far, as the closed connection is found first.
    const TCall Calls[] = {
        [](TVantrelFPrt& D) { D.EKLZActivate(); },
        [](TVantrelFPrt& D) { D.EKLZCloseArchive(); },
        [](TVantrelFPrt& D) { D.EKLZActivationReport(); },
        [](TVantrelFPrt& D) { D.EKLZDayReport(0); },
        [](TVantrelFPrt& D) { D.EKLZReportByNum(true, 0, 0); },
        [](TVantrelFPrt& D) { D.EKLZReportByDate(true, 0, 0); },
        [](TVantrelFPrt& D) { D.EKLZDocByNum(-1); },
        [](TVantrelFPrt& D) { D.EKLZControlByNum(0); },
        [](TVantrelFPrt& D) { D.EKLZQueryStatus(); },
    };
    for (const TCall& Call : Calls) {
        EXPECT_THROW(Call(Closed), EVantConnClosed);
        EXPECT_EQ(Closed.ErrCode(), VANT_ERR_CONN_CLOSED);
    }
}

// Each word is put straight into the simulated parameter and read back through a query. The cases
// differ in few bits, so a failure points to the bit that was misread.
TEST(EKLZ, TheStatusWordGivesEachState)
{
    struct TCase {
        const char* Word;
        bool Activated;
        TVantOperType Oper;
        bool Archiving, Reporting, DayOpened, FatalError, Attention;
    };
    // The low byte of 0068 is 0110 1000: bit 3 is activated, bit 5 an open operation, bit 6 an
    // open day. With bit 5 set, bits 0 and 1 choose the operation: 0 sale, 1 buying, 2 refund, 3
    // buying refund. Bit 7 is the fatal error and bit 15 the attention flag; bits 2 and 4 are
    // archiving and reporting between them.
    const TCase Cases[] = {
        {"0068", true, votSale, false, false, true, false, false},
        {"0048", true, votUnknown, false, false, true, false, false},
        {"8000", false, votUnknown, false, false, false, false, true},
        {"0021", false, votBuying, false, false, false, false, false},
        {"0022", false, votRefund, false, false, false, false, false},
        {"0023", false, votBuyingRefund, false, false, false, false, false},
        {"0003", false, votUnknown, false, false, false, false, false},  // no operation open: bits 0 and 1 mean nothing
        {"0094", false, votUnknown, true, true, false, true, false},
        {"7F00", false, votUnknown, false, false, false, false, false},        // bits 8 to 14 are not the EKLZ's
        {"00c8 and more", true, votUnknown, false, false, true, true, false},  // only four digits are read
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Word);
        TConnected Connected(Gen8);
        // Parameter 318 is the one the status request names in its data, so this word is what the
        // next query receives.
        Connected.Printer.Registers().Parameters[318] = Case.Word;
        Connected.Driver.EKLZQueryStatus();
        EXPECT_EQ(Connected.Driver.ErrCode(), 0) << TextToUtf8(Connected.Driver.ErrMessage());
        Connected.ExpectState(Case.Activated, Case.Oper, Case.Archiving, Case.Reporting, Case.DayOpened,
                              Case.FatalError, Case.Attention);
    }
}

// The state changes only when a whole valid word has arrived. Both ways to fail are tried: an
// answer that cannot be decoded and an error code from the device.
TEST(EKLZ, AFailedStatusQueryLeavesTheLastState)
{
    TConnected Connected(Gen9);
    // 80E8 sets bits 15, 7, 6, 5 and 3, which makes five of the seven values differ from their
    // reset state. Either a reset or a partial update would therefore be seen below.
    Connected.Printer.Registers().Parameters[318] = "80E8";
    Connected.Driver.EKLZQueryStatus();
    Connected.ExpectState(true, votSale, false, false, true, true, true);

    // A letter outside the hexadecimal digits, a word that is too short and an empty one all count
    // as bad hexadecimal. The first two start with sound digits, so storing anything before the
    // whole word is checked would show.
    for (const char* Word : {"80G8", "80", ""}) {
        SCOPED_TRACE(Word);
        Connected.Printer.Registers().Parameters[318] = Word;
        EXPECT_THROW(Connected.Driver.EKLZQueryStatus(), EVantBadResponse);
        EXPECT_EQ(Connected.Driver.ErrCodeEx(), VANT_BRE_INVALID_HEX);
        Connected.ExpectState(true, votSale, false, false, true, true, true);
    }

    // 0000 is a valid word that would clear every flag, so the old state can survive only if the
    // device's error is noticed before the word is used.
    Connected.Printer.Registers().Parameters[318] = "0000";
    Connected.Printer.Plan(Sim::TFault{.Result = 50});
    EXPECT_THROW(Connected.Driver.EKLZQueryStatus(), EVantEcrError);
    EXPECT_EQ(Connected.Driver.ErrCodeEx(), 50);
    Connected.ExpectState(true, votSale, false, false, true, true, true);
}

// The driver never infers the state from its own commands. Activation and closing of the archive
// change the device, but the getters follow only after EKLZQueryStatus.
TEST(EKLZ, TheStateIsASnapshotOfTheLastQuery)
{
    TConnected Connected(Gen8);
    // Undoes the default of TConnected, since the simulated device refuses to activate a tape that
    // is already active.
    Connected.Printer.EKLZ().Activated = false;
    Connected.Driver.EKLZActivate();
    EXPECT_TRUE(Connected.Printer.EKLZ().Activated);
    EXPECT_EQ(Connected.Printer.Registers().EKLZRest, "11");
    EXPECT_FALSE(Connected.Driver.EKLZActivated());  // no query yet
    Connected.Driver.EKLZQueryStatus();
    Connected.ExpectState(true, votUnknown, true, false, false, false, false);

    // The device's refusal reaches the caller with its code.
    EXPECT_THROW(Connected.Driver.EKLZActivate(), EVantEcrError);
    // The general code says that the device refused; the extended code carries the device's own
    // number, 77 here and 79 for closing an archive twice.
    EXPECT_EQ(Connected.Driver.ErrCode(), VANT_ERR_ECR_ERROR);
    EXPECT_EQ(Connected.Driver.ErrCodeEx(), 77);

    Connected.Driver.EKLZCloseArchive();
    // The archive is closed by now, yet archiving still reads true: this is the answer of the
    // query before it.
    Connected.ExpectState(true, votUnknown, true, false, false, false, false);
    Connected.Driver.EKLZQueryStatus();
    Connected.ExpectState(true, votUnknown, false, false, false, false, false);
    EXPECT_THROW(Connected.Driver.EKLZCloseArchive(), EVantEcrError);
    EXPECT_EQ(Connected.Driver.ErrCodeEx(), 79);
    // The refused second X and second Z are in the log as well, because these refusals come from
    // the device and not from the driver.
    EXPECT_EQ(Connected.Sent(), "X\\XZ\\Z");
}

TEST(EKLZ, CloseResetsTheState)
{
    TConnected Connected(Gen9);
    // All bits set gives every state value something other than its reset value, so a field that
    // Close forgets cannot pass unnoticed.
    Connected.Printer.Registers().Parameters[318] = "FFFF";
    Connected.Driver.EKLZQueryStatus();
    Connected.Driver.QueryResourceInfo(false);
    // An assertion that stops the test: a zero after Close would prove nothing if the count had
    // never been filled.
    ASSERT_EQ(Connected.Driver.EKLZRest(), 12);
    Connected.ExpectState(true, votBuyingRefund, true, true, true, true, true);

    Connected.Driver.Close(false);
    EXPECT_EQ(Connected.Driver.EKLZRest(), 0);
    Connected.ExpectState(false, votUnknown, false, false, false, false, false);

    // The next connection starts from the reset state.
    Connected.Connect();
    // Support is known again as soon as the device is connected, while the remaining count and the
    // state stay at zero until they are queried.
    EXPECT_TRUE(Connected.Driver.EKLZSupported());
    EXPECT_EQ(Connected.Driver.EKLZRest(), 0);
    Connected.ExpectState(false, votUnknown, false, false, false, false, false);
}

}  // namespace
}  // namespace Vant::Test
