#include "VantrelFPrtX.h"

#include "ComDispatch.h"
#include "SystemError.h"
#include "VantFPrtXAbout.h"

namespace Vant {

namespace {

// The interfaces of the IVantrelFPrtX10 table: the control's chain, and
// IVantrelFPrt, whose entries begin every interface of it. The first named
// is the default interface.
constexpr const IID* ControlChain[] = {&IID_IVantrelFPrtX10, &IID_IVantrelFPrtX9, &IID_IVantrelFPrtX8,
                                       &IID_IVantrelFPrtX7,  &IID_IVantrelFPrtX6, &IID_IVantrelFPrtX5,
                                       &IID_IVantrelFPrtX4,  &IID_IVantrelFPrtX3, &IID_IVantrelFPrtX2,
                                       &IID_IVantrelFPrtX,   &IID_IVantrelFPrt};

// The interfaces of the IVantrelFPrt10 table.
constexpr const IID* PlainChain[] = {&IID_IVantrelFPrt10, &IID_IVantrelFPrt9, &IID_IVantrelFPrt8,
                                     &IID_IVantrelFPrt7,  &IID_IVantrelFPrt6, &IID_IVantrelFPrt5,
                                     &IID_IVantrelFPrt4,  &IID_IVantrelFPrt3, &IID_IVantrelFPrt2};

bool IsIn(REFIID Iid, std::span<const IID* const> Chain)
{
    for (const IID* Member : Chain)
        if (IsEqualIID(Iid, *Member)) return true;
    return false;
}

// The toolbox bitmap of the library's resources, and the control's OLE
// status: it recomposes on resizing, cannot be linked inside, is drawn
// inside out, activates when visible and wants its client site first.
constexpr int ToolboxBitmap = 1000;
constexpr DWORD ControlMiscStatus = OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT |
                                    OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST;
static_assert(ControlMiscStatus == 0x20191);

}  // namespace

TVantrelFPrtX::TVantrelFPrtX(TComServer& AServer, TVantrelFPrtXFactory& AFactory, IUnknown* Outer)
    : TComObject(AServer, Outer), TEventRaiser(AServer, AFactory.EventInterface()), FFactory(AFactory),
      FWrappedCtrl(std::make_unique<Ui::TVantrelFPrtCtrl>(nullptr)),
      FConnectionPoints(
          std::make_unique<TConnectionPoints>(Server(), *Controlling(), static_cast<IConnectionPointContainer&>(*this)))
{
    CreateEventPoint(*FConnectionPoints);
    FConnectionPoints->CreateConnectionPoint(IID_IPropertyNotifySink, TConnections::Many);
    InitializeControl();
}

TVantrelFPrtX::~TVantrelFPrtX()
{
    // The window control goes first: its driver closes the port without a
    // word to the device or to the sinks. Its window goes before the window
    // that holds it, and the sinks after it.
    FWrappedCtrl.reset();
    if (FParkingWindow) DestroyWindow(FParkingWindow);
    FConnectionPoints.reset();
}

void TVantrelFPrtX::InitializeControl()
{
    // OnDataSend and OnDataReceive stay unheard: the control has no event for them.
    Ui::TVantrelFPrtCtrl& Ctrl = *FWrappedCtrl;
    Ctrl.OnPrinterError = [this](Ui::TVantrelFPrtCtrl& Sender) { PrinterErrorEvent(Sender); };
    Ctrl.OnDisplayError = [this](Ui::TVantrelFPrtCtrl& Sender) { DisplayErrorEvent(Sender); };
    Ctrl.OnNoResponse = [this](Ui::TVantrelFPrtCtrl& Sender) { NoResponseEvent(Sender); };
    Ctrl.OnStatusUpdate = [this](Ui::TVantrelFPrtCtrl& Sender) { StatusUpdateEvent(Sender); };
    Ctrl.OnConnStateUpdate = [this](Ui::TVantrelFPrtCtrl& Sender) { ConnStateUpdateEvent(Sender); };
    CreateDirectEventPoint(*FConnectionPoints);
}

// clang-format off
void TVantrelFPrtX::PrinterErrorEvent(Ui::TVantrelFPrtCtrl&)    { DoPrinterError(); }
void TVantrelFPrtX::DisplayErrorEvent(Ui::TVantrelFPrtCtrl&)    { DoDisplayError(); }
void TVantrelFPrtX::NoResponseEvent(Ui::TVantrelFPrtCtrl&)      { DoNoResponse(); }
void TVantrelFPrtX::StatusUpdateEvent(Ui::TVantrelFPrtCtrl&)    { DoStatusUpdate(); }
void TVantrelFPrtX::ConnStateUpdateEvent(Ui::TVantrelFPrtCtrl&) { DoConnStateUpdate(); }
// clang-format on

STDMETHODIMP TVantrelFPrtX::EnumConnectionPoints(IEnumConnectionPoints** Out)
{
    return FConnectionPoints->EnumConnectionPoints(Out);
}

STDMETHODIMP TVantrelFPrtX::FindConnectionPoint(REFIID Iid, IConnectionPoint** Out)
{
    return FConnectionPoints->FindConnectionPoint(Iid, Out);
}

DWORD TVantrelFPrtX::Connect(const IID& Iid, IUnknown* Sink)
{
    TComPtr<IConnectionPoint> Point;
    DWORD Cookie = 0;
    if (Sink && SUCCEEDED(FConnectionPoints->FindConnectionPoint(Iid, Point.Out()))) Point->Advise(Sink, &Cookie);
    return Cookie;
}

HWND TVantrelFPrtX::ParkingWindow()
{
    // Made on the first deactivation: a control that is never placed in a
    // window, as a script host makes it, needs no screen at all.
    if (!FParkingWindow) {
        FParkingWindow = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        if (!FParkingWindow) RaiseLastError("CreateWindowExW");
    }
    return FParkingWindow;
}

const TErrorOrigin& TVantrelFPrtX::Origin() const { return FFactory.ErrorOrigin(); }

void* TVantrelFPrtX::Interface(REFIID Iid)
{
    if (IsEqualIID(Iid, IID_IDispatch) || IsIn(Iid, ControlChain)) return static_cast<IVantrelFPrtX10*>(this);
    if (IsIn(Iid, PlainChain)) return static_cast<IVantrelFPrt10*>(this);
    if (IsEqualIID(Iid, IID_IProvideClassInfo)) return static_cast<IProvideClassInfo*>(this);
    if (IsEqualIID(Iid, IID_IOleObject)) return static_cast<IOleObject*>(this);
    if (IsEqualIID(Iid, IID_IOleControl)) return static_cast<IOleControl*>(this);
    if (IsEqualIID(Iid, IID_IOleWindow) || IsEqualIID(Iid, IID_IOleInPlaceObject))
        return static_cast<IOleInPlaceObject*>(this);
    if (IsEqualIID(Iid, IID_IOleInPlaceActiveObject)) return static_cast<IOleInPlaceActiveObject*>(this);
    if (IsEqualIID(Iid, IID_IViewObject) || IsEqualIID(Iid, IID_IViewObject2)) return static_cast<IViewObject2*>(this);
    if (IsEqualIID(Iid, IID_IPersist) || IsEqualIID(Iid, IID_IPersistStreamInit))
        return static_cast<IPersistStreamInit*>(this);
    if (IsEqualIID(Iid, IID_IPersistStream)) return static_cast<IPersistStreamInit*>(this);
    if (IsEqualIID(Iid, IID_IPersistPropertyBag)) return static_cast<IPersistPropertyBag*>(this);
    if (IsEqualIID(Iid, IID_IPersistStorage)) return static_cast<IPersistStorage*>(this);
    if (IsEqualIID(Iid, IID_IDataObject)) return static_cast<IDataObject*>(this);
    if (IsEqualIID(Iid, IID_IPerPropertyBrowsing)) return static_cast<IPerPropertyBrowsing*>(this);
    if (IsEqualIID(Iid, IID_IQuickActivate)) return static_cast<IQuickActivate*>(this);
    if (IsEqualIID(Iid, IID_ISimpleFrameSite)) return static_cast<ISimpleFrameSite*>(this);
    if (IsEqualIID(Iid, IID_IObjectSafety)) return static_cast<IObjectSafety*>(this);
    if (IsEqualIID(Iid, IID_ISpecifyPropertyPages)) return static_cast<ISpecifyPropertyPages*>(this);
    if (IsEqualIID(Iid, IID_IConnectionPointContainer)) return static_cast<IConnectionPointContainer*>(this);
    return nullptr;
}

void TVantrelFPrtX::ShowAboutBox() { Ui::ShowVantFPrtXAbout(); }

STDMETHODIMP TVantrelFPrtX::GetTypeInfoCount(UINT* Count)
{
    if (!ResetOut(Count)) return E_POINTER;
    *Count = 1;
    return S_OK;
}

STDMETHODIMP TVantrelFPrtX::GetTypeInfo(UINT Index, LCID, ITypeInfo** Info)
{
    return DispatchTypeInfo(FFactory.DefaultInterfaceInfo(), Index, Info);
}

STDMETHODIMP TVantrelFPrtX::GetIDsOfNames(REFIID Iid, LPOLESTR* Names, UINT NameCount, LCID, DISPID* DispIds)
{
    return DispatchIDsOfNames(FFactory.DefaultInterfaceInfo(), Iid, Names, NameCount, DispIds);
}

STDMETHODIMP TVantrelFPrtX::Invoke(DISPID DispId, REFIID Iid, LCID, WORD Flags, DISPPARAMS* Params, VARIANT* Result,
                                   EXCEPINFO* Exception, UINT* ArgError)
{
    return DispatchInvoke(FFactory.DefaultInterfaceInfo(), Origin(), static_cast<IVantrelFPrtX10*>(this), DispId, Iid,
                          Flags, Params, Result, Exception, ArgError);
}

STDMETHODIMP TVantrelFPrtX::GetClassInfo(ITypeInfo** Info)
{
    if (!ResetOut(Info)) return E_POINTER;
    *Info = FFactory.ClassInfo();
    (*Info)->AddRef();
    return S_OK;
}

TVantrelFPrtXFactory::TVantrelFPrtXFactory(TComServer& AServer)
    : TTypedComObjectFactory(AServer,
                             {CLSID_VantrelFPrtX, L"TVantrelFPrtX", TThreadingModel::Apartment, ControlChain, false})
{
}

TComPtr<IUnknown> TVantrelFPrtXFactory::CreateObject(IUnknown* Outer)
{
    // The new object's one reference goes to the result.
    return TComPtr<IUnknown>((new TVantrelFPrtX(Server(), *this, Outer))->Inner());
}

std::vector<TRegistryRow> TVantrelFPrtXFactory::RegistryRows() const
{
    // Removed in the reverse order: the verb first, the class key last.
    std::vector<TRegistryRow> Rows = TTypedComObjectFactory::RegistryRows();
    const std::wstring ClassKey = L"CLSID\\" + GuidText(ClassId());
    Rows.push_back({ClassKey + L"\\MiscStatus", L"", L"0"});
    Rows.push_back({ClassKey + L"\\MiscStatus\\1", L"", std::to_wstring(ControlMiscStatus)});
    // The long path: a designer reads the bitmap from the file, not through COM.
    Rows.push_back(
        {ClassKey + L"\\ToolboxBitmap32", L"", Server().ModulePath() + L"," + std::to_wstring(ToolboxBitmap)});
    Rows.push_back({ClassKey + L"\\Control", L"", L""});
    Rows.push_back({ClassKey + L"\\Verb", L"", L""});
    Rows.push_back({ClassKey + L"\\Verb\\0", L"", L"Properties,0,2"});
    return Rows;
}

}  // namespace Vant
