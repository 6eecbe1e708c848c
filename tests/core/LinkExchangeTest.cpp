// The exchange: the request frame, the timeouts of a command, the ACK and ENQ
// rounds, and the order in which an answer is checked.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "Link.h"
#include "RecordingHost.h"
#include "ScriptedPort.h"
#include "TestPlatform.h"
#include "VantErrors.h"

namespace Vant::Test {
namespace {

using namespace std::string_literals;
using TStrings = std::vector<std::string>;

// The 15-byte answer header: echo, status word, result, status byte, each
// followed by its NUL.
std::string Header(char Cmd, const char* EcrStatus, const char* Result, const char* DevStatus)
{
    return std::string(1, Cmd) + '\0' + EcrStatus + '\0' + Result + '\0' + DevStatus + '\0';
}

// STX, the body, its checksum (the sum of the body's bytes, low byte in two
// upper-case digits) and the terminator.
std::string Frame(const std::string& Body, char Terminator = '\x03')
{
    unsigned Sum = 0;
    for (unsigned char C : Body) Sum += C;
    return "\x02" + Body + TRecordingHost::Hex(uint8_t(Sum)) + Terminator;
}

// The request frame of 'T' with the password 8536: T=54 8=38 5=35 3=33 6=36, sum 12A.
const std::string RequestT = "\x02"
                             "T8536\0"
                             "2A\x03"s;
// Its answer with all digits zero: 54 + ten times 30 = 234.
const std::string AnswerT = "\x02"
                            "T\0"
                            "0000\0"
                            "0000\0"
                            "00\0"
                            "34\x03"s;

class LinkExchange : public ::testing::Test {
protected:
    void SetUp() override
    {
        Host.Link = &Link;
        Port = &Platform.SupplyPort(std::make_unique<TScriptedPort>(&Platform.Clock));
        Link.OpenPort(1, 9600);
        Port->TimeoutsSet.clear();
    }

    // The read timeout constants set since the port was opened.
    std::vector<uint32_t> TimeoutsApplied() const
    {
        std::vector<uint32_t> Result;
        for (const TPortTimeouts& T : Port->TimeoutsSet) {
            EXPECT_EQ(T, (TPortTimeouts{T.ReadTotalConstant, 50, T.ReadTotalConstant, 50, T.ReadTotalConstant}));
            Result.push_back(T.ReadTotalConstant);
        }
        return Result;
    }

    // What the driver wrote after its request frame.
    std::string Replies(const std::string& Request) const
    {
        EXPECT_EQ(Port->Output.substr(0, Request.size()), Request);
        return Port->Output.substr(std::min(Request.size(), Port->Output.size()));
    }

    TTestPlatform Platform;
    TRecordingHost Host;
    TLink Link{Host, Platform};
    TScriptedPort* Port = nullptr;
};

TEST_F(LinkExchange, ARequestIsPurgeThenFourWritesThenAYield)
{
    Link.SendRequest('T', {});
    EXPECT_EQ(Port->Purges, 1);
    EXPECT_EQ(Port->Writes, (TStrings{"\x02", "T8536\0"s, "2A", "\x03"}));
    EXPECT_EQ(Platform.Yields, 1);
}

// A listener hears each piece of the frame once it is on the port, in
// order; with nobody listening the frame is one write and one flush. The
// line sees the same bytes either way.
TEST_F(LinkExchange, AFrameIsOneWriteUnlessAHandlerHearsItsPieces)
{
    // 12A + A(41) + @(40) = 1AB
    const std::string Request = "\x02"
                                "T8536\0"
                                "A@"
                                "AB\x03"s;
    for (bool Hears : {true, false}) {
        SCOPED_TRACE(Hears ? "heard" : "nobody listens");
        Host.HearsSend = Hears;
        Host.Trace.clear();
        Port->Output.clear();
        Port->Writes.clear();
        Port->Flushes = 0;
        TStrings OnThePortWhenHeard;
        Host.OnDataSend = [&] { OnThePortWhenHeard.push_back(Port->Output); };
        uint8_t BCC = Link.StartRequest('T');
        Link.DataRequest(AsBytes("A"), BCC);
        Link.DataRequest(AsBytes("@"), BCC);
        Link.FinishRequest(BCC);
        EXPECT_EQ(Port->Output, Request);
        if (Hears) {
            EXPECT_EQ(Port->Writes, (TStrings{"\x02", "T8536\0"s, "A", "@", "AB", "\x03"}));
            EXPECT_EQ(Host.Trace,
                      (TStrings{"send 02", "send 543835333600", "send 41", "send 40", "send 4142", "send 03"}));
            EXPECT_EQ(OnThePortWhenHeard, (TStrings{"\x02", "\x02T8536\0"s, "\x02T8536\0A"s, "\x02T8536\0A@"s,
                                                    "\x02T8536\0A@AB"s, Request}));
            EXPECT_EQ(Port->Flushes, 6);
        } else {
            EXPECT_EQ(Port->Writes, TStrings{Request});
            EXPECT_EQ(Host.Trace, TStrings{"send 025438353336004140414203"});
            EXPECT_EQ(OnThePortWhenHeard, TStrings{Request});
            EXPECT_EQ(Port->Flushes, 1);
        }
    }
}

// A listener that closes the connection stops the frame where it heard it.
TEST_F(LinkExchange, AListenerThatClosesTheConnectionStopsTheLaterPieces)
{
    std::string Written;
    Host.OnDataSend = [&] {
        if (Port->Writes.size() < 2) return;
        Written = Port->Output;
        Link.ClosePort(true);
    };
    EXPECT_THROW(Link.SendRequest('T', AsBytes("A@")), EVantConnClosed);
    EXPECT_EQ(Written, "\x02T8536\0"s);
    EXPECT_EQ(Host.Trace, (TStrings{"send 02", "send 543835333600"}));
    EXPECT_FALSE(Link.Connected());
}

TEST_F(LinkExchange, TheChecksumCoversHeaderAndDataAndThePasswordIsFourBytes)
{
    struct TCase {
        const char16_t* Password;
        std::string Data;
        std::string Frame;
    };
    const TCase Cases[] = {
        // 12A + A(41) + @(40) = 1AB
        {u"8536", "A@",
         "\x02"
         "T8536\0"
         "A@"
         "AB\x03"s},
        // T + 1234 = 54 + CA = 11E; the fifth and sixth characters are not sent
        {u"123456", "",
         "\x02"
         "T1234\0"
         "1E\x03"s},
        // no password: four NULs
        {u"", "",
         "\x02"
         "T\0\0\0\0\0"
         "54\x03"s},
    };
    for (const TCase& Case : Cases) {
        Host.Password = Case.Password;
        Port->Output.clear();
        Link.SendRequest('T', AsBytes(Case.Data));
        EXPECT_EQ(Port->Output, Case.Frame) << TextToUtf8(Case.Password);
    }
}

TEST_F(LinkExchange, CorrectTimeoutsPicksTheClassAndAddsHalfASecondForTheSpeedChange)
{
    struct TCase {
        uint8_t Cmd;
        TVantCmdType CmdType;
        TVantProtocol Protocol;
        uint32_t Timeout;
        bool Internal;
    };
    const TCase Cases[] = {
        {'T', vctInternal, vprXOnXoff, 1000, true},   {'T', vctProtocol, vprBS, 1000, true},
        {'T', vctProtocol, vprXOnXoff, 30000, false}, {'T', vctProtocol, vprUnknown, 30000, false},
        {'T', vctExternal, vprBS, 30000, false},      {'C', vctInternal, vprBS, 1500, true},
        {'C', vctExternal, vprBS, 30500, false},
    };
    for (const TCase& Case : Cases) {
        Host.Protocol = Case.Protocol;
        Link.CorrectTimeouts(Case.Cmd, Case.CmdType);
        const uint32_t T = Case.Timeout;
        EXPECT_EQ(Port->GetTimeouts(), (TPortTimeouts{T, 50, T, 50, T})) << Case.Cmd << int(Case.CmdType);
        EXPECT_EQ(Link.Exchange().FInternalUsing, Case.Internal);
        EXPECT_EQ(Link.Exchange().FExternalUsing, !Case.Internal);
    }
}

// Commands in a row with the same timeouts set them once: a change of the
// setting sets them again, and so does the next command after a refusal,
// which leaves unknown what the port holds.
TEST_F(LinkExchange, TimeoutsAreSetOnlyWhenTheyChange)
{
    for (int Round = 0; Round < 2; ++Round) {
        Port->Arrive(AnswerT);
        Link.TransferSimple('T', vctInternal);
    }
    EXPECT_EQ(TimeoutsApplied(), std::vector<uint32_t>{1000});
    Host.InternalTimeout = 2000;
    Port->Arrive(AnswerT);
    Link.TransferSimple('T', vctInternal);
    EXPECT_EQ(TimeoutsApplied(), (std::vector<uint32_t>{1000, 2000}));

    Port->TimeoutsError = 87;
    EXPECT_THROW(Link.CorrectTimeouts('T', vctExternal), ESystemError);
    Port->TimeoutsError.reset();
    Port->Arrive(AnswerT);
    Link.TransferSimple('T', vctInternal);
    EXPECT_EQ(TimeoutsApplied(), (std::vector<uint32_t>{1000, 2000, 2000}));
}

TEST_F(LinkExchange, RefusedTimeoutsLeaveNeitherMarkedApplied)
{
    Port->TimeoutsError = 87;
    EXPECT_THROW(Link.CorrectTimeouts('T', vctInternal), ESystemError);
    EXPECT_FALSE(Link.Exchange().FInternalUsing);
    EXPECT_FALSE(Link.Exchange().FExternalUsing);
}

// ACK, ACK, STX: the answer is read normally. The first generations keep
// sending ACK while they print, so there the wait turns external.
TEST_F(LinkExchange, AcksBeforeTheAnswerSwitchTheFirstGenerationsToTheExternalTimeout)
{
    struct TCase {
        int32_t Generation;
        TVantCmdType CmdType;
        std::vector<uint32_t> Timeouts;
    };
    const TCase Cases[] = {
        {1, vctInternal, {1000, 30000}},
        {0, vctProtocol, {1000, 30000}},
        {3, vctInternal, {1000}},
        {1, vctExternal, {30000}},
    };
    for (const TCase& Case : Cases) {
        Host.Generation = Case.Generation;
        Host.Protocol = vprBS;
        Port->TimeoutsSet.clear();
        Port->Arrive("\x06\x06" + AnswerT);
        Link.TransferSimple('T', Case.CmdType);
        EXPECT_EQ(TimeoutsApplied(), Case.Timeouts) << Case.Generation;
        EXPECT_FALSE(Link.Exchange().FInternalUsing);
        EXPECT_FALSE(Link.Exchange().FExternalUsing);
        EXPECT_EQ(Port->Unread(), 0u);
    }
}

TEST_F(LinkExchange, TheRecordArrivesInTheCallersBuffer)
{
    Port->Arrive(Frame(Header('M', "0102", "0000", "48") + "12\0"s));
    uint8_t Record[3] = {0xFF, 0xFF, 0xFF};
    Link.TransferIn('M', vctInternal, Record);
    EXPECT_EQ(std::string(Record, Record + 3), "12\0"s);
    EXPECT_EQ(Host.Trace.back(), "status 0102 48");
    EXPECT_EQ(Platform.Yields, 2);  // after the request and after the answer
}

// Each row is an answer to a command that expects a 3-byte record. The
// status words are taken from every well-formed answer, also one with a
// device error; a device error wins over a wrong echo.
TEST_F(LinkExchange, AnswersAreCheckedInOrder)
{
    struct TCase {
        const char* Name;
        uint8_t Cmd;
        std::string Answer;
        int32_t Code;  // 0: success
        int32_t CodeEx;
        bool StatusTaken;
    };
    const std::string Record = "12\0"s;
    const std::string Good = Header('M', "0102", "0000", "48") + Record;
    const TCase Cases[] = {
        {"well formed", 'M', Frame(Good), 0, 0, true},
        {"lower-case checksum", 'M', "\x02" + Good + "9f\x03", 0, 0, true},
        {"result 000C carries no record", 'M', Frame(Header('M', "0102", "000C", "48")), 18, 12, true},
        {"result FFF3 is negative", 'M', Frame(Header('M', "0102", "FFF3", "48")), 18, -13, true},
        {"ETX inside the header", 'M',
         "\x02M\0"
         "01\x03"s,
         15, 9, false},
        {"ETX inside the record", 'M', "\x02" + Header('M', "0102", "0000", "48") + "1\x03", 15, 9, false},
        {"ETX inside the checksum", 'M', "\x02" + Good + "9\x03", 15, 9, false},
        {"another terminator", 'M', Frame(Good, 'X'), 15, 6, false},
        {"checksum mismatch", 'M', "\x02" + Good + "9B\x03", 15, 7, false},
        {"checksum not hexadecimal", 'M', "\x02" + Good + "G1\x03", 15, 2, false},
        {"result not hexadecimal", 'M', Frame(Header('M', "0102", "00X0", "48") + Record), 15, 2, false},
        {"status word not hexadecimal", 'M', Frame(Header('M', "01Z2", "0000", "48") + Record), 15, 2, false},
        {"status byte not hexadecimal", 'M', Frame(Header('M', "0102", "0000", "4-") + Record), 15, 2, false},
        {"separator not NUL", 'M',
         Frame("M 0102\0"
               "0000\0"
               "48\0"s +
               Record),
         15, 5, false},
        // Another command's answer, come late: not this one's, which never comes.
        {"wrong echo", 'M', Frame(Header('N', "0102", "0000", "48") + Record), 3, 0, false},
        {"device error under a wrong echo", 'M', Frame(Header('N', "0102", "0001", "48")), 3, 0, false},
        {"repeat echoes another letter", 'O', Frame(Header('K', "0102", "0000", "48") + Record), 0, 0, true},
        {"speed change ends unchecked", 'C', Frame(Header('C', "0102", "0000", "48") + Record, 'X'), 0, 0, true},
        // Two faults at once: the one checked first is the one reported.
        {"result read before the record", 'M', "\x02" + Header('M', "0102", "00X0", "48") + "\x03", 15, 2, false},
        {"terminator before checksum", 'M', "\x02" + Good + "9BX", 15, 6, false},
        {"checksum before separators", 'M',
         "\x02"
         "M 0102\0"
         "0000\0"
         "48\0"s +
             Record + "00\x03",
         15, 7, false},
        {"separators before status digits", 'M',
         Frame("M 01Z2\0"
               "0000\0"
               "48\0"s +
               Record),
         15, 5, false},
        {"status digits before the device error", 'M', Frame(Header('M', "01Z2", "000C", "48")), 15, 2, false},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Host.Trace.clear();
        Port->Arrive(Case.Answer);
        uint8_t Record3[3] = {};
        int32_t Code = 0, CodeEx = 0;
        try {
            Link.TransferIn(Case.Cmd, vctInternal, Record3);
        } catch (const EVantError& E) {
            Code = E.Code();
            CodeEx = E.CodeEx();
        }
        EXPECT_EQ(Code, Case.Code);
        EXPECT_EQ(CodeEx, Case.CodeEx);
        const bool StatusTaken = !Host.Trace.empty() && Host.Trace.back() == "status 0102 48";
        EXPECT_EQ(StatusTaken, Case.StatusTaken);
        EXPECT_EQ(Host.State, vcsIdle);
        // Leftovers are the next request's to purge; the script drops them here.
        while (Port->Unread() != 0) {
            uint8_t Byte;
            Port->Read(TBytes(&Byte, 1));
        }
    }
}

// The late answer to an earlier 'K', as it reaches the next command after
// that command's purge: status word 0010, result 0000, status byte 4C, no
// record; 4B + C1 + C0 + 77 = 243.
const std::string LateAnswerK = "\x02"
                                "K\0"
                                "0010\0"
                                "0000\0"
                                "4C\0"
                                "43\x03"s;

// Late answers to other commands ahead of the awaited one are dropped, their
// bytes heard as received: the command reads its own answer within its
// timeouts, takes the status words from it alone, and succeeds.
TEST_F(LinkExchange, LateAnswersToOtherCommandsAreDroppedAndTheOwnIsRead)
{
    struct TCase {
        const char* Name;
        std::string Ahead;
    };
    const TCase Cases[] = {
        {"a late answer", LateAnswerK},
        {"a late refusal", Frame(Header('K', "0010", "000C", "4C"))},
        {"a late answer with a record", Frame(Header('E', "0010", "0000", "4C") + "0012345\0"s)},
        {"two late answers", LateAnswerK + Frame(Header('H', "0010", "0000", "4C") + "30122024\0"
                                                                                     "1015\0"s)},
        {"a late answer, then the device's ACKs", LateAnswerK + "\x06\x06"},
        {"a late answer cut short", LateAnswerK.substr(0, 16)},
    };
    const std::string Answer = Frame(Header('M', "0102", "0000", "48") + "12\0"s);
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Host.Trace.clear();
        Port->Arrive(Case.Ahead + Answer);
        uint8_t Record[3] = {};
        Link.TransferIn('M', vctInternal, Record);
        EXPECT_EQ(std::string(Record, Record + 3), "12\0"s);
        std::string Heard;
        int32_t Statuses = 0;
        for (const std::string& Line : Host.Trace) {
            if (Line.rfind("recv ", 0) == 0) Heard += Line.substr(5);
            if (Line.rfind("status ", 0) == 0) ++Statuses;
        }
        EXPECT_EQ(Heard, TRecordingHost::Hex(AsBytes(Case.Ahead + Answer)));
        EXPECT_EQ(Statuses, 1);
        EXPECT_EQ(Host.Trace.back(), "status 0102 48");
        EXPECT_EQ(Port->Unread(), 0u);
        EXPECT_EQ(Host.State, vcsIdle);
    }
}

class LinkEnq : public LinkExchange {};

TEST_F(LinkEnq, AHandlerThatAsksForARetryGetsEotAndTheWaitGoesOn)
{
    Port->Arrive("\x05"
                 "48");
    Port->Arrive(AnswerT);
    int32_t DevErrCount = 0;
    TVantConnState During = vcsNone;
    Host.OnPrinterError = [&] {
        DevErrCount = Link.Exchange().FDevErrCount;
        During = Host.State;
        Host.Retry();
    };
    Link.TransferSimple('T', vctInternal);
    EXPECT_EQ(Replies(RequestT), "\x04");
    EXPECT_EQ(DevErrCount, 1);
    EXPECT_EQ(Link.Exchange().FDevErrCount, 0);
    EXPECT_EQ(During, vcsPrinterError);
    EXPECT_FALSE(Link.Exchange().FOperationCancelled);
    const TStrings Round{"recv 05", "recv 3438", "dev 48", "printer", "send 04", "recv 02"};
    EXPECT_NE(std::search(Host.Trace.begin(), Host.Trace.end(), Round.begin(), Round.end()), Host.Trace.end());
}

TEST_F(LinkEnq, AHandlerThatDoesNothingGetsSohOnTheExternalTimeout)
{
    Port->Arrive("\x05"
                 "48");
    Port->Arrive(AnswerT);
    Link.TransferSimple('T', vctInternal);
    EXPECT_EQ(Replies(RequestT), "\x01");
    EXPECT_EQ(TimeoutsApplied(), (std::vector<uint32_t>{1000, 30000}));
    EXPECT_TRUE(Link.Exchange().FOperationCancelled);
}

TEST_F(LinkEnq, DuringTheDisplayCommandTheDisplayIsNotified)
{
    const std::string Request = "\x02^8536\0"
                                "34\x03"s;  // 5E + D6 = 134
    Port->Arrive("\x05"
                 "48");
    Port->Arrive(Frame(Header('^', "0000", "0000", "00")));
    TVantConnState During = vcsNone;
    Host.OnDisplayError = [&] {
        During = Host.State;
        Host.Retry();
    };
    Link.TransferSimple('^', vctInternal);
    EXPECT_EQ(Replies(Request), "\x04");
    EXPECT_EQ(During, vcsDisplayError);
    EXPECT_EQ(std::count(Host.Trace.begin(), Host.Trace.end(), "printer"), 0);
}

TEST_F(LinkEnq, AStatusThatIsNotHexadecimalGetsNoReply)
{
    Port->Arrive("\x05"
                 "4G");
    try {
        Link.TransferSimple('T', vctInternal);
        FAIL();
    } catch (const EVantBadResponse& E) {
        EXPECT_EQ(E.CodeEx(), 2);
    }
    EXPECT_EQ(Replies(RequestT), "");
    EXPECT_EQ(std::count(Host.Trace.begin(), Host.Trace.end(), "printer"), 0);
}

// A handler that raises gives the operation up: SOH, the bytes before STX
// are skipped, the answer is read to its ETX whatever its length, and the
// handler's error leaves, unless the answer itself is faulty.
TEST_F(LinkEnq, AHandlerThatRaisesGivesUpAndItsErrorLeaves)
{
    struct TCase {
        const char* Name;
        std::string Answer;
        int32_t Code;
        int32_t CodeEx;
    };
    const int32_t HandlerCode = VANT_ERR_UNSUPPORTED;
    const TCase Cases[] = {
        {"user break", Frame(Header('T', "0102", "000A", "48")), HandlerCode, 0},
        {"a record of any length", Frame(Header('T', "0102", "0000", "48") + "hello, world"), HandlerCode, 0},
        {"another device error", Frame(Header('T', "0102", "000C", "48")), 18, 12},
        {"a faulty checksum", "\x02" + Header('T', "0102", "000A", "48") + "00\x03", 15, 7},
        {"too short to hold a checksum", "\x02" + Header('T', "0102", "000A", "48") + "0\x03", 15, 5},
        {"a late refusal of another command ahead of it",
         LateAnswerK + Frame(Header('K', "0010", "000C", "4C")) + Frame(Header('T', "0102", "000A", "48")), HandlerCode,
         0},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Port->Output.clear();
        Port->TimeoutsSet.clear();
        Port->Arrive("\x05"
                     "48");
        Port->Arrive("\x06\x15");  // skipped until STX
        Port->Arrive(Case.Answer);
        Host.OnPrinterError = [] { throw EVantUnsupported(); };
        int32_t Code = 0, CodeEx = 0;
        try {
            Link.TransferSimple('T', vctInternal);
        } catch (const EVantError& E) {
            Code = E.Code();
            CodeEx = E.CodeEx();
        }
        EXPECT_EQ(Code, Case.Code);
        EXPECT_EQ(CodeEx, Case.CodeEx);
        EXPECT_EQ(Replies(RequestT), "\x01");
        EXPECT_EQ(TimeoutsApplied(), (std::vector<uint32_t>{1000, 30000}));
        EXPECT_EQ(Port->Unread(), 0u);
        EXPECT_EQ(Link.Exchange().FDevErrCount, 0);
        EXPECT_EQ(Host.State, vcsIdle);
    }
}

TEST_F(LinkEnq, AHandlerThatClosesTheConnectionEndsTheCommandAtOnce)
{
    Port->Arrive("\x05"
                 "48");
    Port->Arrive(AnswerT);
    std::string Written;
    Host.OnPrinterError = [&] {
        Written = Port->Output;
        Link.ClosePort(true);
    };
    EXPECT_THROW(Link.TransferSimple('T', vctInternal), EVantConnClosed);
    EXPECT_EQ(Written, RequestT);
    EXPECT_EQ(Host.Trace.back(), "printer");  // no reply went out
    EXPECT_EQ(Link.Exchange().FDevErrCount, 0);
}

}  // namespace
}  // namespace Vant::Test
