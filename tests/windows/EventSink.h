#pragma once
// The event sink of the client tests. A proxy may call it on any thread of a
// client in the multithreaded apartment, so its count is atomic; the events
// of one object come one at a time, each over when the member that raised it
// returns, so its log needs no lock.

#include <ole2.h>
#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "ComPtr.h"
#include "VantFPrtX_TLB.h"

namespace Vant {

// The events by their DISPIDs on the dispatch interface.
inline const wchar_t* EventName(DISPID Id)
{
    switch (Id) {
    case 201:
        return L"OnNoResponse";
    case 202:
        return L"OnPrinterError";
    case 203:
        return L"OnDisplayError";
    case 204:
        return L"OnStatusUpdate";
    case 205:
        return L"OnConnStateUpdate";
    default:
        return L"(unknown)";
    }
}

// A client's sink for either point or both: it logs each call as "way
// event", checks the form of a dispatch call, and runs the test's handler.
class TEventSink final : public IDispatch, public _IVantrelFPrtEventsDirect {
public:
    struct TOptions {
        bool Dispatch = true;   // answers the dispatch event interface
        bool Direct = true;     // answers the vtable event interface
        HRESULT Answer = S_OK;  // what every handler answers
        // Called through a proxy: the system's stub of IDispatch hands every
        // call a result to fill, which the object's own call does not.
        bool ThroughProxy = false;
    };
    using THandler = std::function<void(const std::wstring& Way, const std::wstring& Event)>;

    static TComPtr<TEventSink> Make(TOptions Options) { return TComPtr<TEventSink>(new TEventSink(Options)); }
    static TComPtr<TEventSink> Make() { return Make(TOptions{}); }

    std::vector<std::wstring> Log;
    THandler Handler;

    // The references others hold: the count less the test's own.
    ULONG HeldByOthers()
    {
        AddRef();
        return Release() - 1;
    }

    STDMETHODIMP QueryInterface(REFIID Iid, void** Out) override
    {
        *Out = nullptr;
        if (IsEqualIID(Iid, IID_IUnknown)) *Out = static_cast<IDispatch*>(this);
        if (FOptions.Dispatch && (IsEqualIID(Iid, IID_IDispatch) || IsEqualIID(Iid, DIID_IVantrelFPrtEvents)))
            *Out = static_cast<IDispatch*>(this);
        if (FOptions.Direct && IsEqualIID(Iid, IID__IVantrelFPrtEventsDirect))
            *Out = static_cast<_IVantrelFPrtEventsDirect*>(this);
        if (!*Out) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++FCount; }
    STDMETHODIMP_(ULONG) Release() override
    {
        const ULONG Count = --FCount;
        if (Count == 0) delete this;
        return Count;
    }

    STDMETHODIMP GetTypeInfoCount(UINT* Count) override
    {
        *Count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID Id, REFIID Iid, LCID, WORD Flags, DISPPARAMS* Params, VARIANT* Result, EXCEPINFO*,
                        UINT*) override
    {
        const bool Sound = IsEqualIID(Iid, IID_NULL) && Flags == DISPATCH_METHOD && Params && Params->cArgs == 0 &&
                           Params->cNamedArgs == 0 && (!Result || FOptions.ThroughProxy);
        return Heard(Sound ? L"dispatch" : L"dispatch (malformed)", EventName(Id));
    }

    STDMETHODIMP OnNoResponse() override { return Heard(L"direct", L"OnNoResponse"); }
    STDMETHODIMP OnStatusUpdate() override { return Heard(L"direct", L"OnStatusUpdate"); }
    STDMETHODIMP OnConnStateUpdate() override { return Heard(L"direct", L"OnConnStateUpdate"); }
    STDMETHODIMP OnPrinterError() override { return Heard(L"direct", L"OnPrinterError"); }
    STDMETHODIMP OnDisplayError() override { return Heard(L"direct", L"OnDisplayError"); }

private:
    explicit TEventSink(TOptions Options) : FOptions(Options) {}
    ~TEventSink() = default;

    HRESULT Heard(const std::wstring& Way, const std::wstring& Event)
    {
        AddRef();  // a handler may drop the test's reference
        const TComPtr<TEventSink> Alive(this);
        Log.push_back(Way + L" " + Event);
        if (Handler) Handler(Way, Event);
        return FOptions.Answer;
    }

    TOptions FOptions;
    std::atomic<ULONG> FCount{1};
};

}  // namespace Vant
