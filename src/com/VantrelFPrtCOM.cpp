#include "VantrelFPrtCOM.h"

#include "ComDispatch.h"
#include "SystemError.h"
#include "Win32Platform.h"

namespace Vant {

namespace {

// The ten versions of the chain; the first named is the default interface.
constexpr const IID* ChainInterfaces[] = {
    &IID_IVantrelFPrt10, &IID_IVantrelFPrt9, &IID_IVantrelFPrt8, &IID_IVantrelFPrt7, &IID_IVantrelFPrt6,
    &IID_IVantrelFPrt5,  &IID_IVantrelFPrt4, &IID_IVantrelFPrt3, &IID_IVantrelFPrt2, &IID_IVantrelFPrt};

// The dispatch sink as the object keeps it: every call goes on to the sink,
// and every Invoke answers S_OK whatever the sink answered, so that a
// failing handler cannot fail the driver's operation that raised the event.
// It answers for the event interface, as the sink did.
class TEventDispatch final : public TComObject<IDispatch> {
public:
    TEventDispatch(TComServer& AServer, const IID& AEventIid, TComPtr<IDispatch> ASink)
        : TComObject(AServer, nullptr), FEventIid(AEventIid), FSink(std::move(ASink))
    {
    }

    STDMETHODIMP GetTypeInfoCount(UINT* Count) override { return FSink->GetTypeInfoCount(Count); }
    STDMETHODIMP GetTypeInfo(UINT Index, LCID Locale, ITypeInfo** Info) override
    {
        return FSink->GetTypeInfo(Index, Locale, Info);
    }
    STDMETHODIMP GetIDsOfNames(REFIID Iid, LPOLESTR* Names, UINT NameCount, LCID Locale, DISPID* DispIds) override
    {
        return FSink->GetIDsOfNames(Iid, Names, NameCount, Locale, DispIds);
    }
    STDMETHODIMP Invoke(DISPID DispId, REFIID Iid, LCID Locale, WORD Flags, DISPPARAMS* Params, VARIANT* Result,
                        EXCEPINFO* Exception, UINT* ArgError) override
    {
        FSink->Invoke(DispId, Iid, Locale, Flags, Params, Result, Exception, ArgError);
        return S_OK;
    }

protected:
    void* Interface(REFIID Iid) override
    {
        return IsEqualIID(Iid, IID_IDispatch) || IsEqualIID(Iid, FEventIid) ? static_cast<IDispatch*>(this) : nullptr;
    }

private:
    IID FEventIid;
    TComPtr<IDispatch> FSink;
};

// The interface of Iid on Sink, or the query's failure as EOleSysError.
template <typename TInterface>
TComPtr<TInterface> QuerySink(IUnknown* Sink, const IID& Iid)
{
    TComPtr<TInterface> Result;
    OleCheck(Sink->QueryInterface(Iid, Result.OutVoid()));
    return Result;
}

}  // namespace

TVantrelFPrtProxy::TVantrelFPrtProxy(TVantrelFPrtCOM& AOwner) : TVantrelFPrt(nullptr, Win32Platform()), FOwner(AOwner)
{
}

void TVantrelFPrtProxy::DoNoResponse()
{
    FOwner.DoNoResponse();
    TVantrelFPrt::DoNoResponse();
}

void TVantrelFPrtProxy::DoPrinterError()
{
    FOwner.DoPrinterError();
    TVantrelFPrt::DoPrinterError();
}

void TVantrelFPrtProxy::DoDisplayError()
{
    FOwner.DoDisplayError();
    TVantrelFPrt::DoDisplayError();
}

void TVantrelFPrtProxy::DoStatusUpdate()
{
    FOwner.DoStatusUpdate();
    TVantrelFPrt::DoStatusUpdate();
}

void TVantrelFPrtProxy::DoConnStateUpdate()
{
    FOwner.DoConnStateUpdate();
    TVantrelFPrt::DoConnStateUpdate();
}

TVantrelFPrtCOM::TVantrelFPrtCOM(TComServer& AServer, TVantrelFPrtCOMFactory& AFactory, IUnknown* Outer)
    : TComObject(AServer, Outer), FFactory(AFactory)
{
    Initialize();
}

TVantrelFPrtCOM::~TVantrelFPrtCOM()
{
    FVantrelFPrt.reset();
    FConnectionPoints.reset();
    FPropertyPages.reset();
}

void TVantrelFPrtCOM::Initialize()
{
    FVantrelFPrt = std::make_unique<TVantrelFPrtProxy>(*this);
    FConnectionPoints =
        std::make_unique<TConnectionPoints>(Server(), *Controlling(), static_cast<IConnectionPointContainer&>(*this));
    if (!IsEqualIID(FFactory.EventInterface(), GUID_NULL))
        FConnectionPoints->CreateConnectionPoint(
            FFactory.EventInterface(), [this](IUnknown* Sink, bool Connecting) { EventConnect(Sink, Connecting); });
    FConnectionPoints->CreateConnectionPoint(IID__IVantrelFPrtEventsDirect, [this](IUnknown* Sink, bool Connecting) {
        DirectEventConnect(Sink, Connecting);
    });
    FPropertyPages =
        std::make_unique<TKvPropertyPages>([this](const TDefinePage& DefinePage) { DefinePropertyPages(DefinePage); });
}

void TVantrelFPrtCOM::EventConnect(IUnknown* Sink, bool Connecting)
{
    if (!Connecting) {
        EventSinkChanged(nullptr);
        return;
    }
    TComPtr<IDispatch> Events = QuerySink<IDispatch>(Sink, FFactory.EventInterface());
    const TComPtr<IUnknown> Forwarder(
        (new TEventDispatch(Server(), FFactory.EventInterface(), std::move(Events)))->Inner());
    EventSinkChanged(Forwarder.Get());
}

void TVantrelFPrtCOM::EventSinkChanged(IUnknown* Sink)
{
    FEvents = {};
    if (Sink) Sink->QueryInterface(DIID_IVantrelFPrtEvents, FEvents.OutVoid());
}

void TVantrelFPrtCOM::DirectEventConnect(IUnknown* Sink, bool Connecting)
{
    if (!Connecting) {
        FEventsDirect = {};
        return;
    }
    TComPtr<_IVantrelFPrtEventsDirect> Direct;
    // Not an OLE failure: Advise answers E_UNEXPECTED.
    if (FAILED(Sink->QueryInterface(IID__IVantrelFPrtEventsDirect, Direct.OutVoid())))
        throw EOleError(SystemErrorText(DWORD(E_NOINTERFACE)));
    FEventsDirect = std::move(Direct);
}

void TVantrelFPrtCOM::DefinePropertyPages(const TDefinePage& DefinePage) { DefinePage(CLSID_VantrelFPrtXPage); }

void TVantrelFPrtCOM::RaiseEvent(DISPID DispId, TDirectEvent Direct)
{
    // Each sink is called through a reference of its own, and the vtable
    // sink is read only after the dispatch call: a handler may unadvise
    // either sink.
    if (const TComPtr<IVantrelFPrtEvents> Events = Referenced(FEvents.Get())) {
        DISPPARAMS NoArguments = {};
        Events->Invoke(DispId, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &NoArguments, nullptr, nullptr, nullptr);
    }
    if (const TComPtr<_IVantrelFPrtEventsDirect> Events = Referenced(FEventsDirect.Get())) (Events.Get()->*Direct)();
}

// clang-format off
void TVantrelFPrtCOM::DoPrinterError()    { RaiseEvent(202, &_IVantrelFPrtEventsDirect::OnPrinterError); }
void TVantrelFPrtCOM::DoDisplayError()    { RaiseEvent(203, &_IVantrelFPrtEventsDirect::OnDisplayError); }
void TVantrelFPrtCOM::DoNoResponse()      { RaiseEvent(201, &_IVantrelFPrtEventsDirect::OnNoResponse); }
void TVantrelFPrtCOM::DoStatusUpdate()    { RaiseEvent(204, &_IVantrelFPrtEventsDirect::OnStatusUpdate); }
void TVantrelFPrtCOM::DoConnStateUpdate() { RaiseEvent(205, &_IVantrelFPrtEventsDirect::OnConnStateUpdate); }
// clang-format on

STDMETHODIMP TVantrelFPrtCOM::EnumConnectionPoints(IEnumConnectionPoints** Out)
{
    return FConnectionPoints->EnumConnectionPoints(Out);
}

STDMETHODIMP TVantrelFPrtCOM::FindConnectionPoint(REFIID Iid, IConnectionPoint** Out)
{
    return FConnectionPoints->FindConnectionPoint(Iid, Out);
}

STDMETHODIMP TVantrelFPrtCOM::GetPages(CAUUID* Pages) { return FPropertyPages->GetPages(Pages); }

const TErrorOrigin& TVantrelFPrtCOM::Origin() const { return FFactory.ErrorOrigin(); }

void* TVantrelFPrtCOM::Interface(REFIID Iid)
{
    if (IsEqualIID(Iid, IID_IDispatch)) return static_cast<IVantrelFPrt10*>(this);
    for (const IID* Chain : ChainInterfaces)
        if (IsEqualIID(Iid, *Chain)) return static_cast<IVantrelFPrt10*>(this);
    if (IsEqualIID(Iid, IID_IProvideClassInfo)) return static_cast<IProvideClassInfo*>(this);
    if (IsEqualIID(Iid, IID_IConnectionPointContainer)) return static_cast<IConnectionPointContainer*>(this);
    if (IsEqualIID(Iid, IID_ISpecifyPropertyPages)) return static_cast<ISpecifyPropertyPages*>(this);
    return nullptr;
}

STDMETHODIMP TVantrelFPrtCOM::GetTypeInfoCount(UINT* Count)
{
    if (!ResetOut(Count)) return E_POINTER;
    *Count = 1;
    return S_OK;
}

STDMETHODIMP TVantrelFPrtCOM::GetTypeInfo(UINT Index, LCID, ITypeInfo** Info)
{
    return DispatchTypeInfo(FFactory.DefaultInterfaceInfo(), Index, Info);
}

STDMETHODIMP TVantrelFPrtCOM::GetIDsOfNames(REFIID Iid, LPOLESTR* Names, UINT NameCount, LCID, DISPID* DispIds)
{
    return DispatchIDsOfNames(FFactory.DefaultInterfaceInfo(), Iid, Names, NameCount, DispIds);
}

STDMETHODIMP TVantrelFPrtCOM::Invoke(DISPID DispId, REFIID Iid, LCID, WORD Flags, DISPPARAMS* Params, VARIANT* Result,
                                     EXCEPINFO* Exception, UINT* ArgError)
{
    return DispatchInvoke(FFactory.DefaultInterfaceInfo(), Origin(), static_cast<IVantrelFPrt10*>(this), DispId, Iid,
                          Flags, Params, Result, Exception, ArgError);
}

STDMETHODIMP TVantrelFPrtCOM::GetClassInfo(ITypeInfo** Info)
{
    if (!ResetOut(Info)) return E_POINTER;
    *Info = FFactory.ClassInfo();
    (*Info)->AddRef();
    return S_OK;
}

TVantrelFPrtCOMFactory::TVantrelFPrtCOMFactory(TComServer& AServer)
    : TTypedComObjectFactory(
          AServer, {CLSID_VantrelFPrtCOM, L"TVantrelFPrtCOM", TThreadingModel::Apartment, ChainInterfaces, true})
{
}

TComPtr<IUnknown> TVantrelFPrtCOMFactory::CreateObject(IUnknown* Outer)
{
    // The new object's one reference goes to the result.
    return TComPtr<IUnknown>((new TVantrelFPrtCOM(Server(), *this, Outer))->Inner());
}

}  // namespace Vant
