// The port operations: opening and closing, writes held by XOFF or stalled,
// forced reads, the no-response notification and the connection states.

#include <gtest/gtest.h>

#include <memory>

#include "Link.h"
#include "RecordingHost.h"
#include "ScriptedPort.h"
#include "TestPlatform.h"
#include "VantErrors.h"

namespace Vant::Test {
namespace {

using TStrings = std::vector<std::string>;
using TStates = std::vector<TVantConnState>;

TEST(LinkPortName, ShortFormBelowTenDeviceNamespaceFromTen)
{
    // Windows opens only COM1 to COM9 by the bare name; from 10 on the name needs the device
    // prefix. The cases 9 and 10 stand on either side of that switch.
    const std::pair<int32_t, const char*> Cases[] = {
        {1, "COM1"}, {3, "COM3"}, {9, "COM9"}, {10, "\\\\.\\COM10"}, {24, "\\\\.\\COM24"}};
    for (const auto& [Num, Name] : Cases) EXPECT_EQ(PortName(Num), Name) << Num;
}

// The system's names back to numbers: "COM" in any case, then digits alone
// that fit a 32-bit integer; any other name has none (0).
TEST(LinkPortName, NumberOfANameIsComAndDigitsAlone)
{
    // Leading zeros are dropped, so COM007 gives 7 just as COM7 would. The last name carries the
    // largest 32-bit integer.
    const std::pair<const char16_t*, int32_t> Numbered[] = {
        {u"COM1", 1}, {u"COM3", 3}, {u"com12", 12}, {u"Com10", 10}, {u"COM007", 7}, {u"COM2147483647", 2147483647}};
    for (const auto& [Name, Num] : Numbered) EXPECT_EQ(PortNumberOfName(Name), Num) << TextToUtf8(Name);

    // COM0 counts as no number, since 0 is the answer for none. A full-width digit or a Cyrillic
    // letter that looks like C is refused too, and 2147483648 is one past the largest value that
    // fits.
    const char16_t* None[] = {u"CNCA0",         u"COM",           u"CO",    u"",          u"COM0",
                              u"LPT1",          u"COM+1",         u"COM-1", u" COM1",     u"COM 1",
                              u"COM1 ",         u"COM0x1A",       u"COM1A", u"COM\uFF11", u"\u0421OM1",
                              u"COM2147483648", u"COM99999999999"};
    for (const char16_t* Name : None) EXPECT_EQ(PortNumberOfName(Name), 0) << TextToUtf8(Name);
}

// Opens nothing by itself: a test hands the platform a port first and then calls OpenPort. Link is
// built from Host and Platform, so it is declared after them and destroyed before them.
class LinkPortOpen : public ::testing::Test {
protected:
    TTestPlatform Platform;
    TRecordingHost Host;
    TLink Link{Host, Platform};
};

TEST_F(LinkPortOpen, AppliesTheLineSpeedAndFiftyMsAByte)
{
    TScriptedPort& Port = Platform.SupplyPort(std::make_unique<TScriptedPort>());
    Link.OpenPort(3, 19200);
    EXPECT_EQ(Platform.OpenedNames, TStrings{"COM3"});
    EXPECT_TRUE(Link.Connected());
    EXPECT_EQ(Port.BaudRate, 19200);
    // The limit grows with the length: a read of 10 bytes may take 10 * 50 = 500 ms, with nothing
    // added on top.
    const TPortTimeouts Expected{.ReadInterval = 0,
                                 .ReadTotalMultiplier = 50,
                                 .ReadTotalConstant = 0,
                                 .WriteTotalMultiplier = 50,
                                 .WriteTotalConstant = 0};
    EXPECT_EQ(Port.TimeoutsSet, std::vector<TPortTimeouts>{Expected});
    EXPECT_TRUE(Host.States.empty());
}

TEST_F(LinkPortOpen, APortInUseLeavesNothingOpen)
{
    // No port was supplied, so the opening fails. FAIL() returns from the test, so the last check
    // is reached only through the EBaseError handler.
    try {
        Link.OpenPort(2, 9600);
        FAIL() << "opened";
    } catch (const EVantError&) {
        FAIL() << "a driver error in place of the port-opening error";
    } catch (const EBaseError& E) {
        EXPECT_EQ(E.Message(), u"Ошибка открытия порта.");
    }
    EXPECT_FALSE(Link.Connected());
}

TEST_F(LinkPortOpen, RefusedSettingsCloseThePortAgain)
{
    // The first round has the line settings refused, the second the timeouts. Both use the same
    // Link, so a failed opening must also leave it fit to open the next port.
    for (bool LineRefused : {true, false}) {
        auto Owned = std::make_unique<TScriptedPort>();
        // Taken before the move below, after which Owned is null.
        TScriptedPort* Port = Owned.get();
        (LineRefused ? Port->LineSettingsError : Port->TimeoutsError) = 87;
        Platform.SupplyPort(std::move(Owned));
        try {
            Link.OpenPort(1, 9600);
            FAIL() << "opened";
        } catch (const ESystemError& E) {
            EXPECT_EQ(E.ErrorCode(), 87);
        }
        EXPECT_FALSE(Link.Connected()) << LineRefused;
    }
}

// A close that fails still leaves the port closed: no stale handle that
// looks open and cannot be used.
TEST_F(LinkPortOpen, CloseMarksThePortClosedEvenWhenItFails)
{
    // ForceAbort decides only whether the caller hears of the failed close: true swallows the
    // error, false throws it. Either way Connected() must turn false.
    for (bool ForceAbort : {false, true}) {
        TScriptedPort& Port = Platform.SupplyPort(std::make_unique<TScriptedPort>());
        Port.CloseError = 6;
        Link.OpenPort(1, 9600);
        if (ForceAbort) {
            EXPECT_NO_THROW(Link.ClosePort(true));
        } else {
            EXPECT_THROW(Link.ClosePort(false), ESystemError);
        }
        EXPECT_FALSE(Link.Connected()) << ForceAbort;
        EXPECT_NO_THROW(Link.ClosePort(ForceAbort));  // a closed port is left alone
    }
}

// Starts each test with an open port. The port belongs to the platform once supplied, and Port is
// only a view of it for scripting and checking.
class LinkPort : public ::testing::Test {
protected:
    void SetUp() override
    {
        Host.Link = &Link;
        // The port runs on the platform's clock, so the delays scripted for it are simulated time
        // and no test really waits.
        Port = &Platform.SupplyPort(std::make_unique<TScriptedPort>(&Platform.Clock));
        Link.OpenPort(1, 9600);
    }

    TTestPlatform Platform;
    TRecordingHost Host;
    TLink Link{Host, Platform};
    TScriptedPort* Port = nullptr;
};

// The first round writes 3 of 10 bytes and leaves 7, so the line is checked and XOFF (13 hex) is
// reported. The further held rounds add nothing to the trace. Once the hold ends, XON (11 hex) is
// reported ahead of the remaining 7 bytes. The state stays at writing throughout, since a hold
// alone is not a missing answer.
TEST_F(LinkPort, XoffHoldIsReportedOnceAndXonOnceBeforeTheNextBytes)
{
    Port->AcceptWrite(3, true);
    Port->AcceptWrite(0, true);
    Port->AcceptWrite(0, true);
    Port->AcceptWrite(0, true);
    Port->AcceptWrite(7);
    Link.SendData(AsBytes("abcdefghij"));
    EXPECT_EQ(Port->Output, "abcdefghij");
    EXPECT_EQ(Host.Trace, (TStrings{"send 616263", "recv 13", "recv 11", "send 6465666768696A"}));
    EXPECT_EQ(Host.States, (TStates{vcsWriting, vcsIdle}));
    EXPECT_EQ(Port->Flushes, 1);
}

// Only a round that leaves more behind than it wrote looks at the line:
// 6 of 10 leaves 4 and simply writes again.
TEST_F(LinkPort, ARoundThatWroteMoreThanRemainsDoesNotCheckTheLine)
{
    Port->AcceptWrite(6);
    Port->AcceptWrite(4);
    Link.SendData(AsBytes("0123456789"));
    EXPECT_EQ(Port->Writes, (TStrings{"012345", "6789"}));
    EXPECT_EQ(Host.Trace, (TStrings{"send 303132333435", "send 36373839"}));
}

TEST_F(LinkPort, AWriteStalledWithoutXoffAsksTheHandler)
{
    // The round takes no bytes and shows no XOFF, so the link can only ask the handler. No further
    // step is planned, and after Retry the port takes both bytes in one write.
    Port->AcceptWrite(0);
    TVantConnState DuringNotification = vcsNone;
    Host.OnNoResponse = [&] {
        // Read inside the handler, because the state has moved on to writing and then idle by the
        // time SendData returns.
        DuringNotification = Host.State;
        Host.Retry();
    };
    Link.SendData(AsBytes("ab"));
    EXPECT_EQ(DuringNotification, vcsNoResponse);
    EXPECT_EQ(Host.Trace, (TStrings{"noresp", "send 6162"}));
    EXPECT_EQ(Host.States, (TStates{vcsWriting, vcsNoResponse, vcsWriting, vcsIdle}));

    // The same stall with nobody to ask for a retry: the write fails, and the state must still
    // come back to idle.
    Port->AcceptWrite(0);
    Host.OnNoResponse = nullptr;
    EXPECT_THROW(Link.SendData(AsBytes("ab")), EVantNoResponse);
    EXPECT_EQ(Host.State, vcsIdle);
}

// A hold that outlasts the external timeout is a device that no longer
// answers: the handler hears of it and may wait on, or the write fails.
TEST_F(LinkPort, AnXoffHoldLongerThanTheExternalTimeoutIsNoResponse)
{
    // The rounds end at 400, 800, 1200 and 1600 ms. Counted from the first sight of XOFF at 400,
    // the hold has lasted 0, 400, 800 and 1200 ms, so only the fourth round exceeds 1000 and
    // notifies.
    Host.ExternalTimeout = 1000;
    for (int Round = 0; Round < 3; ++Round) Port->AcceptWrite(0, true, 400);  // first seen at 400 ms
    Port->AcceptWrite(0, true, 400);                                          // 1600 ms: held for 1200
    Port->AcceptWrite(2);
    int32_t Notified = 0;
    Host.OnNoResponse = [&] {
        ++Notified;
        Host.Retry();
    };
    Link.SendData(AsBytes("ab"));
    EXPECT_EQ(Notified, 1);
    EXPECT_EQ(Host.Trace, (TStrings{"recv 13", "noresp", "recv 11", "send 6162"}));

    // The new hold is timed from its own first round, so again four rounds are needed to pass the
    // limit.
    for (int Round = 0; Round < 4; ++Round) Port->AcceptWrite(0, true, 400);
    Host.OnNoResponse = nullptr;
    EXPECT_THROW(Link.SendData(AsBytes("ab")), EVantNoResponse);
    EXPECT_EQ(Host.State, vcsIdle);
}

TEST_F(LinkPort, FlushToleratesOnlyTheInvalidFunctionCode)
{
    Port->FlushError = 1;
    EXPECT_NO_THROW(Link.SendData(AsBytes("a")));
    Port->FlushError = 5;
    try {
        // An empty write still reaches the flush, so the error shows although no byte is sent and
        // Output keeps the earlier "a".
        Link.SendData({});
        FAIL() << "flushed";
    } catch (const ESystemError& E) {
        EXPECT_EQ(E.ErrorCode(), 5);
    }
    EXPECT_EQ(Port->Output, "a");
    EXPECT_EQ(Host.State, vcsIdle);
}

// The first read brings 1 of the 2 bytes, which a forced read treats as no response. Retry makes
// it read on for the missing byte only, and the result is the total of both reads.
TEST_F(LinkPort, AShortForcedReadIsRetriedAndFillsTheBufferExactly)
{
    Port->Arrive("A");
    Port->Arrive("B");
    Host.OnNoResponse = [&] { Host.Retry(); };
    // The third byte is a guard outside the range passed to ReceiveData; it must keep its value.
    uint8_t Buffer[3] = {0, 0, 0x7E};
    EXPECT_EQ(Link.ReceiveData(TBytes(Buffer, 2), true), 2);
    EXPECT_EQ(Buffer[0], 'A');
    EXPECT_EQ(Buffer[1], 'B');
    EXPECT_EQ(Buffer[2], 0x7E);
    EXPECT_EQ(Host.Trace, (TStrings{"recv 41", "noresp", "recv 42"}));
    EXPECT_EQ(Host.States, (TStates{vcsReading, vcsNoResponse, vcsReading, vcsIdle}));
}

TEST_F(LinkPort, AForcedReadWithoutRetryIsNoResponse)
{
    TVantConnState DuringNotification = vcsNone;
    // The handler is told but does not call Retry. Being heard is not enough: without Retry the
    // read fails.
    Host.OnNoResponse = [&] { DuringNotification = Host.State; };
    uint8_t Byte = 0;
    EXPECT_THROW(Link.ReceiveData(TBytes(&Byte, 1), true), EVantNoResponse);
    EXPECT_EQ(DuringNotification, vcsNoResponse);
    EXPECT_EQ(Host.State, vcsIdle);
}

TEST_F(LinkPort, AnUnforcedReadReturnsWhatCame)
{
    Port->Arrive("xy");
    uint8_t Buffer[4] = {};
    // 2 of 4 bytes are a full result here, and an empty line gives 0. Neither calls the
    // no-response handler, as the trace shows.
    EXPECT_EQ(Link.ReceiveData(Buffer, false), 2);
    EXPECT_EQ(Link.ReceiveData(Buffer, false), 0);
    EXPECT_EQ(Host.Trace, TStrings{"recv 7879"});
}

TEST_F(LinkPort, AHandlerThatClosesTheConnectionEndsTheReadAtOnce)
{
    Port->Arrive("ab");
    // The handler closes the port while the read still lacks 2 of its 4 bytes. The link must look
    // at the connection again after calling the handler; reading on would use a closed port. The
    // trace has no "noresp", so no retry is offered either.
    Host.OnDataReceive = [&] { Link.ClosePort(true); };
    uint8_t Buffer[4] = {};
    EXPECT_THROW(Link.ReceiveData(Buffer, true), EVantConnClosed);
    EXPECT_EQ(Host.Trace, TStrings{"recv 6162"});
    EXPECT_EQ(Host.State, vcsIdle);
}

// The system's code reaches the caller unchanged, rather than as a no-response error, and the
// state returns to idle after the failures.
TEST_F(LinkPort, ASystemErrorOfAReadOrWriteLeavesAsItIs)
{
    Port->ReadError = 995;
    Port->WriteError = 31;
    uint8_t Byte = 0;
    try {
        Link.ReceiveData(TBytes(&Byte, 1), false);
        FAIL();
    } catch (const ESystemError& E) {
        EXPECT_EQ(E.ErrorCode(), 995);
    }
    try {
        Link.SendData(AsBytes("a"));
        FAIL();
    } catch (const ESystemError& E) {
        EXPECT_EQ(E.ErrorCode(), 31);
    }
    EXPECT_EQ(Host.State, vcsIdle);
}

}  // namespace
}  // namespace Vant::Test
