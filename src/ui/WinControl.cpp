#include "WinControl.h"

#include <memory>
#include <mutex>
#include <string>
#include <type_traits>

#include "Exceptions.h"
#include "ModuleFile.h"
#include "SystemError.h"

namespace Vant::Ui {

namespace {

constexpr wchar_t ClassName[] = L"VantCustomControl";

void RegisterClassOnce(WNDPROC Proc)
{
    static std::once_flag Once;
    std::call_once(Once, [Proc] {
        WNDCLASSEXW Class{};
        Class.cbSize = sizeof Class;
        Class.style = CS_DBLCLKS;
        Class.lpfnWndProc = Proc;
        Class.hInstance = OwnModule();
        Class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        Class.hbrBackground = nullptr;  // the control paints its whole area
        Class.lpszClassName = ClassName;
        if (!RegisterClassExW(&Class) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
            RaiseLastError("RegisterClassExW");
    });
}

}  // namespace

TCustomControl::TCustomControl(TComponent* AOwner) : TComponent(AOwner) {}

TCustomControl::~TCustomControl() { DestroyHandle(); }

DWORD TCustomControl::Style() const
{
    DWORD S = WS_CHILD | WS_CLIPSIBLINGS;
    if (FVisible) S |= WS_VISIBLE;
    if (!FEnabled) S |= WS_DISABLED;
    if (FTabStop) S |= WS_TABSTOP;
    return S;
}

HWND TCustomControl::Handle()
{
    if (!HandleAllocated()) CreateHandle();
    return FHandle.load();
}

void TCustomControl::CreateHandle()
{
    RegisterClassOnce(WindowProc);
    // A control without a parent yet lives in a message-only window until it gets one.
    const HWND Parent = FParentWindow ? FParentWindow : HWND_MESSAGE;
    const HWND Wnd =
        CreateWindowExW(0, ClassName, L"", Style(), FLeft, FTop, FWidth, FHeight, Parent, nullptr, OwnModule(), this);
    if (!Wnd) RaiseLastError("CreateWindowExW");
}

void TCustomControl::DestroyHandle()
{
    if (const HWND Wnd = FHandle.load()) DestroyWindow(Wnd);  // WM_NCDESTROY clears FHandle
    FHandle = nullptr;
}

void TCustomControl::SetParentWindow(HWND Value)
{
    if (Value == FParentWindow) return;
    DestroyHandle();
    FParentWindow = Value;
}

void TCustomControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight)
{
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    if (const HWND Wnd = FHandle.load()) MoveWindow(Wnd, FLeft, FTop, FWidth, FHeight, TRUE);
}

int32_t TCustomControl::ClientWidth() const
{
    RECT R;
    if (const HWND Wnd = FHandle.load(); Wnd && GetClientRect(Wnd, &R)) return R.right - R.left;
    return FWidth;
}

int32_t TCustomControl::ClientHeight() const
{
    RECT R;
    if (const HWND Wnd = FHandle.load(); Wnd && GetClientRect(Wnd, &R)) return R.bottom - R.top;
    return FHeight;
}

void TCustomControl::SetEnabled(bool Value)
{
    if (Value == FEnabled) return;
    FEnabled = Value;
    CMEnabledChanged();
}

void TCustomControl::CMEnabledChanged()
{
    if (const HWND Wnd = FHandle.load()) EnableWindow(Wnd, FEnabled);
}

void TCustomControl::SetVisible(bool Value)
{
    FVisible = Value;
    if (const HWND Wnd = FHandle.load()) ShowWindow(Wnd, FVisible ? SW_SHOWNA : SW_HIDE);
}

void TCustomControl::SetTabStop(bool Value)
{
    FTabStop = Value;
    if (const HWND Wnd = FHandle.load()) SetWindowLongPtrW(Wnd, GWL_STYLE, LONG_PTR(Style()));
}

bool TCustomControl::Focused() const
{
    const HWND Wnd = FHandle.load();
    return Wnd && GetFocus() == Wnd;
}

void TCustomControl::SetFocus() { ::SetFocus(Handle()); }

void TCustomControl::Invalidate()
{
    if (const HWND Wnd = FHandle.load()) InvalidateRect(Wnd, nullptr, FALSE);
}

void TCustomControl::Click()
{
    if (OnClick) OnClick(*this);
}

void TCustomControl::DoEnter()
{
    if (OnEnter) OnEnter(*this);
}

void TCustomControl::DoExit()
{
    if (OnExit) OnExit(*this);
}

bool TCustomControl::HandleMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

void TCustomControl::ReportException() noexcept
{
    try {
        if (OnException) {
            OnException(std::current_exception());
        } else {
            try {
                throw;
            } catch (const EBaseError& E) {
                OutputDebugStringW(reinterpret_cast<LPCWSTR>(E.Message().c_str()));
            } catch (const std::exception& E) {
                OutputDebugStringA(E.what());
            }
        }
    } catch (...) {
        // A reporter that raises has nowhere further to report to.
    }
}

LRESULT CALLBACK TCustomControl::WindowProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    if (Msg == WM_NCCREATE) {
        auto* Control = static_cast<TCustomControl*>(reinterpret_cast<CREATESTRUCTW*>(LParam)->lpCreateParams);
        SetWindowLongPtrW(Wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(Control));
        Control->FHandle = Wnd;
    }
    auto* Control = reinterpret_cast<TCustomControl*>(GetWindowLongPtrW(Wnd, GWLP_USERDATA));
    if (!Control) return DefWindowProcW(Wnd, Msg, WParam, LParam);
    if (Msg == WM_NCDESTROY) {
        SetWindowLongPtrW(Wnd, GWLP_USERDATA, 0);
        Control->FHandle = nullptr;
        return DefWindowProcW(Wnd, Msg, WParam, LParam);
    }
    try {
        return Control->Dispatch(Msg, WParam, LParam);
    } catch (...) {
        if (Msg == WM_PAINT) ValidateRect(Wnd, nullptr);  // or the failing paint comes back at once
        ReportException();
        return 0;
    }
}

LRESULT TCustomControl::Dispatch(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    const HWND Wnd = FHandle.load();
    switch (Msg) {
    case WM_ERASEBKGND:
        return 1;  // opaque: Paint covers everything
    case WM_PAINT: {
        PAINTSTRUCT PS;
        const HDC DC = BeginPaint(Wnd, &PS);
        FCanvas.FDC = DC;
        try {
            Paint();
        } catch (...) {
            FCanvas.FDC = nullptr;
            EndPaint(Wnd, &PS);
            throw;
        }
        FCanvas.FDC = nullptr;
        EndPaint(Wnd, &PS);
        return 0;
    }
    case WM_LBUTTONDOWN:
        FMouseDown = true;
        SetCapture(Wnd);
        return 0;
    case WM_LBUTTONUP: {
        const bool Pressed = FMouseDown;
        FMouseDown = false;
        ReleaseCapture();
        const POINT P{short(LOWORD(LParam)), short(HIWORD(LParam))};
        RECT R;
        GetClientRect(Wnd, &R);
        if (Pressed && PtInRect(&R, P)) Click();
        return 0;
    }
    case WM_SETFOCUS:
        DoEnter();
        return 0;
    case WM_KILLFOCUS:
        DoExit();
        return 0;
    default: {
        LRESULT Result = 0;
        if (HandleMessage(Msg, WParam, LParam, Result)) return Result;
        return DefWindowProcW(Wnd, Msg, WParam, LParam);
    }
    }
}

void TCustomControl::PaintTo(HDC DC, int32_t ALeft, int32_t ATop)
{
    const std::lock_guard Guard(FCanvas.Lock());
    POINT Origin;
    SetViewportOrgEx(DC, ALeft, ATop, &Origin);
    const HDC Own = FCanvas.FDC;
    FCanvas.FDC = DC;
    try {
        Paint();
    } catch (...) {
        FCanvas.FDC = Own;
        SetViewportOrgEx(DC, Origin.x, Origin.y, nullptr);
        throw;
    }
    FCanvas.FDC = Own;
    SetViewportOrgEx(DC, Origin.x, Origin.y, nullptr);
}

void TCustomControl::PaintTo(HDC DC, const RECT& Bounds)
{
    const LONG Width = Bounds.right - Bounds.left, Height = Bounds.bottom - Bounds.top;
    if (Width == FWidth && Height == FHeight) return PaintTo(DC, Bounds.left, Bounds.top);
    if (FWidth <= 0 || FHeight <= 0) return;  // nothing to draw
    // Drawn at its own size in a bitmap of its own, then fitted.
    const std::unique_ptr<std::remove_pointer_t<HDC>, decltype(&DeleteDC)> Memory(CreateCompatibleDC(nullptr),
                                                                                  &DeleteDC);
    if (!Memory) RaiseLastError("CreateCompatibleDC");
    BITMAPINFO Info{};
    Info.bmiHeader.biSize = sizeof Info.bmiHeader;
    Info.bmiHeader.biWidth = FWidth;
    Info.bmiHeader.biHeight = -FHeight;
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 32;
    void* Bits = nullptr;
    const HBITMAP Bitmap = CreateDIBSection(Memory.get(), &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
    if (!Bitmap) RaiseLastErrorOr(ERROR_NOT_ENOUGH_MEMORY, "CreateDIBSection");
    const TSelected Picture(Memory.get(), Bitmap);
    PaintTo(Memory.get(), 0, 0);
    const int OldMode = SetStretchBltMode(DC, HALFTONE);
    SetBrushOrgEx(DC, 0, 0, nullptr);
    const BOOL Drawn =
        StretchBlt(DC, Bounds.left, Bounds.top, Width, Height, Memory.get(), 0, 0, FWidth, FHeight, SRCCOPY);
    if (OldMode) SetStretchBltMode(DC, OldMode);
    if (!Drawn) RaiseLastErrorOr(ERROR_INVALID_PARAMETER, "StretchBlt");
}

}  // namespace Vant::Ui
