#pragma once
// The property page's form: the connection settings of one or more objects
// (port, speed, password, the two timeouts, connected or not), with the
// maker's logo, link, copyright and the library's version above them. It
// reads and writes the objects through IPageObject, by member name; the
// page's COM host gives it the objects and calls UpdatePropertyPage and
// UpdateObject.

#include <windows.h>

#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "MessageTable.h"
#include "POSNumberEdit.h"
#include "Text.h"

namespace Vant::Ui {

// One selected object, its properties got and put by name. A failure
// raises; an object that cannot be reached raises at every call.
class IPageObject {
public:
    virtual ~IPageObject() = default;
    virtual int32_t GetInteger(const char16_t* Name) = 0;
    virtual bool GetBoolean(const char16_t* Name) = 0;
    virtual TText GetText(const char16_t* Name) = 0;
    virtual void PutInteger(const char16_t* Name, int32_t Value) = 0;
    virtual void PutBoolean(const char16_t* Name, bool Value) = 0;
    virtual void PutText(const char16_t* Name, TTextView Value) = 0;
    // Raises when the object cannot be reached at all, whatever is asked of it.
    virtual void RequireReachable() {}
};

class TImagePanel;

struct TDeleteGdiObject {
    void operator()(HGDIOBJ Object) const { DeleteObject(Object); }
};
using TFont = std::unique_ptr<std::remove_pointer_t<HFONT>, TDeleteGdiObject>;

class TVantrelFPrtXPage {
public:
    // The identifiers of the controls in the form's window.
    enum TControlId : int {
        idPortCombo = 101,
        idBaudRateCombo,
        idPasswordEdit,
        idInternalTimeoutNEdit,
        idExternalTimeoutNEdit,
        idActiveCheck,
        idImagePanel,
    };
    static constexpr int32_t FormWidth = 368, FormHeight = 232;

    // Makes the form, hidden and without a parent (PropertyPageCreate runs):
    // Maker names the maker in the title, LinkAddress is what the link shows
    // and opens.
    TVantrelFPrtXPage(TTextView Maker, std::wstring LinkAddress);
    ~TVantrelFPrtXPage();
    TVantrelFPrtXPage(const TVantrelFPrtXPage&) = delete;
    TVantrelFPrtXPage& operator=(const TVantrelFPrtXPage&) = delete;

    HWND Handle() const { return FHandle; }
    const TText& Caption() const { return FCaption; }
    // Into Parent at Place, or out of any parent again (hidden).
    void SetParentWindow(HWND Parent, POINT Place);

    // Shows the values of Objects, the first of them not Null; marks the
    // values that differ. Ends with a clean page state.
    void UpdatePropertyPage(std::span<IPageObject* const> Objects);
    // Writes what was edited to every object; the page state is clean again
    // only when every write succeeded.
    void UpdateObject(std::span<IPageObject* const> Objects);

    // A control changed by the user: the page is dirty.
    std::function<void()> OnModified;

private:
    static INT_PTR CALLBACK DialogProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
    INT_PTR Dispatch(UINT Msg, WPARAM WParam, LPARAM LParam);
    void PropertyPageCreate();
    void CreateControls();
    // The form and its controls go: on destruction, or when making them failed.
    void DestroyForm();
    HWND AddControl(const wchar_t* Class, TMsg Text, DWORD Style, RECT Bounds, int Id);
    void FillPorts();
    void ReadVersion();
    void ResetState();
    // Reports the exception being handled in a message box over the page's owner.
    void ShowException() const;
    // The user changed a control: the handlers, then the dirty mark.
    void Modified();
    void PortComboChange();
    void BaudRateComboChange();
    void PasswordEditChange();
    void InternalTimeoutEditChange();
    void ExternalTimeoutEditChange();
    void ActiveCheckClick();
    bool Checked() const;
    TText WindowText(HWND Wnd) const;
    template <typename TWork>
    void Reported(TWork&& Work);

    HWND FHandle = nullptr;
    std::exception_ptr FCreateFailure;  // from WM_INITDIALOG, for the constructor to raise
    TText FCaption;
    std::wstring FLinkAddress;
    TText FCopyright;  // the form's own, until the version resource gives one
    TFont FFont, FPanelFont, FLinkFont;
    std::unique_ptr<TImagePanel> FImagePanel;
    HWND FPortCombo = nullptr, FBaudRateCombo = nullptr, FPasswordEdit = nullptr, FActiveCheck = nullptr;
    std::unique_ptr<TPOSNumberEdit> FInternalTimeoutNEdit, FExternalTimeoutNEdit;
    bool FFilling = false;  // the page itself fills the controls: nothing is edited

    int32_t FPortNum = -1;
    int32_t FBaudRate = -1;
    bool FPasswordChanged = false;
    bool FInternalTimeoutChanged = false;
    bool FExternalTimeoutChanged = false;
    bool FActiveChanged = false;
};

}  // namespace Vant::Ui
