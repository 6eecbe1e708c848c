#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "TestLine.h"
#include "UiHost.h"
#include "VantErrors.h"

// The control against a printer that answers its identification and then
// goes silent (--healthy 1 --silent): the lamp inside OnNoResponse, and a
// handler that asks for a retry while another thread waits in AbortRequest.

namespace Vant::Ui {
namespace {

constexpr POINT LampCentre{142, 142};

class ControlSilent : public testing::Test {
protected:
    void SetUp() override
    {
        const auto Port = TestPortNum();
        if (!Port) GTEST_SKIP() << NoTestLine;
        Host = std::make_unique<TUiHost>();
        Host->Ctrl().SetPortNum(*Port);
        Host->Ctrl().SetInternalTimeout(200);
        Host->Ctrl().SetActive(true);
        ASSERT_TRUE(Host->Ctrl().Active());
    }
    std::unique_ptr<TUiHost> Host;
};

TEST_F(ControlSilent, TheLampIsRedInsideOnNoResponse)
{
    TShot Inside;
    int32_t Calls = 0;
    Host->Ctrl().OnNoResponse = [&](TVantrelFPrtCtrl& Sender) {
        ++Calls;
        EXPECT_EQ(Sender.ConnState(), vcsNoResponse);
        Inside = Host->Shoot("no-response");
    };
    EXPECT_THROW(Host->Ctrl().QueryLastDocInfo(), EVantNoResponse);
    ASSERT_EQ(Calls, 1);
    EXPECT_TRUE(Near(Inside.At(LampCentre.x, LampCentre.y), 0xFF0000, 40));
    EXPECT_TRUE(Near(Inside.At(77, 129), 0x2D5FA8, 50));  // still the model's picture
    EXPECT_EQ(Host->Ctrl().ErrCode(), 3);
}

// The abort holds the request lock while it waits; the handler's retry runs
// in the command's own bracket and must not wait for it. The handler
// returns, the retried request sees the abort, and both threads go on.
TEST_F(ControlSilent, RetryWhileAnotherThreadWaitsInAbortRequest)
{
    std::atomic<bool> Aborting = false, AbortReturned = false;
    std::thread Aborter;
    int32_t Calls = 0;
    Host->Ctrl().OnNoResponse = [&](TVantrelFPrtCtrl& Sender) {
        if (++Calls > 1) return;  // a second silence ends the command
        Aborter = std::thread([&] {
            Aborting = true;
            Sender.AbortRequest();
            AbortReturned = true;
        });
        while (!Aborting) std::this_thread::yield();
        Sleep(200);  // into its wait, most likely; either order must end
        Sender.SetRetryOperation(true);
    };
    EXPECT_THROW(Host->Ctrl().QueryLastDocInfo(), EVantError);
    Aborter.join();
    EXPECT_TRUE(AbortReturned.load());
    EXPECT_EQ(Host->Ctrl().ErrCode(), -1);  // the request was aborted
    EXPECT_EQ(Calls, 1);
}

}  // namespace
}  // namespace Vant::Ui
