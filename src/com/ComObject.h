#pragma once
// The base of every object the server's factories make: its reference count
// (or, aggregated, its outer object's), its place in the server's count of
// live objects, the thread it lives on, and ISupportErrorInfo for the
// interfaces it answers.
//
//     class TThing : public TComObject<IThing> {
//         void* Interface(REFIID Iid) override;   // IThing and the like, or nullptr
//     };

#include <ole2.h>
#include <windows.h>

#include <atomic>
#include <span>

#include "ComFrame.h"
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

    // The thread the object was made on, where its members run. Every member
    // but IUnknown's begins with `if (!OnOwnThread()) return WrongThread();`:
    // proxies and the system release objects from threads of their own.
    const TApartment& Apartment() const noexcept { return FApartment; }
    bool OnOwnThread() const noexcept { return FApartment.IsCurrent(); }

    // A reference held across a member: a client's handler that releases
    // the object inside the operation must not free it under the driver.
    class TKeepAlive {
    public:
        explicit TKeepAlive(const TComObjectBase& AObject) : FObject(*AObject.Controlling()) { FObject.AddRef(); }
        ~TKeepAlive() { FObject.Release(); }
        TKeepAlive(const TKeepAlive&) = delete;
        TKeepAlive& operator=(const TKeepAlive&) = delete;

    private:
        IUnknown& FObject;
    };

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
    TApartment FApartment;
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

    STDMETHODIMP InterfaceSupportsErrorInfo(REFIID Iid) override
    {
        if (!OnOwnThread()) return WrongThread();
        return Interface(Iid) ? S_OK : S_FALSE;
    }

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

// An object's list of interfaces, for its Interface: each row names the
// IIDs one of its interfaces answers (the interface itself, the ones it
// stands for, the older versions its table begins with) and that interface.
template <typename TObject>
struct TInterfaceRow {
    std::span<const IID* const> Iids;
    void* (*Cast)(TObject& Object);
};

// The row's cast: Object as its interface TInterface.
template <typename TInterface, typename TObject>
void* As(TObject& Object)
{
    return static_cast<TInterface*>(&Object);
}

// The IIDs of a row that are not already a list of their own.
template <const IID&... Iids>
inline constexpr const IID* IidList[] = {&Iids...};

template <typename TObject>
void* FindInterface(std::span<const TInterfaceRow<TObject>> Rows, TObject& Object, REFIID Iid)
{
    for (const TInterfaceRow<TObject>& Row : Rows)
        for (const IID* Answered : Row.Iids)
            if (IsEqualIID(Iid, *Answered)) return Row.Cast(Object);
    return nullptr;
}

}  // namespace Vant
