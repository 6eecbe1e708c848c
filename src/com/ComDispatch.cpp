#include "ComDispatch.h"

#include "ComPtr.h"

namespace Vant {

namespace {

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

HRESULT DispatchTypeInfo(ITypeInfo* Interface, UINT Index, ITypeInfo** Info)
{
    if (!ResetOut(Info)) return E_POINTER;
    if (Index != 0) return DISP_E_BADINDEX;
    *Info = Interface;
    Interface->AddRef();
    return S_OK;
}

HRESULT DispatchIDsOfNames(ITypeInfo* Interface, REFIID Iid, LPOLESTR* Names, UINT NameCount, DISPID* DispIds)
{
    if (NameCount > 0 && (!Names || !DispIds)) return E_POINTER;
    for (UINT I = 0; I < NameCount; ++I) DispIds[I] = DISPID_UNKNOWN;
    if (!IsEqualIID(Iid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    return Interface->GetIDsOfNames(Names, NameCount, DispIds);
}

HRESULT DispatchInvoke(ITypeInfo* Interface, const TErrorOrigin& Origin, void* Object, DISPID DispId, REFIID Iid,
                       WORD Flags, DISPPARAMS* Params, VARIANT* Result, EXCEPINFO* Exception, UINT* ArgError)
{
    // The out values, set on entry: a refused call leaves nothing of the caller's there.
    if (Result) VariantInit(Result);
    if (Exception) *Exception = {};
    if (!IsEqualIID(Iid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    // The type information knows only puts: a put by reference is one.
    if (Flags & DISPATCH_PROPERTYPUTREF) Flags = WORD((Flags & ~DISPATCH_PROPERTYPUTREF) | DISPATCH_PROPERTYPUT);
    EXCEPINFO Failure = {};
    const HRESULT Invoked = Interface->Invoke(Object, DispId, Flags, Params, Result, &Failure, ArgError);
    if (Invoked == DISP_E_EXCEPTION) RestoreErrorInfo(Origin, Failure);
    if (Exception) {
        *Exception = Failure;
    } else {
        SysFreeString(Failure.bstrSource);
        SysFreeString(Failure.bstrDescription);
        SysFreeString(Failure.bstrHelpFile);
    }
    return Invoked;
}

}  // namespace Vant
