#include "ComObject.h"

#include "ComFrame.h"

namespace Vant {

TComObjectBase::TComObjectBase(TComServer& AServer, IUnknown* Outer)
    : FServer(AServer), FControlling(Outer ? Outer : &FInner)
{
    FServer.ObjectCreated();
}

TComObjectBase::~TComObjectBase() { FServer.ObjectDestroyed(); }

STDMETHODIMP TComObjectBase::TInner::QueryInterface(REFIID Iid, void** Out)
{
    if (!ResetOut(Out)) return E_POINTER;
    if (IsEqualIID(Iid, IID_IUnknown)) {
        *Out = this;
        AddRef();
        return S_OK;
    }
    void* Interface = FObject.InterfaceFor(Iid);
    if (!Interface) return E_NOINTERFACE;
    // Counted where the interface counts: on the outer object when aggregated.
    static_cast<IUnknown*>(Interface)->AddRef();
    *Out = Interface;
    return S_OK;
}

STDMETHODIMP_(ULONG) TComObjectBase::TInner::AddRef() { return ++FObject.FRefCount; }

STDMETHODIMP_(ULONG) TComObjectBase::TInner::Release()
{
    const ULONG Count = --FObject.FRefCount;
    if (Count == 0) delete &FObject;
    return Count;
}

}  // namespace Vant
