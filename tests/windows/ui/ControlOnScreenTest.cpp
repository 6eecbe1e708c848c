#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "TestLine.h"
#include "UiHost.h"
#include "VantErrors.h"

// The window control on a screen, 155 x 155, against the simulated printer
// as the 731-1F with firmware 3.0 (row 2 of its table). Every colour and
// place below is read off the pictures' sources and the drawing rules by
// hand: the frame is black, the lamp is the circle in (133, 133, 152, 152),
// the not-connected picture has its red ring through (77, 33), the third
// series of the 731-1F its blue band at the foot of the body, row 129.

namespace Vant::Ui {
namespace {

constexpr uint32_t Black = 0x000000, White = 0xFFFFFF, Red = 0xFF0000;
constexpr uint32_t SignRed = 0xE01010, Band = 0x2D5FA8, Display = 0x1F2A33, QuestionGreen = 0x1A9A2A;
constexpr POINT LampCentre{142, 142}, LampTop{142, 133};
constexpr RECT DisplayArea{30, 72, 90, 84};  // the operator's display of the desk registers

class ControlOnScreen : public testing::Test {
protected:
    void SetUp() override
    {
        Port = TestPortNum();
        if (!Port) GTEST_SKIP() << NoTestLine;
        Host = std::make_unique<TUiHost>();
        Host->Ctrl().SetPortNum(*Port);
    }
    void Connect()
    {
        Host->Ctrl().SetActive(true);
        ASSERT_TRUE(Host->Ctrl().Active());
        ASSERT_EQ(Host->Ctrl().EcrModel(), vem731_1F);
        ASSERT_EQ(Host->Ctrl().EcrVersion(), 0x0300);
    }

    std::optional<int32_t> Port;
    std::unique_ptr<TUiHost> Host;
};

TEST_F(ControlOnScreen, NotConnectedShowsTheSignTheRingAndAWhiteLamp)
{
    const TShot Shot = Host->Shoot("not-connected");
    for (POINT P : {POINT{0, 0}, POINT{154, 0}, POINT{0, 154}, POINT{154, 154}, POINT{77, 0}, POINT{0, 77}})
        EXPECT_TRUE(Near(Shot.At(P.x, P.y), Black)) << P.x << "," << P.y;
    EXPECT_FALSE(Near(Shot.At(1, 77), Black));  // one ring only
    EXPECT_TRUE(Near(Shot.At(77, 33), SignRed, 60));
    EXPECT_TRUE(Near(Shot.At(LampCentre.x, LampCentre.y), White, 10));
    EXPECT_TRUE(Near(Shot.At(LampTop.x, LampTop.y), Black, 60));
}

TEST_F(ControlOnScreen, ConnectedShowsItsModel)
{
    Connect();
    const TShot Shot = Host->Shoot("connected-731f03");
    EXPECT_TRUE(Near(Shot.At(77, 129), Band, 50));
    EXPECT_GT(Shot.Count(DisplayArea, Display), 500);
    EXPECT_FALSE(Near(Shot.At(77, 33), SignRed, 60));
    EXPECT_TRUE(Near(Shot.At(LampCentre.x, LampCentre.y), White, 10));  // idle

    Host->Ctrl().SetActive(false);
    EXPECT_TRUE(Near(Host->Shoot("closed-again").At(77, 33), SignRed, 60));
}

TEST_F(ControlOnScreen, DisabledHatchesPictureAndLamp)
{
    Connect();
    const int32_t WhiteBefore = Host->Shoot("enabled").Count(DisplayArea, White, 30);
    Host->Ctrl().SetEnabled(false);
    const TShot Shot = Host->Shoot("disabled");
    EXPECT_LT(WhiteBefore, 10);
    EXPECT_GT(Shot.Count(DisplayArea, White, 30), 60);  // white diagonals across the dark display
    EXPECT_TRUE(Near(Shot.At(77, 0), Black));           // the frame is drawn over the hatch
    // A red lamp under the hatch keeps red between the white lines.
    PostMessageW(Host->Ctrl().Handle(), WM_USER, vcsNoResponse, 0);
    const TShot Lamp = Host->Shoot("disabled-red-lamp");
    const RECT Inside{137, 137, 148, 148};
    EXPECT_GT(Lamp.Count(Inside, Red, 60), 20);
    EXPECT_GT(Lamp.Count(Inside, White, 60), 10);
}

TEST_F(ControlOnScreen, BorderSizeThreeDrawsThreeRings)
{
    Host->Ctrl().SetBorderSize(3);
    const TShot Shot = Host->Shoot("border-3");
    for (int32_t I = 0; I < 3; ++I) {
        EXPECT_TRUE(Near(Shot.At(I, 77), Black)) << I;
        EXPECT_TRUE(Near(Shot.At(154 - I, 77), Black)) << I;
        EXPECT_TRUE(Near(Shot.At(77, I), Black)) << I;
        EXPECT_TRUE(Near(Shot.At(77, 154 - I), Black)) << I;
    }
    EXPECT_TRUE(Near(Shot.At(3, 77), White, 30));
    EXPECT_TRUE(Near(Shot.At(151, 77), White, 30));
}

TEST_F(ControlOnScreen, AHugeBorderSizeEndsAndLeavesNoLamp)
{
    Host->Ctrl().SetBorderSize(INT32_MAX);
    const TShot Shot = Host->Shoot("border-huge");
    // 78 rings fill the control; the last is the one-pixel centre, which an
    // outline of a 1 x 1 rectangle may leave as it was.
    EXPECT_GE(Shot.Count({0, 0, 155, 155}, Black), 155 * 155 - 1);
    EXPECT_TRUE(Near(Shot.At(76, 76), Black));
    Host->Ctrl().SetBorderSize(-5);
    EXPECT_EQ(Host->Ctrl().BorderSize(), 0);
    EXPECT_FALSE(Near(Host->Shoot("border-none").At(0, 77), Black));
}

TEST_F(ControlOnScreen, FocusShowsTheRectangleInsideTheFrame)
{
    Host->Ctrl().SetBorderSize(3);
    Host->Ctrl().SetTabStop(true);
    const RECT Column{4, 10, 5, 145};  // white there in the not-connected picture
    EXPECT_EQ(Host->Shoot("before-focus").Count(Column, Black, 100), 0);
    SetForegroundWindow(Host->Window());
    Host->Ctrl().SetFocus();
    ASSERT_TRUE(Host->Ctrl().Focused());
    const TShot Shot = Host->Shoot("focused");
    EXPECT_GT(Shot.Count(Column, Black, 100), 40);          // dotted
    EXPECT_EQ(Shot.Count({5, 10, 6, 145}, Black, 100), 0);  // one pixel wide
    EXPECT_TRUE(Near(Shot.At(2, 77), Black));               // inside the frame
    SetFocus(Host->Window());
    EXPECT_EQ(Host->Shoot("focus-gone").Count(Column, Black, 100), 0);
}

TEST_F(ControlOnScreen, ShowStateFalseDrawsNoLamp)
{
    Host->Ctrl().SetShowState(false);
    EXPECT_FALSE(Near(Host->Shoot("no-lamp").At(LampTop.x, LampTop.y), Black, 60));
    PostMessageW(Host->Ctrl().Handle(), WM_USER, vcsNoResponse, 0);
    EXPECT_FALSE(Near(Host->Shoot("no-lamp-after-post").At(LampCentre.x, LampCentre.y), Red, 60));
}

// Any window may post WM_USER: only the seven connection states draw.
TEST_F(ControlOnScreen, WmUserOutsideTheStatesIsIgnored)
{
    for (WPARAM Foreign : {WPARAM(7), WPARAM(255), WPARAM(-1)}) {
        PostMessageW(Host->Ctrl().Handle(), WM_USER, Foreign, 0);
        EXPECT_TRUE(Near(Host->Shoot("foreign-wm-user").At(LampCentre.x, LampCentre.y), White, 10)) << Foreign;
    }
    PostMessageW(Host->Ctrl().Handle(), WM_USER, vcsReading, 0);
    EXPECT_TRUE(Near(Host->Shoot("wm-user-reading").At(LampCentre.x, LampCentre.y), 0xFFFF00, 40));
}

TEST_F(ControlOnScreen, DesigningActiveOpensNoPortAndShowsTheUnknownModel)
{
    Host->Ctrl().SetDesigning(true);
    Host->Ctrl().SetActive(true);
    EXPECT_TRUE(Host->Ctrl().Active());
    EXPECT_FALSE(Host->Ctrl().VantrelFPrt().GetConnected());
    EXPECT_EQ(Host->Ctrl().ConnState(), vcsNone);
    EXPECT_GT(Host->Shoot("designing-active").Count({0, 0, 155, 155}, QuestionGreen, 50), 400);
    Host->Ctrl().SetActive(false);
    EXPECT_FALSE(Host->Ctrl().Active());
}

TEST_F(ControlOnScreen, StreamedActiveOpensOnceAtTheEndOfLoading)
{
    int32_t Opened = 0;
    TVantConnState Last = vcsNone;
    Host->Ctrl().OnConnStateUpdate = [&](TVantrelFPrtCtrl& Sender) {
        if (Last == vcsNone && Sender.ConnState() != vcsNone) ++Opened;
        Last = Sender.ConnState();
    };
    Host->Ctrl().BeginLoading();
    Host->Ctrl().SetActive(true);
    Host->Ctrl().SetPortNum(*Port);  // a setting streamed after Active still counts
    EXPECT_TRUE(Host->Ctrl().Active());
    EXPECT_FALSE(Host->Ctrl().VantrelFPrt().GetConnected());
    EXPECT_EQ(Opened, 0);
    Host->Ctrl().EndLoading();
    EXPECT_TRUE(Host->Ctrl().VantrelFPrt().GetConnected());
    EXPECT_EQ(Opened, 1);
    EXPECT_EQ(Host->Ctrl().EcrModel(), vem731_1F);
}

// A state change on another thread reaches the control's thread as exactly
// one WM_USER, also when no lamp is shown.
TEST_F(ControlOnScreen, TestConnectionOnAWorkerPostsOneWmUserPerStateChange)
{
    for (bool ShowState : {true, false}) {
        Host->Ctrl().SetShowState(ShowState);
        Host->Pump();
        std::atomic<int32_t> Events = 0;
        std::atomic<bool> OnWorker = true;
        Host->Ctrl().OnConnStateUpdate = [&](TVantrelFPrtCtrl& Sender) {
            ++Events;
            if (GetCurrentThreadId() == Sender.MainThreadId()) OnWorker = false;
        };
        std::thread Worker([&] { Host->Ctrl().TestConnection(); });
        Worker.join();
        EXPECT_GE(Events.load(), 2) << ShowState;  // idle while identifying, none again after
        EXPECT_TRUE(OnWorker.load());
        EXPECT_EQ(Host->Pump(), Events.load()) << ShowState;
        EXPECT_EQ(Host->Ctrl().ErrCode(), 0);
    }
}

// The forwarders are the driver's operations: its errors and last error.
TEST_F(ControlOnScreen, ForwardedOperationsAreTheDrivers)
{
    Connect();
    EXPECT_THROW(Host->Ctrl().SetTax(10, u"НДС", 2000), EVantInvalidArg);  // taxes 0..9
    EXPECT_EQ(Host->Ctrl().ErrCode(), 14);
    EXPECT_EQ(Host->Ctrl().ErrCodeEx(), Host->Ctrl().VantrelFPrt().ErrCodeEx());
    Host->Ctrl().QueryLastDocInfo();
    EXPECT_EQ(Host->Ctrl().ErrCode(), 0);
    Host->Ctrl().SetVersion(u"9.9");
    EXPECT_EQ(Host->Ctrl().Version(), u"1.7 (101)");
}

}  // namespace
}  // namespace Vant::Ui
