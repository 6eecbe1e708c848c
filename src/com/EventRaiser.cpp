#include "EventRaiser.h"

#include "ComFrame.h"
#include "SystemError.h"

namespace Vant {

namespace {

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

}  // namespace

TEventRaiser::TEventRaiser(TComServer& AServer, const IID& AEventIid) : FServer(AServer), FEventIid(AEventIid) {}

void TEventRaiser::CreateEventPoint(TConnectionPoints& Points)
{
    if (IsEqualIID(FEventIid, GUID_NULL)) return;
    Points.CreateConnectionPoint(FEventIid, TConnections::One,
                                 [this](IUnknown* Sink, bool Connecting) { EventConnect(Sink, Connecting); });
}

void TEventRaiser::CreateDirectEventPoint(TConnectionPoints& Points)
{
    Points.CreateConnectionPoint(IID__IVantrelFPrtEventsDirect, TConnections::One,
                                 [this](IUnknown* Sink, bool Connecting) { DirectEventConnect(Sink, Connecting); });
}

void TEventRaiser::EventConnect(IUnknown* Sink, bool Connecting)
{
    if (!Connecting) {
        EventSinkChanged(nullptr);
        return;
    }
    // A sink without the event interface is refused with the query's failure.
    TComPtr<IDispatch> Events;
    OleCheck(Sink->QueryInterface(FEventIid, Events.OutVoid()));
    const TComPtr<IUnknown> Forwarder((new TEventDispatch(FServer, FEventIid, std::move(Events)))->Inner());
    EventSinkChanged(Forwarder.Get());
}

void TEventRaiser::EventSinkChanged(IUnknown* EventSink)
{
    FEvents = {};
    if (EventSink) EventSink->QueryInterface(DIID_IVantrelFPrtEvents, FEvents.OutVoid());
}

void TEventRaiser::DirectEventConnect(IUnknown* Sink, bool Connecting)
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

void TEventRaiser::RaiseEvent(DISPID DispId, TDirectEvent Direct)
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
void TEventRaiser::DoPrinterError()    { RaiseEvent(202, &_IVantrelFPrtEventsDirect::OnPrinterError); }
void TEventRaiser::DoDisplayError()    { RaiseEvent(203, &_IVantrelFPrtEventsDirect::OnDisplayError); }
void TEventRaiser::DoNoResponse()      { RaiseEvent(201, &_IVantrelFPrtEventsDirect::OnNoResponse); }
void TEventRaiser::DoStatusUpdate()    { RaiseEvent(204, &_IVantrelFPrtEventsDirect::OnStatusUpdate); }
void TEventRaiser::DoConnStateUpdate() { RaiseEvent(205, &_IVantrelFPrtEventsDirect::OnConnStateUpdate); }
// clang-format on

}  // namespace Vant
