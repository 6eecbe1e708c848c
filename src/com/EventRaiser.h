#pragma once
// The five events of the driver, as the automation object and the control
// raise them to their clients: each to the dispatch sink first, then to the
// vtable sink, one of each, connected through the object's two points for
// them. The event runs inside the driver call that caused it, on the
// caller's thread; neither sink can fail the driver's operation.

#include <ole2.h>
#include <windows.h>

#include "ComObject.h"
#include "ComPtr.h"
#include "ConnectionPoints.h"
#include "VantFPrtX_TLB.h"

namespace Vant {

class TEventRaiser {
public:
    // EventIid is the class's dispatch event interface, GUID_NULL for none.
    TEventRaiser(TComServer& AServer, const IID& AEventIid);
    virtual ~TEventRaiser() = default;
    TEventRaiser(const TEventRaiser&) = delete;
    TEventRaiser& operator=(const TEventRaiser&) = delete;

    // The raisers, without arguments. Either sink may unadvise itself, or
    // release the object, while it is called.
    virtual void DoPrinterError();
    virtual void DoDisplayError();
    virtual void DoNoResponse();
    virtual void DoStatusUpdate();
    virtual void DoConnStateUpdate();

protected:
    // The point of the dispatch events (when the class has an event
    // interface), one sink at a time.
    void CreateEventPoint(TConnectionPoints& Points);
    // The point of the vtable events, one sink at a time.
    void CreateDirectEventPoint(TConnectionPoints& Points);

    // The dispatch sink, as its forwarder, or NULL when it leaves.
    void EventSinkChanged(IUnknown* EventSink);
    // The vtable sink connects (Connecting) or leaves.
    void DirectEventConnect(IUnknown* Sink, bool Connecting);

private:
    // The dispatch point's connect callback: the sink's event interface
    // wrapped in a forwarder that always answers S_OK.
    void EventConnect(IUnknown* Sink, bool Connecting);

    using TDirectEvent = HRESULT (STDMETHODCALLTYPE _IVantrelFPrtEventsDirect::*)();
    void RaiseEvent(DISPID DispId, TDirectEvent Direct);

    TComServer& FServer;
    IID FEventIid;
    TComPtr<IVantrelFPrtEvents> FEvents;  // the dispatch sink's forwarder
    TComPtr<_IVantrelFPrtEventsDirect> FEventsDirect;
};

}  // namespace Vant
