#include "ComDispatch.h"

#include <optional>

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

// How many positional arguments a member takes: its parameters but the
// result and the locale, which the type information fills in itself; none
// for a member that takes any number.
std::optional<UINT> ArgumentLimit(const FUNCDESC& Member)
{
    if (Member.cParamsOpt == -1) return std::nullopt;
    UINT Limit = 0;
    for (SHORT At = 0; At < Member.cParams; ++At)
        Limit += !(Member.lprgelemdescParam[At].paramdesc.wParamFlags & (PARAMFLAG_FRETVAL | PARAMFLAG_FLCID));
    return Limit;
}

// The argument limit of the member DispId of Info as Flags calls it, in the
// interface's own functions; nothing when it has none of that DISPID.
std::optional<UINT> OwnArgumentLimit(ITypeInfo* Info, DISPID DispId, WORD Flags)
{
    TComPtr<ITypeInfo2> Info2;
    if (FAILED(Info->QueryInterface(IID_ITypeInfo2, Info2.OutVoid()))) return std::nullopt;
    for (const INVOKEKIND Kind : {INVOKE_FUNC, INVOKE_PROPERTYGET, INVOKE_PROPERTYPUT}) {
        UINT Index = 0;
        FUNCDESC* Member = nullptr;
        if (!(Flags & Kind) || FAILED(Info2->GetFuncIndexOfMemId(DispId, Kind, &Index)) ||
            FAILED(Info->GetFuncDesc(Index, &Member)))
            continue;
        const std::optional<UINT> Limit = ArgumentLimit(*Member);
        Info->ReleaseFuncDesc(Member);
        return Limit;
    }
    return std::nullopt;
}

// The vtable form of a dual interface's dispatch type information, which
// lists its own functions only and derives from the interface before it;
// Info itself for any other.
TComPtr<ITypeInfo> VtableForm(TComPtr<ITypeInfo> Info)
{
    TYPEATTR* Attr = nullptr;
    if (FAILED(Info->GetTypeAttr(&Attr))) return Info;
    const bool Dual = Attr->typekind == TKIND_DISPATCH && (Attr->wTypeFlags & TYPEFLAG_FDUAL);
    Info->ReleaseTypeAttr(Attr);
    HREFTYPE Vtable = 0;
    TComPtr<ITypeInfo> Interface;
    if (Dual && SUCCEEDED(Info->GetRefTypeOfImplType(UINT(-1), &Vtable)) &&
        SUCCEEDED(Info->GetRefTypeInfo(Vtable, Interface.Out())))
        return Interface;
    return Info;
}

// The same through the interfaces Interface derives from, nearest first: the
// member a late-bound call reaches, as the type information's Invoke finds
// it. A chain of interfaces is never deeper than this.
constexpr int MaxInterfaceDepth = 64;
std::optional<UINT> ArgumentLimit(ITypeInfo* Interface, DISPID DispId, WORD Flags)
{
    Interface->AddRef();
    TComPtr<ITypeInfo> Info(Interface);
    for (int Depth = 0; Info && Depth < MaxInterfaceDepth; ++Depth) {
        Info = VtableForm(std::move(Info));
        if (const std::optional<UINT> Limit = OwnArgumentLimit(Info.Get(), DispId, Flags)) return Limit;
        HREFTYPE Base = 0;
        TComPtr<ITypeInfo> Next;
        if (FAILED(Info->GetRefTypeOfImplType(0, &Base)) || FAILED(Info->GetRefTypeInfo(Base, Next.Out()))) break;
        Info = std::move(Next);
    }
    return std::nullopt;
}

// A call whose counts promise more than its arrays hold: the type
// information would read past them, or through NULL.
bool IsMalformed(const DISPPARAMS* Params)
{
    return !Params || (Params->cArgs > 0 && !Params->rgvarg) ||
           (Params->cNamedArgs > 0 && !Params->rgdispidNamedArgs) || Params->cNamedArgs > Params->cArgs;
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

HRESULT DispatchIDsOfNames(ITypeInfo* Interface, const TApartment& Apartment, REFIID Iid, LPOLESTR* Names,
                           UINT NameCount, DISPID* DispIds)
{
    // The member's name comes first: the type information reads it whatever the count says.
    if (NameCount == 0) return E_INVALIDARG;
    if (!Names || !DispIds) return E_POINTER;
    for (UINT I = 0; I < NameCount; ++I) DispIds[I] = DISPID_UNKNOWN;
    if (!Apartment.IsCurrent()) return WrongThread();
    if (!IsEqualIID(Iid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    return Interface->GetIDsOfNames(Names, NameCount, DispIds);
}

HRESULT DispatchInvoke(ITypeInfo* Interface, const TApartment& Apartment, const TErrorOrigin& Origin, void* Object,
                       DISPID DispId, REFIID Iid, WORD Flags, DISPPARAMS* Params, VARIANT* Result, EXCEPINFO* Exception,
                       UINT* ArgError)
{
    // The out values, set on entry: a refused call leaves nothing of the caller's there.
    if (Result) VariantInit(Result);
    if (Exception) *Exception = {};
    if (!Apartment.IsCurrent()) return WrongThread();
    if (!IsEqualIID(Iid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    if (IsMalformed(Params)) return E_INVALIDARG;
    // The type information knows only puts: a put by reference is one.
    if (Flags & DISPATCH_PROPERTYPUTREF) Flags = WORD((Flags & ~DISPATCH_PROPERTYPUTREF) | DISPATCH_PROPERTYPUT);
    // An argument the member has no parameter for is refused, not dropped. A
    // call without arguments has none too many, and is spared the lookup.
    if (Params->cArgs > 0)
        if (const std::optional<UINT> Limit = ArgumentLimit(Interface, DispId, Flags); Limit && Params->cArgs > *Limit)
            return DISP_E_BADPARAMCOUNT;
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
