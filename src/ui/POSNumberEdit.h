#pragma once
// The numeric edit: an edit box with a pair of arrows at its right, for a
// whole number kept within Min .. Max. Typing, the step keys and the
// arrows change Position; OnChange tells of a new value or text. The rules
// that need no window are NumberEditRules.

#include <windows.h>

#include <cstdint>
#include <functional>

#include "NumberEditRules.h"
#include "WinControl.h"

namespace Vant::Ui {

class TPOSCustomNumberEdit;

// The key events passed on from the box, before the control's own key
// handling; setting Key (or Char) to 0 keeps it from that handling and from
// the box, another value is the key both see instead.
using TKeyEvent = std::function<void(TPOSCustomNumberEdit& Sender, WORD& Key)>;
using TKeyPressEvent = std::function<void(TPOSCustomNumberEdit& Sender, wchar_t& Char)>;

enum class TMouseButton { Left, Right, Middle };
// The keys and mouse buttons held during a mouse event, as a set of these
// bits; ssDouble marks the press of a double click.
using TShiftState = uint8_t;
constexpr TShiftState ssShift = 0x01, ssAlt = 0x02, ssCtrl = 0x04, ssLeft = 0x08, ssRight = 0x10, ssMiddle = 0x20,
                      ssDouble = 0x40;
// The mouse events passed on from the box and the arrows, at the point in
// the control's client coordinates.
using TMouseEvent =
    std::function<void(TPOSCustomNumberEdit& Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)>;
using TMouseMoveEvent = std::function<void(TPOSCustomNumberEdit& Sender, TShiftState Shift, int32_t X, int32_t Y)>;
// The box's context menu is asked for: MousePos in the control's client
// coordinates, or -1, -1 from the keyboard. Setting Handled keeps the box's
// own menu away.
using TContextPopupEvent = std::function<void(TPOSCustomNumberEdit& Sender, POINT MousePos, bool& Handled)>;

// The box: an edit window that also wants Tab, so that the dialog manager
// hands the key to it rather than moving on.
class TPOSNumSpecEdit {
public:
    explicit TPOSNumSpecEdit(TPOSCustomNumberEdit& AOwner) : FOwner(AOwner) {}
    HWND Handle() const { return FHandle; }
    void CreateWnd(HWND Parent);

private:
    static LRESULT CALLBACK SubclassProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam, UINT_PTR Id, DWORD_PTR Data);
    TPOSCustomNumberEdit& FOwner;
    HWND FHandle = nullptr;
};

class TPOSCustomNumberEdit : public TCustomControl {
public:
    explicit TPOSCustomNumberEdit(TComponent* AOwner);
    ~TPOSCustomNumberEdit() override;

    int32_t Position() const { return FPosition; }
    // Clamped to Min .. Max; a new value is shown and raises OnChange.
    void SetPosition(int32_t Value);
    int32_t Min() const { return FMin; }
    void SetMin(int32_t Value);
    int32_t Max() const { return FMax; }
    void SetMax(int32_t Value);
    int32_t Increment() const { return FIncrement; }
    void SetIncrement(int32_t Value) { FIncrement = Value; }
    int32_t PageIncrement() const { return FPageIncrement; }
    void SetPageIncrement(int32_t Value) { FPageIncrement = Value; }
    bool ArrowKeys() const { return FArrowKeys; }
    void SetArrowKeys(bool Value) { FArrowKeys = Value; }
    bool NoEdit() const { return FNoEdit; }
    void SetNoEdit(bool Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    bool TextDirect() const { return FTextDirect; }
    void SetTextDirect(bool Value) { FTextDirect = Value; }

    // The control's own text, kept equal to the box's.
    const TText& Text() const { return FText; }
    void SetText(const TText& Value);
    // The box's font; the caller keeps it alive.
    void SetFont(HFONT Value);
    COLORREF Color() const { return FColor; }
    void SetColor(COLORREF Value);
    // The width of the arrows at the right.
    int32_t ArrowWidth() const { return FArrowWidth; }
    void SetArrowWidth(int32_t Value);
    // The box's background.
    COLORREF EditColor() const { return FEditColor; }
    void SetEditColor(COLORREF Value);
    // The box selects its whole text when it gets the focus.
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool Value) { FAutoSelect = Value; }

    void Clear();
    void SelectAll();
    void SetModified(bool Value);
    bool Modified() const;
    // The box has the focus.
    bool Focused() const;
    HWND EditHandle() const { return FEdit.Handle(); }
    HWND UpDownHandle() const { return FUpDown; }

    TControlEvent OnChange, OnDblClick;
    TKeyEvent OnKeyDown, OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TMouseEvent OnMouseDown, OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TContextPopupEvent OnContextPopup;

protected:
    virtual void DoChange();
    void Paint() override;
    // The control's own window gets the focus: it goes on to the box.
    void DoEnter() override;
    void DoExit() override;
    void CMEnabledChanged() override;
    bool HandleMessage(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result) override;

private:
    friend class TPOSNumSpecEdit;
    // The box's messages; true when the box must not see the message. A
    // key handler's new key or character goes on to the box in WParam.
    bool BoxMessage(UINT Msg, WPARAM& WParam, LPARAM LParam, LRESULT& Result);
    static LRESULT CALLBACK ArrowsProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam, UINT_PTR Id, DWORD_PTR Data);
    // A mouse message of the box or the arrows, raised as the control's.
    void ChildMouse(HWND Child, UINT Msg, WPARAM WParam, LPARAM LParam);
    void BoxContextMenu(LPARAM LParam, bool& Handled);
    void CreateWnd();
    void BoxChanged();
    void BoxKeyDown(WORD& Key);
    void BoxExit();
    void TextChanged();
    void ArrowChanging(bool Up);
    void ShowPosition();
    TText BoxText() const;
    void SetBoxText(const TText& Value);
    void UpdateReadOnly();
    void LayOut();

    bool FArrowKeys = true;
    int32_t FIncrement = 1;
    int32_t FMax = 100;
    int32_t FMin = 0;
    bool FNoEdit = false;
    int32_t FPageIncrement = 1;
    int32_t FPosition = 0;
    bool FReadOnly = false;
    bool FTextDirect = false;
    TPOSNumSpecEdit FEdit{*this};
    HWND FUpDown = nullptr;
    bool FArrowPressed = false;  // a click on the arrows is a press and a release on them
    bool FInternalChange = false;
    bool FChangeUnhooked = false;  // while the box is refilled on losing the focus
    TText FText;
    HFONT FFont = nullptr;
    COLORREF FColor;
    COLORREF FEditColor;
    int32_t FArrowWidth = 15;
    bool FAutoSelect = true;
};

class TPOSNumberEdit : public TPOSCustomNumberEdit {
public:
    using TPOSCustomNumberEdit::TPOSCustomNumberEdit;
};

}  // namespace Vant::Ui
