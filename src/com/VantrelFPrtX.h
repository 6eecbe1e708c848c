#pragma once
// The ActiveX control VantrelFPrtX: the COM face of the window control. Each
// control wraps one window control (FWrappedCtrl), which owns the driver
// object. It answers both chains of its class with two tables, one laid out
// as IVantrelFPrtX10 (for IVantrelFPrtX to IVantrelFPrtX10 and IVantrelFPrt,
// whose entries begin every X interface) and one as IVantrelFPrt10 (for
// IVantrelFPrt2 to IVantrelFPrt10). A member both chains declare is one
// operation, made from the member table (VantrelFPrtXMembers.h): the rows of
// the window control go to it, AboutBox to the about box, every other row to
// the driver object. IDispatch goes through the type information of
// IVantrelFPrtX10, so DISPIDs are the control's chain's (AutomationObject.h).
// Its connection points: the dispatch events (one sink), the property
// changes (many sinks, which the page's Apply tells) and the vtable events
// (one sink).

#include <ole2.h>
#include <windows.h>
// After the two above.
#include <objsafe.h>
#include <olectl.h>

#include <memory>
#include <string_view>
#include <type_traits>

#include "AutomationObject.h"
#include "ClassFactory.h"
#include "VantrelFPrt.h"
#include "VantrelFPrtCtrl.h"
#include "VantrelFPrtXMembers.h"

namespace Vant {

class TVantrelFPrtXFactory;
class TVantrelFPrtX;

// The control's OLE status, as its registry rows and GetMiscStatus give it:
// it recomposes on resizing, cannot be linked inside, is drawn inside out,
// activates when visible and wants its client site first.
inline constexpr DWORD ControlMiscStatus = OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT |
                                           OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST;

using TVantrelFPrtXBase = TVantrelFPrtXMembers<TVantrelFPrtX, TVantrelFPrt, Ui::TVantrelFPrtCtrl>;

class TVantrelFPrtX final
    : public TAutomationObject<TVantrelFPrtX, IVantrelFPrtX10, TVantrelFPrtXBase, IOleObject, IOleControl,
                               IOleInPlaceObject, IOleInPlaceActiveObject, IViewObject2, IPersistStreamInit,
                               IPersistPropertyBag, IPersistStorage, IDataObject, IPerPropertyBrowsing, IQuickActivate,
                               ISimpleFrameSite, IObjectSafety> {
public:
    TVantrelFPrtX(TComServer& AServer, TVantrelFPrtXFactory& AFactory, IUnknown* Outer);
    ~TVantrelFPrtX() override;

    // IOleObject (VantrelFPrtXOle.cpp): the client site, verbs, in-place
    // activation and the extent.
    STDMETHODIMP SetClientSite(IOleClientSite* Site) override;
    STDMETHODIMP GetClientSite(IOleClientSite** Site) override;
    STDMETHODIMP SetHostNames(LPCOLESTR ContainerApp, LPCOLESTR ContainerObject) override;
    STDMETHODIMP Close(DWORD SaveOption) override;
    STDMETHODIMP SetMoniker(DWORD WhichMoniker, IMoniker* Moniker) override;
    STDMETHODIMP GetMoniker(DWORD Assign, DWORD WhichMoniker, IMoniker** Moniker) override;
    STDMETHODIMP InitFromData(IDataObject* Data, BOOL Creation, DWORD Reserved) override;
    STDMETHODIMP GetClipboardData(DWORD Reserved, IDataObject** Data) override;
    STDMETHODIMP DoVerb(LONG Verb, LPMSG Message, IOleClientSite* ActiveSite, LONG Index, HWND Parent,
                        LPCRECT PosRect) override;
    STDMETHODIMP EnumVerbs(IEnumOLEVERB** Verbs) override;
    STDMETHODIMP Update() override;
    STDMETHODIMP IsUpToDate() override;
    STDMETHODIMP GetUserClassID(CLSID* ClassId) override;
    STDMETHODIMP GetUserType(DWORD Form, LPOLESTR* UserType) override;
    STDMETHODIMP SetExtent(DWORD Aspect, SIZEL* Size) override;
    STDMETHODIMP GetExtent(DWORD Aspect, SIZEL* Size) override;
    STDMETHODIMP Advise(IAdviseSink* Sink, DWORD* Connection) override;
    STDMETHODIMP Unadvise(DWORD Connection) override;
    STDMETHODIMP EnumAdvise(IEnumSTATDATA** Advises) override;
    STDMETHODIMP GetMiscStatus(DWORD Aspect, DWORD* Status) override;
    STDMETHODIMP SetColorScheme(LOGPALETTE* Palette) override;

    // IOleControl: the container's ambient properties.
    STDMETHODIMP GetControlInfo(CONTROLINFO* Info) override;
    STDMETHODIMP OnMnemonic(MSG* Message) override;
    STDMETHODIMP OnAmbientPropertyChange(DISPID DispId) override;
    STDMETHODIMP FreezeEvents(BOOL Freeze) override;

    // IOleWindow, IOleInPlaceObject and IOleInPlaceActiveObject.
    STDMETHODIMP GetWindow(HWND* Window) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL EnterMode) override;
    STDMETHODIMP InPlaceDeactivate() override;
    STDMETHODIMP UIDeactivate() override;
    STDMETHODIMP SetObjectRects(LPCRECT PosRect, LPCRECT ClipRect) override;
    STDMETHODIMP ReactivateAndUndo() override;
    STDMETHODIMP TranslateAccelerator(LPMSG Message) override;
    STDMETHODIMP OnFrameWindowActivate(BOOL Activate) override;
    STDMETHODIMP OnDocWindowActivate(BOOL Activate) override;
    STDMETHODIMP ResizeBorder(LPCRECT Border, IOleInPlaceUIWindow* UIWindow, BOOL FrameWindow) override;
    STDMETHODIMP EnableModeless(BOOL Enable) override;

    // IViewObject2: the control drawn on a container's device context.
    STDMETHODIMP Draw(DWORD Aspect, LONG Index, void* AspectInfo, DVTARGETDEVICE* Device, HDC TargetDevice, HDC DC,
                      LPCRECTL Bounds, LPCRECTL WBounds, BOOL(STDMETHODCALLTYPE* Continue)(ULONG_PTR),
                      ULONG_PTR ContinueArg) override;
    STDMETHODIMP GetColorSet(DWORD Aspect, LONG Index, void* AspectInfo, DVTARGETDEVICE* Device, HDC TargetDevice,
                             LOGPALETTE** Colors) override;
    STDMETHODIMP Freeze(DWORD Aspect, LONG Index, void* AspectInfo, DWORD* Freeze) override;
    STDMETHODIMP Unfreeze(DWORD Freeze) override;
    STDMETHODIMP SetAdvise(DWORD Aspects, DWORD Flags, IAdviseSink* Sink) override;
    STDMETHODIMP GetAdvise(DWORD* Aspects, DWORD* Flags, IAdviseSink** Sink) override;
    STDMETHODIMP GetExtent(DWORD Aspect, LONG Index, DVTARGETDEVICE* Device, LPSIZEL Size) override;

    // IPersistStreamInit and IPersistPropertyBag (VantrelFPrtXPersist.cpp).
    STDMETHODIMP GetClassID(CLSID* ClassId) override;
    STDMETHODIMP IsDirty() override;
    STDMETHODIMP Load(LPSTREAM Stream) override;
    STDMETHODIMP Save(LPSTREAM Stream, BOOL ClearDirty) override;
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER* Size) override;
    STDMETHODIMP InitNew() override;
    STDMETHODIMP Load(IPropertyBag* Bag, IErrorLog* Log) override;
    STDMETHODIMP Save(IPropertyBag* Bag, BOOL ClearDirty, BOOL SaveAll) override;

    // IPersistStorage: the same settings in the storage's stream "CONTENTS".
    STDMETHODIMP InitNew(IStorage* Storage) override;
    STDMETHODIMP Load(IStorage* Storage) override;
    STDMETHODIMP Save(IStorage* Storage, BOOL SameAsLoad) override;
    STDMETHODIMP SaveCompleted(IStorage* Storage) override;
    STDMETHODIMP HandsOffStorage() override;

    // IDataObject (VantrelFPrtXFrame.cpp): the control's picture as an
    // enhanced metafile.
    STDMETHODIMP GetData(FORMATETC* Format, STGMEDIUM* Medium) override;
    STDMETHODIMP GetDataHere(FORMATETC* Format, STGMEDIUM* Medium) override;
    STDMETHODIMP QueryGetData(FORMATETC* Format) override;
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC* In, FORMATETC* Out) override;
    STDMETHODIMP SetData(FORMATETC* Format, STGMEDIUM* Medium, BOOL Release) override;
    STDMETHODIMP EnumFormatEtc(DWORD Direction, IEnumFORMATETC** Formats) override;
    STDMETHODIMP DAdvise(FORMATETC* Format, DWORD Flags, IAdviseSink* Sink, DWORD* Connection) override;
    STDMETHODIMP DUnadvise(DWORD Connection) override;
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA** Advises) override;

    // IPerPropertyBrowsing: every property is edited on the one page.
    STDMETHODIMP GetDisplayString(DISPID DispId, BSTR* Text) override;
    STDMETHODIMP MapPropertyToPage(DISPID DispId, CLSID* Page) override;
    STDMETHODIMP GetPredefinedStrings(DISPID DispId, CALPOLESTR* Strings, CADWORD* Cookies) override;
    STDMETHODIMP GetPredefinedValue(DISPID DispId, DWORD Cookie, VARIANT* Value) override;

    // IQuickActivate: the site, the view's sink and the extent in one call.
    STDMETHODIMP QuickActivate(QACONTAINER* Container, QACONTROL* Control) override;
    STDMETHODIMP SetContentExtent(LPSIZEL Size) override;
    STDMETHODIMP GetContentExtent(LPSIZEL Size) override;

    // ISimpleFrameSite: the control holds no controls of its own, so every
    // message goes on as it came.
    STDMETHODIMP PreMessageFilter(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT* Result,
                                  DWORD* Cookie) override;
    STDMETHODIMP PostMessageFilter(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT* Result,
                                   DWORD Cookie) override;

    // IObjectSafety: never safe for an untrusted caller or untrusted data.
    STDMETHODIMP GetInterfaceSafetyOptions(REFIID Iid, DWORD* Supported, DWORD* Enabled) override;
    STDMETHODIMP SetInterfaceSafetyOptions(REFIID Iid, DWORD OptionSetMask, DWORD EnabledOptions) override;

    Ui::TVantrelFPrtCtrl& WrappedCtrl() { return *FWrappedCtrl; }

protected:
    void* Interface(REFIID Iid) override;

private:
    friend TAutomationObject;
    friend TVantrelFPrtXBase;

    // Takes the window control's notifications to the raisers and makes
    // the point of the vtable events.
    void InitializeControl();
    // The window control's notifications, each to its raiser; the sender
    // is always FWrappedCtrl.
    void PrinterErrorEvent(Ui::TVantrelFPrtCtrl& Sender);
    void DisplayErrorEvent(Ui::TVantrelFPrtCtrl& Sender);
    void NoResponseEvent(Ui::TVantrelFPrtCtrl& Sender);
    void StatusUpdateEvent(Ui::TVantrelFPrtCtrl& Sender);
    void ConnStateUpdateEvent(Ui::TVantrelFPrtCtrl& Sender);
    // A container's sink on the point of Iid, as QuickActivate connects
    // it; its cookie, or 0 where the point refused it.
    DWORD Connect(const IID& Iid, IUnknown* Sink);

    // The about box, modal, for AboutBox.
    void ShowAboutBox();

    // The hidden window the control's window waits in out of place.
    HWND ParkingWindow();
    // In place in the site's window; UI-active too when Activate.
    void InPlaceActivate(bool UIActivate);
    // Reads the container's ambient UserMode: false is a form designer,
    // where the control opens no port.
    void ReadAmbientUserMode();

    // The settings as the control keeps them: the driver's settings stream
    // with the window control's own lines (Active, BorderSize, ShowState).
    TSettings SaveSettings() const;
    // Applies a stream SaveSettings made, here or on another machine, whole
    // or not at all.
    void LoadSettings(std::string_view Stream);

    // The object an operation of the member table belongs to: the driver
    // object, the window control (or its window base), or the control itself.
    template <typename TOwner>
    auto& Target()
    {
        if constexpr (std::is_base_of_v<TOwner, TVantrelFPrt>) {
            return FWrappedCtrl->VantrelFPrt();
        } else if constexpr (std::is_base_of_v<TOwner, Ui::TVantrelFPrtCtrl>) {
            return *FWrappedCtrl;
        } else {
            static_assert(std::is_same_v<TOwner, TVantrelFPrtX>);
            return *this;
        }
    }

    HWND FParkingWindow = nullptr;  // made on first need
    std::unique_ptr<Ui::TVantrelFPrtCtrl> FWrappedCtrl;
    TComPtr<IOleClientSite> FClientSite;
    TComPtr<IOleInPlaceSite> FInPlaceSite;  // while in place
    TComPtr<IOleAdviseHolder> FOleAdvise;
    TComPtr<IAdviseSink> FViewAdvise;
    TComPtr<IDataAdviseHolder> FDataAdvise;
    DWORD FViewAdviseFlags = 0;
    bool FUIActive = false;
};

// The factory of VantrelFPrtX: "Kelmora.VantrelFPrtX", apartment threaded,
// with the rows that make it a control in a form designer's toolbox.
class TVantrelFPrtXFactory final : public TTypedComObjectFactory {
public:
    explicit TVantrelFPrtXFactory(TComServer& AServer);

protected:
    TComPtr<IUnknown> CreateObject(IUnknown* Outer) override;
    std::vector<TRegistryRow> RegistryRows() const override;
};

}  // namespace Vant
