#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <climits>
#include <string>
#include <vector>

#include "POSNumberEdit.h"

// The numeric edit in a window of its own on a screen: what the box, the
// keys and the arrows do to Position, the box's text and OnChange, as a
// user types and clicks (the messages a keyboard and a mouse send).

namespace Vant::Ui {
namespace {

constexpr wchar_t HostClass[] = L"VantNumberEditHost";

class NumberEditOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!GetEnvironmentVariableW(L"DISPLAY", nullptr, 0)) GTEST_SKIP() << "no screen";
        WNDCLASSEXW Class{};
        Class.cbSize = sizeof Class;
        Class.lpfnWndProc = DefWindowProcW;
        Class.hInstance = GetModuleHandleW(nullptr);
        Class.lpszClassName = HostClass;
        RegisterClassExW(&Class);
        Host = CreateWindowExW(0, HostClass, L"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 60, nullptr, nullptr,
                               Class.hInstance, nullptr);
        ASSERT_NE(Host, nullptr);
        Edit = std::make_unique<TPOSNumberEdit>(nullptr);
        Edit->SetParentWindow(Host);
        Edit->SetBounds(10, 10, 136, 21);
        Edit->OnChange = [this](TCustomControl&) { ++Changes; };
        ASSERT_NE(Edit->Handle(), nullptr);
        ASSERT_NE(Edit->EditHandle(), nullptr);
        Changes = 0;
    }
    void TearDown() override
    {
        Edit.reset();
        if (Host) DestroyWindow(Host);
        SetShift(false);
    }

    std::wstring Box() const
    {
        wchar_t Text[64] = {};
        GetWindowTextW(Edit->EditHandle(), Text, 64);
        return Text;
    }
    // The text as a paste or a program puts it into the box.
    void Put(const wchar_t* Text) { SetWindowTextW(Edit->EditHandle(), Text); }
    // The characters as the keyboard sends them, into the box's selection.
    void Type(const wchar_t* Text)
    {
        for (const wchar_t* C = Text; *C; ++C) SendMessageW(Edit->EditHandle(), WM_CHAR, *C, 1);
    }
    void Key(WORD Code) { SendMessageW(Edit->EditHandle(), WM_KEYDOWN, Code, 1); }
    static void SetShift(bool Down)
    {
        BYTE State[256];
        GetKeyboardState(State);
        State[VK_SHIFT] = Down ? 0x80 : 0;
        SetKeyboardState(State);
    }
    // A click on the upper or lower half of the arrows.
    void Arrow(bool Up)
    {
        RECT R;
        GetClientRect(Edit->UpDownHandle(), &R);
        const LPARAM At = MAKELPARAM(R.right / 2, Up ? R.bottom / 4 : R.bottom * 3 / 4);
        SendMessageW(Edit->UpDownHandle(), WM_LBUTTONDOWN, MK_LBUTTON, At);
        SendMessageW(Edit->UpDownHandle(), WM_LBUTTONUP, 0, At);
    }

    HWND Host = nullptr;
    std::unique_ptr<TPOSNumberEdit> Edit;
    int Changes = 0;
};

TEST_F(NumberEditOnScreen, ShowsItsPositionWhenMade)
{
    EXPECT_EQ(Box(), L"0");
    EXPECT_EQ(Edit->Text(), u"0");
    Edit->SetPosition(42);
    EXPECT_EQ(Box(), L"42");
    EXPECT_EQ(Changes, 1);
    Edit->SetPosition(42);
    EXPECT_EQ(Changes, 1);  // the same value: no change
}

// Typed characters and texts put into the box, against Position and the box.
TEST_F(NumberEditOnScreen, ReadsTheBoxByItsRules)
{
    struct TCase {
        const char* Name;
        int32_t Min, Max, Start;
        const wchar_t* Put;   // a whole text, as a paste puts it; or none
        const wchar_t* Type;  // characters typed after selecting all; or none
        int32_t Position;
        const wchar_t* Box;
        int Changes;
    };
    const TCase Cases[] = {
        {"digits", 0, 100, 12, nullptr, L"34", 34, L"34", 2},
        {"letters are not typed", 0, 100, 12, nullptr, L"a5b", 5, L"5", 1},
        {"no minus with Min 0", 0, 100, 12, nullptr, L"-3", 3, L"3", 1},
        {"minus at the start with Min -10", -10, 100, 12, nullptr, L"-3", -3, L"-3", 2},
        {"minus alone is 0", -10, 100, 12, nullptr, L"-", 0, L"-", 1},
        {"a pasted word is put back", 0, 100, 12, L"abc", nullptr, 12, L"12", 0},
        {"a pasted number beyond 32 bits", 0, INT_MAX, 12, L"99999999999", nullptr, 12, L"12", 0},
        {"not reformatted while typing", 0, 100, 12, L"007", nullptr, 7, L"007", 1},
        {"above Max keeps the text", 0, 100, 12, L"150", nullptr, 100, L"150", 1},
        {"emptied with Min 5", 5, 100, 12, L"", nullptr, 5, L"", 1},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        Edit->SetMin(INT_MIN);
        Edit->SetMax(C.Max);
        Edit->SetMin(C.Min);
        Edit->SetPosition(C.Start);
        Changes = 0;
        if (C.Put) Put(C.Put);
        if (C.Type) {
            SendMessageW(Edit->EditHandle(), EM_SETSEL, 0, -1);
            Type(C.Type);
        }
        EXPECT_EQ(Edit->Position(), C.Position);
        EXPECT_EQ(Box(), C.Box);
        EXPECT_EQ(Changes, C.Changes);
    }
}

TEST_F(NumberEditOnScreen, LeavingTheBoxShowsThePosition)
{
    Edit->SetMin(5);
    SetFocus(Edit->EditHandle());
    Put(L"");
    EXPECT_EQ(Edit->Position(), 5);
    EXPECT_EQ(Box(), L"");
    SetFocus(Host);
    EXPECT_EQ(Box(), L"5");
    EXPECT_EQ(Edit->Text(), u"5");
}

// The step keys, the timeouts' range of the property page among them.
TEST_F(NumberEditOnScreen, StepsByKeys)
{
    struct TCase {
        const char* Name;
        int32_t Max, Start, PageIncrement;
        bool Shift, ReadOnly;
        WORD Key;
        int32_t Position;
        int Changes;
    };
    const TCase Cases[] = {
        {"up", 100, 5, 1, false, false, VK_UP, 6, 1},
        {"down", 100, 5, 1, false, false, VK_DOWN, 4, 1},
        {"up at Max", 100, 100, 1, false, false, VK_UP, 100, 0},
        {"page up", 100, 5, 10, false, false, VK_PRIOR, 15, 1},
        {"shift page down", INT_MAX, 5000, 1000, true, false, VK_NEXT, 0, 1},
        {"shift up", INT_MAX, 5000, 1000, true, false, VK_UP, INT_MAX, 1},
        {"read-only", 100, 5, 1, false, true, VK_UP, 5, 0},
        {"read-only page", 100, 5, 1, false, true, VK_NEXT, 5, 0},
        {"page up past 2^31", INT_MAX, INT_MAX - 10, 1000, false, false, VK_PRIOR, INT_MAX - 10, 0},
        {"page up at Max", INT_MAX, INT_MAX, 1000, false, false, VK_PRIOR, INT_MAX, 0},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        Edit->SetReadOnly(false);
        Edit->SetMax(C.Max);
        Edit->SetPosition(C.Start);
        Edit->SetPageIncrement(C.PageIncrement);
        Edit->SetReadOnly(C.ReadOnly);
        SetShift(C.Shift);
        Changes = 0;
        Key(C.Key);
        SetShift(false);
        EXPECT_EQ(Edit->Position(), C.Position);
        EXPECT_EQ(Changes, C.Changes);
        EXPECT_EQ(Box(), std::to_wstring(C.Position));
    }
}

TEST_F(NumberEditOnScreen, ReadOnlyRefusesTypingAndNoEditStillSteps)
{
    Edit->SetPosition(5);
    Edit->SetReadOnly(true);
    SendMessageW(Edit->EditHandle(), EM_SETSEL, 0, -1);
    Type(L"7");
    Arrow(true);
    EXPECT_EQ(Edit->Position(), 5);
    EXPECT_EQ(Box(), L"5");

    Edit->SetReadOnly(false);
    Edit->SetNoEdit(true);
    SendMessageW(Edit->EditHandle(), EM_SETSEL, 0, -1);
    Type(L"7");
    EXPECT_EQ(Box(), L"5");
    Key(VK_UP);
    Arrow(true);
    EXPECT_EQ(Edit->Position(), 7);
    Arrow(false);
    EXPECT_EQ(Edit->Position(), 6);
}

TEST_F(NumberEditOnScreen, ArrowsStepWithinTheRangeAndMarkTheBoxModified)
{
    Edit->SetMax(10);
    Edit->SetPosition(9);
    Edit->SetModified(false);
    Arrow(true);
    EXPECT_EQ(Edit->Position(), 10);
    EXPECT_TRUE(Edit->Modified());
    Edit->SetModified(false);
    Changes = 0;
    Arrow(true);  // at Max: nothing, not even the modified flag
    EXPECT_EQ(Edit->Position(), 10);
    EXPECT_FALSE(Edit->Modified());
    EXPECT_EQ(Changes, 0);
    EXPECT_EQ(SendMessageW(Edit->UpDownHandle(), UDM_GETPOS32, 0, 0), 0);  // the arrows' own never moves
}

TEST_F(NumberEditOnScreen, BoundsHoldThePosition)
{
    Edit->SetPosition(50);
    Changes = 0;
    Edit->SetMax(10);
    EXPECT_EQ(Edit->Position(), 10);
    EXPECT_EQ(Changes, 1);
    Edit->SetMin(200);
    EXPECT_EQ(Edit->Min(), 10);
    EXPECT_EQ(Edit->Position(), 10);
}

TEST_F(NumberEditOnScreen, TheArrowsTakeTheirWidthAndTheBoxTheRest)
{
    RECT Arrows, Box;
    GetWindowRect(Edit->UpDownHandle(), &Arrows);
    GetWindowRect(Edit->EditHandle(), &Box);
    EXPECT_EQ(Arrows.right - Arrows.left, 15);
    EXPECT_EQ(Box.right - Box.left, 121);
    Edit->SetArrowWidth(30);
    GetWindowRect(Edit->UpDownHandle(), &Arrows);
    GetWindowRect(Edit->EditHandle(), &Box);
    EXPECT_EQ(Arrows.right - Arrows.left, 30);
    EXPECT_EQ(Box.right - Box.left, 106);
    EXPECT_EQ(Box.right, Arrows.left);
}

TEST_F(NumberEditOnScreen, TheBoxSelectsItsTextOnFocusWhenAutoSelect)
{
    for (const bool Auto : {true, false}) {
        Edit->SetAutoSelect(Auto);
        Edit->SetPosition(Auto ? 123 : 456);
        SetFocus(Host);  // leaving the box puts its text anew
        SendMessageW(Edit->EditHandle(), EM_SETSEL, 1, 1);
        SetFocus(Edit->EditHandle());
        MSG Msg;
        while (PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&Msg);
        DWORD Start = 0, End = 0;
        SendMessageW(Edit->EditHandle(), EM_GETSEL, WPARAM(&Start), LPARAM(&End));
        EXPECT_EQ(Start, Auto ? 0u : 1u) << Auto;
        EXPECT_EQ(End, Auto ? 3u : 1u) << Auto;
    }
}

TEST_F(NumberEditOnScreen, TextDirectPassesTheTextAndRaisesOnChange)
{
    Edit->SetTextDirect(true);
    Edit->SetText(u"abc");
    EXPECT_EQ(Box(), L"abc");
    EXPECT_EQ(Edit->Position(), 0);
    EXPECT_EQ(Changes, 1);
    Edit->Clear();
    EXPECT_EQ(Box(), L"");
    EXPECT_EQ(Edit->Text(), u"abc");
    EXPECT_EQ(Changes, 2);
}

// The mouse on the box and on the arrows reaches the control's handlers at
// the point in the control's client coordinates: the box's client area
// starts inside its 2-pixel sunken edge at 2, 2; the arrows' at 121, 0 (136
// wide less their 15).
TEST_F(NumberEditOnScreen, PassesTheChildrensMouseOnAtTheControlsPoint)
{
    struct TSeen {
        char Kind;  // 'd'own, 'm'ove, 'u'p
        TMouseButton Button;
        TShiftState Shift;
        int32_t X, Y;
    };
    std::vector<TSeen> Seen;
    Edit->OnMouseDown = [&](TPOSCustomNumberEdit&, TMouseButton B, TShiftState S, int32_t X, int32_t Y) {
        Seen.push_back({'d', B, S, X, Y});
    };
    Edit->OnMouseMove = [&](TPOSCustomNumberEdit&, TShiftState S, int32_t X, int32_t Y) {
        Seen.push_back({'m', TMouseButton::Left, S, X, Y});
    };
    Edit->OnMouseUp = [&](TPOSCustomNumberEdit&, TMouseButton B, TShiftState S, int32_t X, int32_t Y) {
        Seen.push_back({'u', B, S, X, Y});
    };
    struct TCase {
        const char* Name;
        bool Arrows;
        UINT Msg;
        WPARAM Keys;
        int X, Y;
        TSeen Expected;
    };
    const auto Left = TMouseButton::Left, Right = TMouseButton::Right;
    const TCase Cases[] = {
        {"box down", false, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, 5, 6, {'d', Left, ssLeft | ssShift, 7, 8}},
        {"box move", false, WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, 30, 3, {'m', Left, ssLeft | ssCtrl, 32, 5}},
        {"box up", false, WM_LBUTTONUP, MK_SHIFT, 31, 4, {'u', Left, ssShift, 33, 6}},
        {"box right down", false, WM_RBUTTONDOWN, MK_RBUTTON, 10, 4, {'d', Right, ssRight, 12, 6}},
        {"arrows down", true, WM_LBUTTONDOWN, MK_LBUTTON, 4, 3, {'d', Left, ssLeft, 125, 3}},
        {"arrows move", true, WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, 7, 15, {'m', Left, ssLeft | ssCtrl, 128, 15}},
        {"arrows up", true, WM_LBUTTONUP, MK_SHIFT, 4, 15, {'u', Left, ssShift, 125, 15}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        Seen.clear();
        SendMessageW(C.Arrows ? Edit->UpDownHandle() : Edit->EditHandle(), C.Msg, C.Keys, MAKELPARAM(C.X, C.Y));
        ASSERT_EQ(Seen.size(), 1u);
        EXPECT_EQ(Seen[0].Kind, C.Expected.Kind);
        if (C.Expected.Kind != 'm') EXPECT_EQ(Seen[0].Button, C.Expected.Button);
        EXPECT_EQ(Seen[0].Shift, C.Expected.Shift);
        EXPECT_EQ(Seen[0].X, C.Expected.X);
        EXPECT_EQ(Seen[0].Y, C.Expected.Y);
    }
}

// A press and a release on the arrows, or on the box, is the control's
// click; a double click on the box its double click.
TEST_F(NumberEditOnScreen, ClicksOnTheBoxAndTheArrowsAreTheControls)
{
    int Clicks = 0, DoubleClicks = 0;
    Edit->OnClick = [&](TCustomControl&) { ++Clicks; };
    Edit->OnDblClick = [&](TCustomControl&) { ++DoubleClicks; };
    struct TMouse {
        UINT Msg;
        int X;  // at half the height
    };
    struct TCase {
        const char* Name;
        bool Arrows;
        std::vector<TMouse> Sent;
        int Clicks, DoubleClicks;
    };
    const UINT Down = WM_LBUTTONDOWN, Up = WM_LBUTTONUP, Double = WM_LBUTTONDBLCLK;
    const TCase Cases[] = {
        {"arrows", true, {{Down, 7}, {Up, 7}}, 1, 0},
        {"arrows, released outside", true, {{Down, 7}, {Up, -20}}, 0, 0},
        {"box", false, {{Down, 20}, {Up, 20}}, 1, 0},
        {"box, double", false, {{Down, 20}, {Up, 20}, {Double, 20}, {Up, 20}}, 2, 1},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        Clicks = DoubleClicks = 0;
        const HWND To = C.Arrows ? Edit->UpDownHandle() : Edit->EditHandle();
        for (const TMouse& M : C.Sent) SendMessageW(To, M.Msg, M.Msg == Up ? 0 : MK_LBUTTON, MAKELPARAM(M.X, 5));
        EXPECT_EQ(Clicks, C.Clicks);
        EXPECT_EQ(DoubleClicks, C.DoubleClicks);
    }
}

// A key handler's new key or character is the one the control and the box
// act on.
TEST_F(NumberEditOnScreen, KeyHandlersChangeTheKeyForTheControlAndTheBox)
{
    struct TCase {
        const char* Name;
        UINT Msg;  // WM_KEYDOWN or WM_CHAR
        WPARAM From, To;
        int32_t Start;
        int SelStart, SelEnd;  // of the box before the key
        int32_t Position;
        const wchar_t* Box;
        DWORD Caret;
    };
    const TCase Cases[] = {
        {"5 typed as 7", WM_CHAR, '5', '7', 12, 0, -1, 7, L"7", 1},
        {"5 typed as a letter", WM_CHAR, '5', 'x', 12, 0, -1, 12, L"12", 0},
        {"Up as Down", WM_KEYDOWN, VK_UP, VK_DOWN, 12, 0, 0, 11, L"11", 0},
        {"Home as End", WM_KEYDOWN, VK_HOME, VK_END, 12, 0, 0, 12, L"12", 2},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        Edit->OnKeyDown = nullptr;
        Edit->OnKeyPress = nullptr;
        Edit->SetPosition(C.Start);
        if (C.Msg == WM_CHAR)
            Edit->OnKeyPress = [&](TPOSCustomNumberEdit&, wchar_t& Char) {
                if (Char == wchar_t(C.From)) Char = wchar_t(C.To);
            };
        else
            Edit->OnKeyDown = [&](TPOSCustomNumberEdit&, WORD& Key) {
                if (Key == C.From) Key = WORD(C.To);
            };
        SendMessageW(Edit->EditHandle(), EM_SETSEL, C.SelStart, C.SelEnd);
        SendMessageW(Edit->EditHandle(), C.Msg, C.From, 1);
        EXPECT_EQ(Edit->Position(), C.Position);
        EXPECT_EQ(Box(), C.Box);
        DWORD Start = 0;
        SendMessageW(Edit->EditHandle(), EM_GETSEL, WPARAM(&Start), 0);
        EXPECT_EQ(Start, C.Caret);
    }
}

// A context menu of the box goes to OnContextPopup at the control's point;
// when the handler takes it, the box's own menu does not open.
TEST_F(NumberEditOnScreen, AContextPopupHandlerKeepsTheBoxsMenuAway)
{
    // Only the menu's own loop runs the timer while the message is sent: it
    // notes that the menu opened, and closes it so that the test ends.
    static bool MenuOpened;
    MenuOpened = false;
    const UINT_PTR Timer = SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR, DWORD) CALLBACK {
        MenuOpened = true;
        EndMenu();
    });
    POINT Seen{0, 0};
    Edit->OnContextPopup = [&](TPOSCustomNumberEdit&, POINT MousePos, bool& Handled) {
        Seen = MousePos;
        Handled = true;
    };
    POINT At{5, 6};
    ClientToScreen(Edit->EditHandle(), &At);
    SendMessageW(Edit->EditHandle(), WM_CONTEXTMENU, WPARAM(Edit->EditHandle()), MAKELPARAM(At.x, At.y));
    KillTimer(nullptr, Timer);
    EXPECT_EQ(Seen.x, 7);
    EXPECT_EQ(Seen.y, 8);
    EXPECT_FALSE(MenuOpened);
}

}  // namespace
}  // namespace Vant::Ui
