#include "POSNumberEdit.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "SystemError.h"

namespace Vant::Ui {

namespace {

constexpr UINT_PTR BoxSubclassId = 1;
constexpr UINT_PTR ArrowsSubclassId = 2;

const wchar_t* Wide(const TText& Text) { return reinterpret_cast<const wchar_t*>(Text.c_str()); }

bool KeyHeld(int Key) { return GetKeyState(Key) < 0; }

// WM_NEXTDLGCTL to the window that holds the control; a control without
// one has nowhere to move the focus.
void NextDialogControl(HWND Control, bool Previous)
{
    if (const HWND Form = GetParent(Control)) SendMessageW(Form, WM_NEXTDLGCTL, Previous, FALSE);
}

}  // namespace

void TPOSNumSpecEdit::CreateWnd(HWND Parent)
{
    FHandle = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 0, 0,
                              Parent, nullptr, nullptr, nullptr);
    if (!FHandle) RaiseLastError("CreateWindowExW");
    if (!SetWindowSubclass(FHandle, SubclassProc, BoxSubclassId, reinterpret_cast<DWORD_PTR>(this)))
        RaiseLastError("SetWindowSubclass");
}

LRESULT CALLBACK TPOSNumSpecEdit::SubclassProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam, UINT_PTR,
                                               DWORD_PTR Data)
{
    auto& Edit = *reinterpret_cast<TPOSNumSpecEdit*>(Data);
    if (Msg == WM_NCDESTROY) {
        RemoveWindowSubclass(Wnd, SubclassProc, BoxSubclassId);
        Edit.FHandle = nullptr;
        return DefSubclassProc(Wnd, Msg, WParam, LParam);
    }
    try {
        if (Msg == WM_GETDLGCODE) return DefSubclassProc(Wnd, Msg, WParam, LParam) | DLGC_WANTTAB;
        LRESULT Result = 0;
        if (Edit.FOwner.BoxMessage(Msg, WParam, LParam, Result)) return Result;
        return DefSubclassProc(Wnd, Msg, WParam, LParam);
    } catch (...) {
        TCustomControl::ReportException();
        return 0;
    }
}

LRESULT CALLBACK TPOSCustomNumberEdit::ArrowsProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam, UINT_PTR,
                                                  DWORD_PTR Data)
{
    auto& Self = *reinterpret_cast<TPOSCustomNumberEdit*>(Data);
    if (Msg == WM_NCDESTROY) {
        RemoveWindowSubclass(Wnd, ArrowsProc, ArrowsSubclassId);
        return DefSubclassProc(Wnd, Msg, WParam, LParam);
    }
    try {
        if (Msg < WM_MOUSEFIRST || Msg > WM_MBUTTONDBLCLK) return DefSubclassProc(Wnd, Msg, WParam, LParam);
        // The arrows step and release the mouse first.
        const LRESULT Result = DefSubclassProc(Wnd, Msg, WParam, LParam);
        if (Msg == WM_LBUTTONDOWN || Msg == WM_LBUTTONDBLCLK) Self.FArrowPressed = true;
        if (Msg == WM_LBUTTONUP) {
            const bool Pressed = Self.FArrowPressed;
            Self.FArrowPressed = false;
            RECT R;
            GetClientRect(Wnd, &R);
            if (Pressed && PtInRect(&R, POINT{GET_X_LPARAM(LParam), GET_Y_LPARAM(LParam)})) Self.Click();
        }
        Self.ChildMouse(Wnd, Msg, WParam, LParam);
        return Result;
    } catch (...) {
        TCustomControl::ReportException();
        return 0;
    }
}

TPOSCustomNumberEdit::TPOSCustomNumberEdit(TComponent* AOwner)
    : TCustomControl(AOwner), FColor(GetSysColor(COLOR_BTNFACE)), FEditColor(GetSysColor(COLOR_WINDOW))
{
    SetBounds(0, 0, 136, 21);
    SetTabStop(true);
}

TPOSCustomNumberEdit::~TPOSCustomNumberEdit() = default;

void TPOSCustomNumberEdit::CreateWnd()
{
    const INITCOMMONCONTROLSEX Classes{sizeof Classes, ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&Classes);
    const HWND Wnd = ExistingHandle();
    FUpDown = CreateWindowExW(0, UPDOWN_CLASSW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, Wnd, nullptr, nullptr, nullptr);
    if (!FUpDown) RaiseLastError("CreateWindowExW");
    if (!SetWindowSubclass(FUpDown, ArrowsProc, ArrowsSubclassId, reinterpret_cast<DWORD_PTR>(this)))
        RaiseLastError("SetWindowSubclass");
    // The arrows' own position never moves: at 0 within -1 .. 1 both always work.
    SendMessageW(FUpDown, UDM_SETRANGE32, WPARAM(-1), 1);
    SendMessageW(FUpDown, UDM_SETPOS32, 0, 0);
    FEdit.CreateWnd(Wnd);
    LayOut();
    UpdateReadOnly();
    EnableWindow(FEdit.Handle(), Enabled());
    EnableWindow(FUpDown, Enabled());
    if (FFont) SendMessageW(FEdit.Handle(), WM_SETFONT, WPARAM(FFont), FALSE);
    FInternalChange = true;
    if (!FTextDirect) FText = IntToText(FPosition);
    SetWindowTextW(FEdit.Handle(), Wide(FText));
    FInternalChange = false;
}

void TPOSCustomNumberEdit::LayOut()
{
    const int32_t W = ClientWidth(), H = ClientHeight();
    const int32_t Arrows = std::clamp(FArrowWidth, 0, W);
    if (FUpDown) MoveWindow(FUpDown, W - Arrows, 0, Arrows, H, TRUE);
    if (FEdit.Handle()) MoveWindow(FEdit.Handle(), 0, 0, W - Arrows, H, TRUE);
}

TText TPOSCustomNumberEdit::BoxText() const
{
    const HWND Box = FEdit.Handle();
    if (!Box) return FText;
    const int Length = GetWindowTextLengthW(Box);
    std::wstring Text(size_t(Length) + 1, L'\0');
    Text.resize(size_t(GetWindowTextW(Box, Text.data(), Length + 1)));
    return TText(Text.begin(), Text.end());
}

void TPOSCustomNumberEdit::SetBoxText(const TText& Value)
{
    if (const HWND Box = FEdit.Handle()) SetWindowTextW(Box, Wide(Value));
}

void TPOSCustomNumberEdit::ShowPosition()
{
    FInternalChange = true;
    SetBoxText(IntToText(FPosition));
    FText = BoxText();
    if (!FEdit.Handle()) FText = IntToText(FPosition);
    FInternalChange = false;
}

void TPOSCustomNumberEdit::SetPosition(int32_t Value)
{
    Value = ClampToRange(Value, FMin, FMax);
    if (Value == FPosition) return;
    FPosition = Value;
    ShowPosition();
    DoChange();
}

void TPOSCustomNumberEdit::SetMax(int32_t Value)
{
    Value = std::max(FMin, Value);
    if (Value == FMax) return;
    FMax = Value;
    SetPosition(std::min(FMax, FPosition));
}

void TPOSCustomNumberEdit::SetMin(int32_t Value)
{
    Value = std::min(FMax, Value);
    if (Value == FMin) return;
    FMin = Value;
    SetPosition(std::max(FMin, FPosition));
}

void TPOSCustomNumberEdit::SetNoEdit(bool Value)
{
    FNoEdit = Value;
    UpdateReadOnly();
}

void TPOSCustomNumberEdit::SetReadOnly(bool Value)
{
    FReadOnly = Value;
    UpdateReadOnly();
}

void TPOSCustomNumberEdit::UpdateReadOnly()
{
    if (const HWND Box = FEdit.Handle()) SendMessageW(Box, EM_SETREADONLY, FNoEdit || FReadOnly, 0);
}

void TPOSCustomNumberEdit::SetText(const TText& Value)
{
    if (Value == FText) return;  // a text change is reported only when the text differs
    FText = Value;
    TextChanged();
}

void TPOSCustomNumberEdit::TextChanged()
{
    if (FInternalChange) return;
    if (!FTextDirect) {
        SetBoxText(FText);  // the box's change handling reads it
        return;
    }
    FInternalChange = true;
    SetBoxText(FText);
    FInternalChange = false;
    DoChange();
}

void TPOSCustomNumberEdit::SetFont(HFONT Value)
{
    FFont = Value;
    if (const HWND Box = FEdit.Handle()) SendMessageW(Box, WM_SETFONT, WPARAM(FFont), TRUE);
}

void TPOSCustomNumberEdit::SetArrowWidth(int32_t Value)
{
    FArrowWidth = Value;
    LayOut();
}

void TPOSCustomNumberEdit::SetEditColor(COLORREF Value)
{
    FEditColor = Value;
    if (const HWND Box = FEdit.Handle()) InvalidateRect(Box, nullptr, TRUE);
}

void TPOSCustomNumberEdit::SetColor(COLORREF Value)
{
    FColor = Value;
    Invalidate();
}

void TPOSCustomNumberEdit::Clear()
{
    if (!FTextDirect) {
        SetBoxText({});
        if (!FEdit.Handle()) BoxChanged();
        return;
    }
    FInternalChange = true;
    SetBoxText({});
    FInternalChange = false;
    if (!FText.empty()) DoChange();
}

void TPOSCustomNumberEdit::SelectAll()
{
    if (const HWND Box = FEdit.Handle()) SendMessageW(Box, EM_SETSEL, 0, -1);
}

void TPOSCustomNumberEdit::SetModified(bool Value)
{
    if (const HWND Box = FEdit.Handle()) SendMessageW(Box, EM_SETMODIFY, Value, 0);
}

bool TPOSCustomNumberEdit::Modified() const
{
    const HWND Box = FEdit.Handle();
    return Box && SendMessageW(Box, EM_GETMODIFY, 0, 0);
}

bool TPOSCustomNumberEdit::Focused() const
{
    const HWND Box = FEdit.Handle();
    return Box && GetFocus() == Box;
}

void TPOSCustomNumberEdit::DoChange()
{
    if (OnChange) OnChange(*this);
}

void TPOSCustomNumberEdit::BoxChanged()
{
    if (FInternalChange || FChangeUnhooked) return;
    FInternalChange = true;
    bool Changed = false;
    try {
        const TText Box = BoxText();
        std::optional<int32_t> Entered = EnteredValue(Box, FMin);
        if (!Entered) {
            Entered = FPosition;
            SetBoxText(IntToText(FPosition));
            SelectAll();
        }
        if (const TText Now = BoxText(); FText != Now) {
            FText = Now;
            Changed = true;
        }
        if (const int32_t Value = ClampToRange(*Entered, FMin, FMax); Value != FPosition) {
            FPosition = Value;
            Changed = true;
        }
    } catch (...) {
        FInternalChange = false;
        throw;
    }
    FInternalChange = false;
    if (Changed) DoChange();
}

void TPOSCustomNumberEdit::BoxKeyDown(WORD& Key)
{
    const bool Shift = KeyHeld(VK_SHIFT);
    if (Key == VK_TAB) {
        if (!Shift) {
            NextDialogControl(ExistingHandle(), false);
        } else if (!KeyHeld(VK_CONTROL) && !KeyHeld(VK_MENU)) {
            // The dialog manager starts from the control that holds the
            // box, so one move reaches the control before it.
            NextDialogControl(ExistingHandle(), true);
        }
        Key = 0;
        return;
    }
    if (!FArrowKeys) return;
    TStepKey Step;
    switch (Key) {
    case VK_UP:
        Step = TStepKey::Up;
        break;
    case VK_DOWN:
        Step = TStepKey::Down;
        break;
    case VK_PRIOR:
        Step = TStepKey::PageUp;
        break;
    case VK_NEXT:
        Step = TStepKey::PageDown;
        break;
    default:
        return;
    }
    const TStep S = StepKey(Step, Shift, {FPosition, FMin, FMax}, FIncrement, FPageIncrement, FReadOnly);
    if (S.Consumed) Key = 0;
    if (S.NewPosition) SetPosition(*S.NewPosition);
}

void TPOSCustomNumberEdit::ArrowChanging(bool Up)
{
    if (FReadOnly) return;
    const std::optional<int32_t> Value = ArrowStep(Up, {FPosition, FMin, FMax}, FIncrement);
    if (!Value) return;
    // After the new text: putting a text into the box clears its flag.
    SetPosition(*Value);
    SetModified(true);
}

void TPOSCustomNumberEdit::BoxExit()
{
    FChangeUnhooked = true;
    SetBoxText(IntToText(FPosition));
    FChangeUnhooked = false;
    SetText(BoxText());
    TCustomControl::DoExit();
}

void TPOSCustomNumberEdit::ChildMouse(HWND Child, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    POINT P{GET_X_LPARAM(LParam), GET_Y_LPARAM(LParam)};
    ClientToScreen(Child, &P);
    ScreenToClient(ExistingHandle(), &P);
    TShiftState Shift = 0;
    if (WParam & MK_SHIFT) Shift |= ssShift;
    if (WParam & MK_CONTROL) Shift |= ssCtrl;
    if (KeyHeld(VK_MENU)) Shift |= ssAlt;
    if (WParam & MK_LBUTTON) Shift |= ssLeft;
    if (WParam & MK_RBUTTON) Shift |= ssRight;
    if (WParam & MK_MBUTTON) Shift |= ssMiddle;
    if (Msg == WM_MOUSEMOVE) {
        if (OnMouseMove) OnMouseMove(*this, Shift, P.x, P.y);
        return;
    }
    // The button messages: which button, pressed or released, and the
    // press that makes a double click.
    struct TButtonMessage {
        UINT Msg;
        TMouseButton Button;
        bool Down, Double;
    };
    // clang-format off
    static constexpr TButtonMessage Buttons[] = {
        {WM_LBUTTONDOWN,   TMouseButton::Left,   true,  false},
        {WM_LBUTTONDBLCLK, TMouseButton::Left,   true,  true},
        {WM_LBUTTONUP,     TMouseButton::Left,   false, false},
        {WM_RBUTTONDOWN,   TMouseButton::Right,  true,  false},
        {WM_RBUTTONDBLCLK, TMouseButton::Right,  true,  true},
        {WM_RBUTTONUP,     TMouseButton::Right,  false, false},
        {WM_MBUTTONDOWN,   TMouseButton::Middle, true,  false},
        {WM_MBUTTONDBLCLK, TMouseButton::Middle, true,  true},
        {WM_MBUTTONUP,     TMouseButton::Middle, false, false},
    };
    // clang-format on
    for (const TButtonMessage& Entry : Buttons) {
        if (Entry.Msg != Msg) continue;
        if (Entry.Double) Shift |= ssDouble;
        if (const TMouseEvent& Event = Entry.Down ? OnMouseDown : OnMouseUp)
            Event(*this, Entry.Button, Shift, P.x, P.y);
        return;
    }
}

void TPOSCustomNumberEdit::BoxContextMenu(LPARAM LParam, bool& Handled)
{
    if (!OnContextPopup) return;
    POINT P{GET_X_LPARAM(LParam), GET_Y_LPARAM(LParam)};
    if (P.x != -1 || P.y != -1) ScreenToClient(ExistingHandle(), &P);  // -1, -1: from the keyboard
    OnContextPopup(*this, P, Handled);
}

bool TPOSCustomNumberEdit::BoxMessage(UINT Msg, WPARAM& WParam, LPARAM LParam, LRESULT& Result)
{
    Result = 0;
    switch (Msg) {
    case WM_KEYDOWN: {
        WORD Key = WORD(WParam);
        if (OnKeyDown) OnKeyDown(*this, Key);
        if (Key) BoxKeyDown(Key);
        WParam = Key;
        return Key == 0;
    }
    case WM_KEYUP: {
        WORD Key = WORD(WParam);
        if (OnKeyUp) OnKeyUp(*this, Key);
        WParam = Key;
        return Key == 0;
    }
    case WM_CHAR: {
        wchar_t Char = wchar_t(WParam);
        if (OnKeyPress) OnKeyPress(*this, Char);
        WParam = Char;
        if (!Char) return true;
        DWORD SelStart = 0;
        SendMessageW(FEdit.Handle(), EM_GETSEL, WPARAM(&SelStart), 0);
        return !CharAccepted(char16_t(Char), FMin, int32_t(SelStart));
    }
    case WM_SETFOCUS:
        // After the box's own handling, which places the caret.
        if (FAutoSelect) PostMessageW(FEdit.Handle(), EM_SETSEL, 0, -1);
        TCustomControl::DoEnter();
        return false;
    case WM_KILLFOCUS:
        BoxExit();
        return false;
    case WM_CONTEXTMENU: {
        bool Handled = false;
        BoxContextMenu(LParam, Handled);
        return Handled;
    }
    case WM_LBUTTONUP:
        Click();
        ChildMouse(FEdit.Handle(), Msg, WParam, LParam);
        return false;
    case WM_LBUTTONDBLCLK:
        if (OnDblClick) OnDblClick(*this);
        ChildMouse(FEdit.Handle(), Msg, WParam, LParam);
        return false;
    default:
        if (Msg >= WM_MOUSEFIRST && Msg <= WM_MBUTTONDBLCLK) ChildMouse(FEdit.Handle(), Msg, WParam, LParam);
        return false;
    }
}

bool TPOSCustomNumberEdit::HandleMessage(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result)
{
    Result = 0;
    switch (Msg) {
    case WM_CREATE:
        CreateWnd();
        return true;
    case WM_SIZE:
        LayOut();
        return true;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:  // the box while it is read-only
        if (HWND(LParam) != FEdit.Handle()) return false;
        SetBkColor(HDC(WParam), FEditColor);
        SetDCBrushColor(HDC(WParam), FEditColor);
        Result = LRESULT(GetStockObject(DC_BRUSH));
        return true;
    case WM_COMMAND:
        if (HWND(LParam) == FEdit.Handle() && HIWORD(WParam) == EN_CHANGE) BoxChanged();
        return true;
    case WM_NOTIFY: {
        const auto* Header = reinterpret_cast<const NMHDR*>(LParam);
        if (Header->hwndFrom != FUpDown) return false;
        // A click on the arrows is taken from their button-up (ArrowsProc):
        // they send no NM_CLICK for it.
        if (Header->code == UDN_DELTAPOS) {
            ArrowChanging(reinterpret_cast<const NMUPDOWN*>(LParam)->iDelta > 0);
            Result = TRUE;  // the arrows' own position stays
        }
        return true;
    }
    default:
        return false;
    }
}

void TPOSCustomNumberEdit::DoEnter()
{
    if (const HWND Box = FEdit.Handle()) ::SetFocus(Box);
}

void TPOSCustomNumberEdit::DoExit() {}

void TPOSCustomNumberEdit::CMEnabledChanged()
{
    TCustomControl::CMEnabledChanged();
    if (const HWND Box = FEdit.Handle()) EnableWindow(Box, Enabled());
    if (FUpDown) EnableWindow(FUpDown, Enabled());
}

void TPOSCustomNumberEdit::Paint()
{
    WithCanvas([&](HDC DC) {
        RECT R{0, 0, ClientWidth(), ClientHeight()};
        SetDCBrushColor(DC, FColor);
        FillRect(DC, &R, HBRUSH(GetStockObject(DC_BRUSH)));
    });
}

}  // namespace Vant::Ui
