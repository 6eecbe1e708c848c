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
    : TComObject(AServer, Outer), TEventRaiser(AServer, AFactory.EventInterface()), FFactory(AFactory)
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
    CreateEventPoint(*FConnectionPoints);
    CreateDirectEventPoint(*FConnectionPoints);
    FPropertyPages =
        std::make_unique<TKvPropertyPages>([this](const TDefinePage& DefinePage) { DefinePropertyPages(DefinePage); });
}

void TVantrelFPrtCOM::DefinePropertyPages(const TDefinePage& DefinePage) { DefinePage(CLSID_VantrelFPrtXPage); }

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
