#pragma once
// The little of a windowed-control library the window control stands on: a
// component with a child window of its own class, whose procedure calls the
// virtuals below; its bounds, Enabled, Visible, TabStop and the focus; a
// canvas for drawing inside and outside WM_PAINT; and invalidation. The
// window is made on the thread that asks for it first, and belongs to it.

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>

#include "Component.h"

namespace Vant::Ui {

class TCustomControl;

using TControlEvent = std::function<void(TCustomControl& Sender)>;

// The device context the control draws on: the paint DC during WM_PAINT,
// else a DC of the window got and released around the drawing.
class TCanvas {
public:
    HDC Handle() const { return FDC; }
    // DoEnter and DoExit draw with the canvas locked.
    std::recursive_mutex& Lock() { return FLock; }

private:
    friend class TCustomControl;
    HDC FDC = nullptr;
    std::recursive_mutex FLock;
};

// One GDI object selected into a DC for a scope, and deleted after unless
// the caller keeps it (Owned false).
class TSelected {
public:
    TSelected(HDC DC, HGDIOBJ Object, bool Owned = true)
        : FDC(DC), FObject(Object), FOwned(Owned), FOld(SelectObject(DC, Object))
    {
    }
    ~TSelected()
    {
        SelectObject(FDC, FOld);
        if (FOwned) DeleteObject(FObject);
    }
    TSelected(const TSelected&) = delete;
    TSelected& operator=(const TSelected&) = delete;

private:
    HDC FDC;
    HGDIOBJ FObject;
    bool FOwned;
    HGDIOBJ FOld;
};

class TCustomControl : public TComponent {
public:
    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;

    // The window, made on demand as a child of ParentWindow.
    HWND Handle();
    bool HandleAllocated() const { return FHandle.load() != nullptr; }
    // The window when it has been made, else none; never makes one, so any thread may ask.
    HWND ExistingHandle() const { return FHandle.load(); }
    HWND ParentWindow() const { return FParentWindow; }
    // Moves the control to another parent; its window is made anew there.
    void SetParentWindow(HWND Value);

    int32_t Left() const { return FLeft; }
    int32_t Top() const { return FTop; }
    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
    void SetWidth(int32_t Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    void SetHeight(int32_t Value) { SetBounds(FLeft, FTop, FWidth, Value); }
    // The window's client area, or the bounds while there is no window.
    int32_t ClientWidth() const;
    int32_t ClientHeight() const;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool Value);
    bool Focused() const;
    void SetFocus();

    // Asks for a WM_PAINT of the whole client area; safe from any thread.
    void Invalidate();
    // Draws the control on DC with its top left corner at Left, Top, as its
    // window shows it: for a container that draws it where it has no window.
    void PaintTo(HDC DC, int32_t ALeft, int32_t ATop);
    // The same into Bounds: fitted to them when they are of another size,
    // as a print preview or a designer's thumbnail asks.
    void PaintTo(HDC DC, const RECT& Bounds);

    TControlEvent OnClick, OnEnter, OnExit;

    // Receives what a message handler raised: no exception leaves the
    // window procedure. Unassigned, the message goes to the debugger's output.
    static inline std::function<void(std::exception_ptr)> OnException;
    // Hands the exception being handled to OnException; for every window
    // procedure of the controls, inside its catch-all.
    static void ReportException() noexcept;

protected:
    TCanvas& Canvas() { return FCanvas; }
    // Draws through Draw on the canvas: the paint DC inside Paint, else a DC
    // of the window, when there is one.
    template <typename TDraw>
    void WithCanvas(TDraw&& Draw);

    // The whole client area, opaque: no background is erased before it.
    virtual void Paint() = 0;
    virtual void Click();
    virtual void DoEnter();
    virtual void DoExit();
    // Enabled changed; the override calls this one first.
    virtual void CMEnabledChanged();
    // A message the base does not handle; true when handled, with its result.
    virtual bool HandleMessage(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result);

private:
    static LRESULT CALLBACK WindowProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
    LRESULT Dispatch(UINT Msg, WPARAM WParam, LPARAM LParam);
    void CreateHandle();
    void DestroyHandle();
    DWORD Style() const;

    std::atomic<HWND> FHandle{nullptr};
    HWND FParentWindow = nullptr;
    TCanvas FCanvas;
    int32_t FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    bool FEnabled = true;
    bool FVisible = true;
    bool FTabStop = false;
    bool FMouseDown = false;  // a click is a press and a release inside
};

template <typename TDraw>
void TCustomControl::WithCanvas(TDraw&& Draw)
{
    if (FCanvas.FDC) {
        Draw(FCanvas.FDC);
        return;
    }
    const HWND Wnd = FHandle.load();
    if (!Wnd) return;
    const HDC DC = GetDC(Wnd);
    if (!DC) return;
    FCanvas.FDC = DC;
    try {
        Draw(DC);
    } catch (...) {
        FCanvas.FDC = nullptr;
        ReleaseDC(Wnd, DC);
        throw;
    }
    FCanvas.FDC = nullptr;
    ReleaseDC(Wnd, DC);
}

}  // namespace Vant::Ui
