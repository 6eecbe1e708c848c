#include "VantrelFPrtX.h"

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

// The control's interfaces: the two tables of the chains, and the OLE
// control's, each with the older interfaces it stands for.
const TInterfaceRow<TVantrelFPrtX> Interfaces[] = {
    {IidList<IID_IDispatch>, As<IVantrelFPrtX10>},
    {ControlChain, As<IVantrelFPrtX10>},
    {PlainChain, As<IVantrelFPrt10>},
    {IidList<IID_IProvideClassInfo>, As<IProvideClassInfo>},
    {IidList<IID_IOleObject>, As<IOleObject>},
    {IidList<IID_IOleControl>, As<IOleControl>},
    {IidList<IID_IOleWindow, IID_IOleInPlaceObject>, As<IOleInPlaceObject>},
    {IidList<IID_IOleInPlaceActiveObject>, As<IOleInPlaceActiveObject>},
    {IidList<IID_IViewObject, IID_IViewObject2>, As<IViewObject2>},
    {IidList<IID_IPersist, IID_IPersistStreamInit, IID_IPersistStream>, As<IPersistStreamInit>},
    {IidList<IID_IPersistPropertyBag>, As<IPersistPropertyBag>},
    {IidList<IID_IPersistStorage>, As<IPersistStorage>},
    {IidList<IID_IDataObject>, As<IDataObject>},
    {IidList<IID_IPerPropertyBrowsing>, As<IPerPropertyBrowsing>},
    {IidList<IID_IQuickActivate>, As<IQuickActivate>},
    {IidList<IID_ISimpleFrameSite>, As<ISimpleFrameSite>},
    {IidList<IID_IObjectSafety>, As<IObjectSafety>},
    {IidList<IID_ISpecifyPropertyPages>, As<ISpecifyPropertyPages>},
    {IidList<IID_IConnectionPointContainer>, As<IConnectionPointContainer>},
};

// The toolbox bitmap of the library's resources.
constexpr int ToolboxBitmap = 1000;
static_assert(ControlMiscStatus == 0x20191);

}  // namespace

TVantrelFPrtX::TVantrelFPrtX(TComServer& AServer, TVantrelFPrtXFactory& AFactory, IUnknown* Outer)
    : TAutomationObject(AServer, AFactory, Outer), FWrappedCtrl(std::make_unique<Ui::TVantrelFPrtCtrl>(nullptr))
{
    ConnectionPoints().CreateConnectionPoint(IID_IPropertyNotifySink, TConnections::Many);
    InitializeControl();
}

TVantrelFPrtX::~TVantrelFPrtX()
{
    // The window control goes first: its driver closes the port without a
    // word to the device or to the sinks. Its window goes before the window
    // that holds it, and the sinks (with the base) after it.
    FWrappedCtrl.reset();
    if (FParkingWindow) DestroyWindow(FParkingWindow);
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
    CreateDirectEventPoint(ConnectionPoints());
}

// clang-format off
void TVantrelFPrtX::PrinterErrorEvent(Ui::TVantrelFPrtCtrl&)    { DoPrinterError(); }
void TVantrelFPrtX::DisplayErrorEvent(Ui::TVantrelFPrtCtrl&)    { DoDisplayError(); }
void TVantrelFPrtX::NoResponseEvent(Ui::TVantrelFPrtCtrl&)      { DoNoResponse(); }
void TVantrelFPrtX::StatusUpdateEvent(Ui::TVantrelFPrtCtrl&)    { DoStatusUpdate(); }
void TVantrelFPrtX::ConnStateUpdateEvent(Ui::TVantrelFPrtCtrl&) { DoConnStateUpdate(); }
// clang-format on

DWORD TVantrelFPrtX::Connect(const IID& Iid, IUnknown* Sink)
{
    TComPtr<IConnectionPoint> Point;
    DWORD Cookie = 0;
    if (Sink && SUCCEEDED(ConnectionPoints().FindConnectionPoint(Iid, Point.Out()))) Point->Advise(Sink, &Cookie);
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

void* TVantrelFPrtX::Interface(REFIID Iid) { return FindInterface<TVantrelFPrtX>(Interfaces, *this, Iid); }

void TVantrelFPrtX::ShowAboutBox() { Ui::ShowVantFPrtXAbout(); }

TVantrelFPrtXFactory::TVantrelFPrtXFactory(TComServer& AServer)
    : TTypedComObjectFactory(AServer,
                             {CLSID_VantrelFPrtX, L"TVantrelFPrtX", TThreadingModel::Apartment, ControlChain, false})
{
}

TComPtr<IUnknown> TVantrelFPrtXFactory::CreateObject(IUnknown* Outer)
{
    return TVantrelFPrtX::Create(Server(), *this, Outer);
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
