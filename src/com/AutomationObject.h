#pragma once
// What the automation object and the control share: IDispatch through the
// type information of the class's default interface, the class's own type
// information, the two points of the five events, the one property page,
// and the frame of every member of the member table. Each class gives its
// list of interfaces (Interface, from a table of TInterfaceRow) and, for
// each operation of the member table, the object that owns it (Target).
//
// The objects are apartment threaded: every member runs on the thread that
// made its object, and answers RPC_E_WRONG_THREAD on any other, its out
// values set as for any failure.

#include <ole2.h>
#include <windows.h>

#include "ClassFactory.h"
#include "ComConvert.h"
#include "ComDispatch.h"
#include "ComObject.h"
#include "ConnectionPoints.h"
#include "EventRaiser.h"
#include "KvPropertyPages.h"
#include "VantFPrtX_TLB.h"

namespace Vant {

// TSelf derives from TAutomationObject<TSelf, TDefault, TMembers, ...> and
// gives `template <typename TOwner> auto& Target()`: the object that runs an
// operation of class TOwner. TDefault is the class's default interface, and
// TMembers the member table over TSelf.
template <typename TSelf, typename TDefault, typename TMembers, typename... TInterfaces>
class TAutomationObject
    : public TComObject<TMembers, IProvideClassInfo, IConnectionPointContainer, ISpecifyPropertyPages, TInterfaces...>,
      public TEventRaiser {
public:
    // The new object's own IUnknown, its one reference held by the result.
    template <typename TFactory>
    static TComPtr<IUnknown> Create(TComServer& Server, TFactory& Factory, IUnknown* Outer)
    {
        return TComPtr<IUnknown>((new TSelf(Server, Factory, Outer))->Inner());
    }

    // IDispatch: one type information, that of the default interface.
    STDMETHODIMP GetTypeInfoCount(UINT* Count) override
    {
        if (!this->OnOwnThread()) return WrongThread(Count);
        if (!ResetOut(Count)) return E_POINTER;
        *Count = 1;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT Index, LCID, ITypeInfo** Info) override
    {
        if (!this->OnOwnThread()) return WrongThread(Info);
        return DispatchTypeInfo(FFactory.DefaultInterfaceInfo(), Index, Info);
    }
    STDMETHODIMP GetIDsOfNames(REFIID Iid, LPOLESTR* Names, UINT NameCount, LCID, DISPID* DispIds) override
    {
        return DispatchIDsOfNames(FFactory.DefaultInterfaceInfo(), this->Apartment(), Iid, Names, NameCount, DispIds);
    }
    STDMETHODIMP Invoke(DISPID DispId, REFIID Iid, LCID, WORD Flags, DISPPARAMS* Params, VARIANT* Result,
                        EXCEPINFO* Exception, UINT* ArgError) override
    {
        return DispatchInvoke(FFactory.DefaultInterfaceInfo(), this->Apartment(), Origin(),
                              static_cast<TDefault*>(&Self()), DispId, Iid, Flags, Params, Result, Exception, ArgError);
    }

    // IProvideClassInfo: the class's coclass.
    STDMETHODIMP GetClassInfo(ITypeInfo** Info) override
    {
        if (!this->OnOwnThread()) return WrongThread(Info);
        if (!ResetOut(Info)) return E_POINTER;
        *Info = FFactory.ClassInfo();
        (*Info)->AddRef();
        return S_OK;
    }

    // IConnectionPointContainer: the dispatch events first, then the points
    // the class adds.
    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** Out) override
    {
        if (!this->OnOwnThread()) return WrongThread(Out);
        return FConnectionPoints.EnumConnectionPoints(Out);
    }
    STDMETHODIMP FindConnectionPoint(REFIID Iid, IConnectionPoint** Out) override
    {
        if (!this->OnOwnThread()) return WrongThread(Out);
        return FConnectionPoints.FindConnectionPoint(Iid, Out);
    }

    // ISpecifyPropertyPages: the property page, the one of both classes.
    STDMETHODIMP GetPages(CAUUID* Pages) override
    {
        if (!this->OnOwnThread()) return WrongThread(Pages);
        return FPropertyPages.GetPages(Pages);
    }

protected:
    TAutomationObject(TComServer& AServer, TTypedComObjectFactory& AFactory, IUnknown* Outer)
        : TComObject<TMembers, IProvideClassInfo, IConnectionPointContainer, ISpecifyPropertyPages, TInterfaces...>(
              AServer, Outer),
          TEventRaiser(AServer, AFactory.EventInterface()), FFactory(AFactory),
          FConnectionPoints(AServer, *this->Controlling(), static_cast<IConnectionPointContainer&>(*this),
                            this->Apartment())
    {
        CreateEventPoint(FConnectionPoints);
    }

    TTypedComObjectFactory& Factory() const { return FFactory; }
    // What a failing member's error information says of its origin.
    const TErrorOrigin& Origin() const { return FFactory.ErrorOrigin(); }
    TConnectionPoints& ConnectionPoints() { return FConnectionPoints; }

    // A member without a result: Operation with the converted arguments.
    template <typename TOperation, typename... TArgs>
    HRESULT Call(TOperation Operation, TArgs... Args)
    {
        if (!this->OnOwnThread()) return WrongThread();
        const TComObjectBase::TKeepAlive Alive(*this);
        return ComCall(&Origin(), [&] { Run(Operation, Args...); });
    }

    // A member whose result goes out through Out, converted to its type.
    template <typename TOut, typename TOperation, typename... TArgs>
    HRESULT Fetch(TOut* Out, TOperation Operation, TArgs... Args)
    {
        if (!this->OnOwnThread()) return WrongThread(Out);
        const TComObjectBase::TKeepAlive Alive(*this);
        return ComFetch(&Origin(), Out, [&] { return ToComAs<TOut>(Run(Operation, Args...)); });
    }

private:
    friend TMembers;

    TSelf& Self() { return static_cast<TSelf&>(*this); }

    template <typename TOperation>
    struct TOwnerOf;
    template <typename TResult, typename TOwner, typename... TParams>
    struct TOwnerOf<TResult (TOwner::*)(TParams...)> {
        using Type = TOwner;
    };
    template <typename TResult, typename TOwner, typename... TParams>
    struct TOwnerOf<TResult (TOwner::*)(TParams...) const> {
        using Type = TOwner;
    };

    // The operation on the object of the class that declares it.
    template <typename TOperation, typename... TArgs>
    decltype(auto) Run(TOperation Operation, TArgs... Args)
    {
        auto& Target = Self().template Target<typename TOwnerOf<TOperation>::Type>();
        return (Target.*Operation)(FromCom(Args)...);
    }

    // Both classes name the one property page.
    void DefinePropertyPages(const TDefinePage& DefinePage) { DefinePage(CLSID_VantrelFPrtXPage); }

    TTypedComObjectFactory& FFactory;  // lives as long as the server
    TKvPropertyPages FPropertyPages{[this](const TDefinePage& DefinePage) { DefinePropertyPages(DefinePage); }};
    // Goes before the pages: its sinks are released while the object is whole.
    TConnectionPoints FConnectionPoints;
};

}  // namespace Vant
