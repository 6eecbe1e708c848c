#include "VantrelFPrtCOM.h"

#include "Win32Platform.h"

namespace Vant {

namespace {

// The ten versions of the chain; the first named is the default interface.
constexpr const IID* ChainInterfaces[] = {
    &IID_IVantrelFPrt10, &IID_IVantrelFPrt9, &IID_IVantrelFPrt8, &IID_IVantrelFPrt7, &IID_IVantrelFPrt6,
    &IID_IVantrelFPrt5,  &IID_IVantrelFPrt4, &IID_IVantrelFPrt3, &IID_IVantrelFPrt2, &IID_IVantrelFPrt};

// The type information takes a failed member's error information off the
// thread to fill the exception: it goes back, so that a late-bound client
// reads the same error information as one that called the vtable.
void RestoreErrorInfo(const TErrorOrigin& Origin, const EXCEPINFO& Failure)
{
    TComPtr<ICreateErrorInfo> Create;
    if (FAILED(CreateErrorInfo(Create.Out()))) return;
    Create->SetGUID(Origin.ErrorIid);
    Create->SetSource(Failure.bstrSource);
    Create->SetDescription(Failure.bstrDescription);
    TComPtr<IErrorInfo> Info;
    if (SUCCEEDED(Create->QueryInterface(IID_IErrorInfo, Info.OutVoid()))) SetErrorInfo(0, Info.Get());
}

}  // namespace

TVantrelFPrtProxy::TVantrelFPrtProxy() : TVantrelFPrt(nullptr, Win32Platform()) {}

TVantrelFPrtCOM::TVantrelFPrtCOM(TComServer& AServer, TVantrelFPrtCOMFactory& AFactory, IUnknown* Outer)
    : TComObject(AServer, Outer), FFactory(AFactory)
{
}

const TErrorOrigin& TVantrelFPrtCOM::Origin() const { return FFactory.ErrorOrigin(); }

void* TVantrelFPrtCOM::Interface(REFIID Iid)
{
    if (IsEqualIID(Iid, IID_IDispatch)) return static_cast<IVantrelFPrt10*>(this);
    for (const IID* Chain : ChainInterfaces)
        if (IsEqualIID(Iid, *Chain)) return static_cast<IVantrelFPrt10*>(this);
    if (IsEqualIID(Iid, IID_IProvideClassInfo)) return static_cast<IProvideClassInfo*>(this);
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
    if (!ResetOut(Info)) return E_POINTER;
    if (Index != 0) return DISP_E_BADINDEX;
    *Info = FFactory.DefaultInterfaceInfo();
    (*Info)->AddRef();
    return S_OK;
}

STDMETHODIMP TVantrelFPrtCOM::GetIDsOfNames(REFIID Iid, LPOLESTR* Names, UINT NameCount, LCID, DISPID* DispIds)
{
    if (NameCount > 0 && (!Names || !DispIds)) return E_POINTER;
    for (UINT I = 0; I < NameCount; ++I) DispIds[I] = DISPID_UNKNOWN;
    if (!IsEqualIID(Iid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    return FFactory.DefaultInterfaceInfo()->GetIDsOfNames(Names, NameCount, DispIds);
}

STDMETHODIMP TVantrelFPrtCOM::Invoke(DISPID DispId, REFIID Iid, LCID, WORD Flags, DISPPARAMS* Params, VARIANT* Result,
                                     EXCEPINFO* Exception, UINT* ArgError)
{
    if (!IsEqualIID(Iid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    // The type information knows only puts: a put by reference is one.
    if (Flags & DISPATCH_PROPERTYPUTREF) Flags = WORD((Flags & ~DISPATCH_PROPERTYPUTREF) | DISPATCH_PROPERTYPUT);
    EXCEPINFO Failure = {};
    const HRESULT Invoked = FFactory.DefaultInterfaceInfo()->Invoke(static_cast<IVantrelFPrt10*>(this), DispId, Flags,
                                                                    Params, Result, &Failure, ArgError);
    if (Invoked == DISP_E_EXCEPTION) RestoreErrorInfo(Origin(), Failure);
    if (Exception) {
        *Exception = Failure;
    } else {
        SysFreeString(Failure.bstrSource);
        SysFreeString(Failure.bstrDescription);
        SysFreeString(Failure.bstrHelpFile);
    }
    return Invoked;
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
