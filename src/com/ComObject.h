#pragma once
// The base of every object the server's factories make: its reference count
// (or, aggregated, its outer object's), its place in the server's count of
// live objects, and ISupportErrorInfo for the interfaces it answers.
//
//     class TThing : public TComObject<IThing> {
//         void* Interface(REFIID Iid) override;   // IThing and the like, or nullptr
//     };

#include <ole2.h>
#include <windows.h>

#include <atomic>

#include "ComServer.h"

namespace Vant {

class TComObjectBase {
public:
    TComObjectBase(const TComObjectBase&) = delete;
    TComObjectBase& operator=(const TComObjectBase&) = delete;

    // The object's own IUnknown: an outer object keeps it as the inner one.
    IUnknown* Inner() noexcept { return &FInner; }

protected:
    // Made with one reference, which the factory's result holds.
    TComObjectBase(TComServer& AServer, IUnknown* Outer);
    virtual ~TComObjectBase();

    // The IUnknown every interface of the object delegates to.
    IUnknown* Controlling() const noexcept { return FControlling; }
    TComServer& Server() const noexcept { return FServer; }
    // The object's interface for Iid, beyond IUnknown; nullptr if none.
    virtual void* InterfaceFor(REFIID Iid) = 0;

private:
    class TInner final : public IUnknown {
    public:
        explicit TInner(TComObjectBase& AObject) : FObject(AObject) {}
        STDMETHODIMP QueryInterface(REFIID Iid, void** Out) override;
        STDMETHODIMP_(ULONG) AddRef() override;
        STDMETHODIMP_(ULONG) Release() override;

    private:
        TComObjectBase& FObject;
    };

    TComServer& FServer;
    TInner FInner{*this};
    IUnknown* FControlling;  // the outer object, or FInner
    std::atomic<ULONG> FRefCount{1};
};

template <typename... TInterfaces>
class TComObject : public TComObjectBase, public ISupportErrorInfo, public TInterfaces... {
public:
    STDMETHODIMP QueryInterface(REFIID Iid, void** Out) override { return Controlling()->QueryInterface(Iid, Out); }
    STDMETHODIMP_(ULONG) AddRef() override { return Controlling()->AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return Controlling()->Release(); }

    STDMETHODIMP InterfaceSupportsErrorInfo(REFIID Iid) override { return Interface(Iid) ? S_OK : S_FALSE; }

protected:
    using TComObjectBase::TComObjectBase;
    // The interfaces of the object's own.
    virtual void* Interface(REFIID Iid) = 0;

private:
    void* InterfaceFor(REFIID Iid) final
    {
        if (IsEqualIID(Iid, IID_ISupportErrorInfo)) return static_cast<ISupportErrorInfo*>(this);
        return Interface(Iid);
    }
};

}  // namespace Vant
