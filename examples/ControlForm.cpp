// A form that hosts the ActiveX control VantrelFPrtX, as a container does:
// the control, created from the registered VantFPrtX.ocx, is activated in
// place in the form through a client site of the form's own, opens the
// printer on a serial port and shows the model it found. With --about it
// then shows its about box, which Esc, Enter or Space closes; with
// --properties, the control's Properties verb shows its property page in
// the system's property dialog.
//
//   controlform.exe [port number] [--about | --properties]      (default: COM5)
//
// It runs until its window is closed.

#include <ole2.h>
#include <olectl.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "VantFPrtX_TLB.h"

namespace {

// Left, top, right, bottom in the form's client area: 20, 20, 175, 175, a square of 155 pixels.
// The site reports it and both verbs pass it, so the control hears the same place from each.
constexpr RECT ControlPlace{20, 20, 20 + 155, 20 + 155};
constexpr UINT_PTR AboutTimer = 1, PropertiesTimer = 2;
// Two references to one object, each released on its own at the end of main. They are globals so
// that FormProc can reach them, and it tests them for null before use.
IVantrelFPrtX10* Control = nullptr;
IOleObject* Ole = nullptr;

// One UTF-16 unit takes at most three bytes in UTF-8, so a single conversion into Length * 3 bytes
// has room, and resize then cuts the rest: four Cyrillic letters reserve 12 bytes and keep 8. A
// null BSTR has length 0 and gives an empty string.
std::string Utf8(const wchar_t* Text, UINT Length)
{
    std::string Out(Length * 3, '\0');
    Out.resize(WideCharToMultiByte(CP_UTF8, 0, Text, int(Length), Out.data(), int(Out.size()), nullptr, nullptr));
    return Out;
}

// The form's site for its one control: the window, the control's place, and
// the ambient UserMode of a running program.
class TFormSite : public IOleClientSite, public IOleInPlaceSite, public IDispatch {
public:
    explicit TFormSite(HWND AForm) : FForm(AForm) {}

    // Each cast picks the base whose vtable the caller will use. IUnknown goes through the same
    // base on every call, because COM compares that pointer to tell whether two interfaces belong
    // to one object. No reference is added, as the count is constant.
    STDMETHODIMP QueryInterface(REFIID Iid, void** Out) override
    {
        *Out = nullptr;
        if (IsEqualIID(Iid, IID_IUnknown) || IsEqualIID(Iid, IID_IOleClientSite))
            *Out = static_cast<IOleClientSite*>(this);
        else if (IsEqualIID(Iid, IID_IOleWindow) || IsEqualIID(Iid, IID_IOleInPlaceSite))
            *Out = static_cast<IOleInPlaceSite*>(this);
        else if (IsEqualIID(Iid, IID_IDispatch))
            *Out = static_cast<IDispatch*>(this);
        else
            return E_NOINTERFACE;
        return S_OK;
    }
    // The site lives as long as the form: its count is not kept.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    // The site is a local of main, so Release must not delete it; main takes it away from the
    // control before it goes out of scope.
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    STDMETHODIMP SaveObject() override { return S_OK; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** Out) override
    {
        *Out = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetContainer(IOleContainer** Out) override
    {
        *Out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

    STDMETHODIMP GetWindow(HWND* Out) override
    {
        *Out = FForm;
        return S_OK;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    // S_OK is the permission; S_FALSE would refuse activation in place.
    STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnUIActivate() override { return S_OK; }
    // There is no frame or document window object to offer, so both are null. Position and clip
    // are the same rectangle, so no part of the control is cut off.
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** Frame, IOleInPlaceUIWindow** Doc, LPRECT Pos, LPRECT Clip,
                                  LPOLEINPLACEFRAMEINFO) override
    {
        *Frame = nullptr;
        *Doc = nullptr;
        *Pos = ControlPlace;
        *Clip = ControlPlace;
        return S_OK;
    }
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
    STDMETHODIMP DiscardUndoState() override { return S_OK; }
    STDMETHODIMP DeactivateAndUndo() override { return S_OK; }
    STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }

    STDMETHODIMP GetTypeInfoCount(UINT* Count) override
    {
        *Count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    // The control reads ambient properties from its site by DISPID. Only UserMode is answered,
    // with the type tag set along with the value; for other ids the error tells the control that
    // this container has no such property.
    STDMETHODIMP Invoke(DISPID Id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* Result, EXCEPINFO*, UINT*) override
    {
        if (Id != DISPID_AMBIENT_USERMODE || !Result) return DISP_E_MEMBERNOTFOUND;
        V_VT(Result) = VT_BOOL;
        V_BOOL(Result) = VARIANT_TRUE;
        return S_OK;
    }

private:
    HWND FForm;
};

LRESULT CALLBACK FormProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    switch (Msg) {
    case WM_TIMER:
        if (WParam == AboutTimer && Control) {
            // SetTimer repeats until it is killed. Killing it before the box opens keeps a message
            // loop run by the box from delivering the tick again and opening a second one.
            KillTimer(Window, AboutTimer);
            std::printf("the about box is open\n");
            // Output to a pipe or file is buffered, so the line is pushed out before the call that
            // may not return until the box is closed.
            std::fflush(stdout);
            Control->AboutBox();
        }
        if (WParam == PropertiesTimer && Ole) {
            KillTimer(Window, PropertiesTimer);
            std::printf("the property page is open\n");
            std::fflush(stdout);
            IOleClientSite* Site = nullptr;
            // GetClientSite hands over a counted reference, which is released once the verb
            // returns.
            Ole->GetClientSite(&Site);
            Ole->DoVerb(OLEIVERB_PROPERTIES, nullptr, Site, 0, Window, &ControlPlace);
            if (Site) Site->Release();
        }
        return 0;
    case WM_DESTROY:
        // Ends the message loop in main, which then releases the control.
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(Window, Msg, WParam, LParam);
}

}  // namespace

int main(int argc, char** argv)
{
    // The port has to come first, since the switches are looked for only in the second argument. A
    // first argument that is not a number gives port 0.
    const LONG Port = argc > 1 ? std::atoi(argv[1]) : 5;
    const bool About = argc > 2 && std::strcmp(argv[2], "--about") == 0;
    const bool Properties = argc > 2 && std::strcmp(argv[2], "--properties") == 0;
    if (FAILED(OleInitialize(nullptr))) return 1;

    WNDCLASSEXW Class{};
    Class.cbSize = sizeof Class;
    Class.lpfnWndProc = FormProc;
    Class.hInstance = GetModuleHandleW(nullptr);
    Class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    Class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    Class.lpszClassName = L"VantControlForm";
    RegisterClassExW(&Class);
    const HWND Form =
        CreateWindowExW(0, Class.lpszClassName, L"Fiscal printer control", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40,
                        420, 260, nullptr, nullptr, Class.hInstance, nullptr);
    TFormSite Site(Form);

    // IOleObject is asked for first because the site and the verbs go through it; the printer's
    // own interface is queried from the same object afterwards.
    HRESULT Result = CoCreateInstance(CLSID_VantrelFPrtX, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                      reinterpret_cast<void**>(&Ole));
    if (FAILED(Result)) {
        std::printf("The control cannot be made (0x%08lX): is VantFPrtX.ocx registered?\n", Result);
        return 1;
    }
    Ole->QueryInterface(IID_IVantrelFPrtX10, reinterpret_cast<void**>(&Control));
    // The site must be set before activation, during which the control asks it for the parent
    // window, the place and permission.
    Ole->SetClientSite(&Site);
    Ole->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &Site, 0, Form, &ControlPlace);

    // The port is set before Active, which opens the printer on it. If opening fails, the
    // control's message is printed instead of the model and the form stays up.
    Control->put_PortNum(Port);
    if (SUCCEEDED(Control->put_Active(VARIANT_TRUE))) {
        BSTR Model = nullptr;
        Control->get_ModelName(&Model);
        std::printf("COM%ld: %s\n", Port, Utf8(Model, SysStringLen(Model)).c_str());
        SysFreeString(Model);
    } else {
        BSTR Message = nullptr;
        Control->get_ErrMessage(&Message);
        std::printf("COM%ld: %s\n", Port, Utf8(Message, SysStringLen(Message)).c_str());
        SysFreeString(Message);
    }
    std::fflush(stdout);
    // The timers fire only through the loop below, so the form is already handling messages when a
    // dialog opens, 1.5 seconds later.
    if (About) SetTimer(Form, AboutTimer, 1500, nullptr);
    if (Properties) SetTimer(Form, PropertiesTimer, 1500, nullptr);

    MSG Msg;
    // Above zero, because GetMessage returns 0 for WM_QUIT and -1 for an error, and both must end
    // the loop.
    while (GetMessageW(&Msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&Msg);
        DispatchMessageW(&Msg);
    }
    // The control is closed without saving and loses its site before the last reference goes, and
    // OLE is shut down only after that.
    Control->Release();
    Control = nullptr;
    Ole->Close(OLECLOSE_NOSAVE);
    Ole->SetClientSite(nullptr);
    Ole->Release();
    Ole = nullptr;
    OleUninitialize();
    return 0;
}
