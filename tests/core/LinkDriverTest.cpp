// The link inside the driver: a wait the user gave up, and the abort of a
// running request from another thread or from the command's own handler.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ScriptedPort.h"
#include "TestPlatform.h"
#include "VantErrors.h"
#include "VantrelFPrt.h"

namespace Vant::Test {
namespace {

using namespace std::string_literals;

// The answer to 'T' with all digits zero: 54 + ten times 30 = 234.
const std::string AnswerT = "\x02"
                            "T\0"
                            "0000\0"
                            "0000\0"
                            "00\0"
                            "34\x03"s;

// Runs link steps as a public operation would, inside the command bracket.
class TLinkedDriver : public TVantrelFPrt {
public:
    using TVantrelFPrt::TVantrelFPrt;
    void OpenLink()
    {
        Command([&] { FLink.OpenPort(PortNum(), BaudRate()); });
    }
    void Simple()
    {
        Command([&] { FLink.TransferSimple('T', vctInternal); });
    }
    bool RequestAborted() const { return FLink.Exchange().FRequestAborted; }
};

class LinkDriver : public ::testing::Test {
protected:
    void SetUp() override
    {
        Port = &Platform.SupplyPort(std::make_unique<TScriptedPort>());
        Driver.OpenLink();
    }

    TTestPlatform Platform;
    TLinkedDriver Driver{nullptr, Platform};
    TScriptedPort* Port = nullptr;
};

// The device finished the command after the user gave up a printer wait.
TEST_F(LinkDriver, AGivenUpWaitEndsASuccessfulCommandCancelledWhenAsked)
{
    for (bool CancelException : {true, false}) {
        Driver.SetCancelException(CancelException);
        Port->Arrive("\x05"
                     "48");
        Port->Arrive(AnswerT);
        if (CancelException) {
            EXPECT_THROW(Driver.Simple(), EVantOperationCancelled);
            EXPECT_EQ(Driver.ErrCode(), 20);
        } else {
            EXPECT_NO_THROW(Driver.Simple());
            EXPECT_EQ(Driver.ErrCode(), 0);
        }
        EXPECT_EQ(Port->Output.back(), '\x01');  // SOH
    }
}

// The driver's handler of the bytes sent decides how a frame goes out: piece
// by piece, each heard once written, while it is set; whole without it.
TEST_F(LinkDriver, AFrameGoesOutPieceByPieceOnlyWhileTheBytesSentAreHeard)
{
    std::vector<std::string> Heard;
    for (bool Listening : {true, false}) {
        Driver.OnDataSend = nullptr;
        if (Listening) {
            Driver.OnDataSend = [&](TVantrelFPrt&, const void* Data, int32_t Size) {
                Heard.emplace_back(static_cast<const char*>(Data), size_t(Size));
            };
        }
        Port->Writes.clear();
        Port->Arrive(AnswerT);
        Driver.Simple();
        EXPECT_EQ(Driver.ErrCode(), 0);
        if (Listening) {
            EXPECT_EQ(Port->Writes, (std::vector<std::string>{"\x02", "T8536\0"s, "2A", "\x03"}));
        } else {
            EXPECT_EQ(Port->Writes, std::vector<std::string>{"\x02T8536\0"
                                                             "2A\x03"s});
        }
    }
    EXPECT_EQ(Heard, (std::vector<std::string>{"\x02", "T8536\0"s, "2A", "\x03"}));
}

TEST_F(LinkDriver, AnAbortWithNoCommandRunningLeavesNothingBehind)
{
    Driver.AbortRequest();
    EXPECT_FALSE(Driver.RequestAborted());
    EXPECT_FALSE(Port->Cancelled());
    Port->Arrive(AnswerT);
    EXPECT_NO_THROW(Driver.Simple());
}

TEST(LinkDriverClosed, AnAbortWithNoPortOpenDoesNothing)
{
    TTestPlatform Platform;
    TLinkedDriver Driver{nullptr, Platform};
    Driver.AbortRequest();
    EXPECT_FALSE(Driver.RequestAborted());
}

// A read that would wait for ever is cut short: the abort cancels the port
// rather than trusting a shorter timeout to end the call already running.
TEST_F(LinkDriver, AnAbortFromAnotherThreadCutsAHangingReadShortAndWaitsForTheCommand)
{
    Port->HangUntilCancelled();
    std::thread Command([&] { EXPECT_THROW(Driver.Simple(), EVantRequestAborted); });
    while (!Port->Hanging) std::this_thread::yield();
    Driver.AbortRequest();
    EXPECT_EQ(Driver.ErrCode(), VANT_ERR_REQUEST_ABORTED);  // the command has ended
    Command.join();
    EXPECT_FALSE(Driver.RequestAborted());
    EXPECT_FALSE(Port->Cancelled());
    Port->Arrive(AnswerT);
    EXPECT_NO_THROW(Driver.Simple());
}

// From a handler of the running command there is nothing to wait for: the
// command meets the abort at its next port access.
TEST_F(LinkDriver, AnAbortFromTheCommandsOwnHandlerEndsItWithoutWaiting)
{
    Port->Arrive("\x05"
                 "48");
    Driver.OnPrinterError = [](TVantrelFPrt& Sender) { Sender.AbortRequest(); };
    EXPECT_THROW(Driver.Simple(), EVantRequestAborted);
    EXPECT_EQ(Driver.ErrCode(), VANT_ERR_REQUEST_ABORTED);
    EXPECT_FALSE(Driver.RequestAborted());
    EXPECT_FALSE(Port->Cancelled());
    Driver.OnPrinterError = nullptr;
    Port->Arrive(AnswerT);
    EXPECT_NO_THROW(Driver.Simple());
}

// A handler lengthens the wait of the read it interrupts: the running
// command's read-total constant alone takes the new value, and only for the
// timeout the command runs with.
TEST_F(LinkDriver, ANewTimeoutFromAHandlerReachesTheRunningRead)
{
    Port->Silence();
    Port->Arrive(AnswerT);
    Driver.OnNoResponse = [](TVantrelFPrt& Sender) {
        Sender.SetInternalTimeout(1000);  // the constant it has: nothing is set
        Sender.SetInternalTimeout(5000);
        Sender.SetExternalTimeout(7000);  // not the command's timeout
        Sender.SetRetryOperation(true);
    };
    Port->TimeoutsSet.clear();
    Driver.Simple();
    EXPECT_EQ(Driver.ErrCode(), 0);
    EXPECT_EQ(Port->TimeoutsSet, (std::vector<TPortTimeouts>{{1000, 50, 1000, 50, 1000}, {1000, 50, 5000, 50, 1000}}));
    EXPECT_EQ(Driver.InternalTimeout(), 5000);
    EXPECT_EQ(Driver.ExternalTimeout(), 7000);

    // Between commands a new value waits for the next one.
    Driver.SetInternalTimeout(2000);
    Driver.SetExternalTimeout(3000);
    EXPECT_EQ(Port->TimeoutsSet.size(), 2u);
}

// A handler that closes the connection ends the command with EVantConnClosed,
// and the connection stays closed as Close left it.
TEST_F(LinkDriver, AHandlerThatClosesTheConnectionLeavesItClosed)
{
    Port->Arrive("\x05"
                 "48");
    Driver.OnPrinterError = [](TVantrelFPrt& Sender) { Sender.Close(true); };
    std::vector<TVantConnState> States;
    Driver.OnConnStateUpdate = [&](TVantrelFPrt& Sender) { States.push_back(Sender.ConnState()); };
    EXPECT_THROW(Driver.Simple(), EVantConnClosed);
    EXPECT_EQ(Driver.ErrCode(), VANT_ERR_CONN_CLOSED);
    EXPECT_FALSE(Driver.GetConnected());
    EXPECT_FALSE(Driver.Active());
    EXPECT_EQ(Driver.ConnState(), vcsNone);
    ASSERT_FALSE(States.empty());
    EXPECT_EQ(States.back(), vcsNone);
    EXPECT_EQ(std::count(States.begin(), States.end(), vcsNone), 1);
}

}  // namespace
}  // namespace Vant::Test
