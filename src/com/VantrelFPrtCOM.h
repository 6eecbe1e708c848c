#pragma once
// The automation object VantrelFPrtCOM: the windowless form of the driver. It
// owns one driver object for its whole life and answers the ten versions of
// the IVantrelFPrt chain with one table laid out as IVantrelFPrt10, of which
// every older version's table is the beginning. Its members are made from the
// member table (VantrelFPrtMembers.h), one line each, over the driver object;
// IDispatch goes through the type information of IVantrelFPrt10 to the same
// table (AutomationObject.h).
//
// The driver's notifications come up through the proxy and go out as the
// five events (EventRaiser.h) through the object's two connection points.

#include <ole2.h>
#include <windows.h>

#include <memory>

#include "AutomationObject.h"
#include "ClassFactory.h"
#include "VantrelFPrt.h"
#include "VantrelFPrtMembers.h"

namespace Vant {

class TVantrelFPrtCOM;
class TVantrelFPrtCOMFactory;

// The automation object's driver object, made by the object for itself: a
// driver on this machine's serial ports, with no owner component. Each
// notification goes to the owner's events first, then to the driver's own
// handling, which ends the running command when a handler of an error
// closed the connection. Open, Close and TestConnection stay the driver's
// own.
class TVantrelFPrtProxy final : public TVantrelFPrt {
public:
    explicit TVantrelFPrtProxy(TVantrelFPrtCOM& AOwner);

    void DoNoResponse() override;
    void DoPrinterError() override;
    void DoDisplayError() override;
    void DoStatusUpdate() override;
    void DoConnStateUpdate() override;

private:
    TVantrelFPrtCOM& FOwner;  // not counted: the owner frees its driver first
};

class TVantrelFPrtCOM final
    : public TAutomationObject<TVantrelFPrtCOM, IVantrelFPrt10, TVantrelFPrtMembers<TVantrelFPrtCOM, TVantrelFPrt>> {
public:
    TVantrelFPrtCOM(TComServer& AServer, TVantrelFPrtCOMFactory& AFactory, IUnknown* Outer);

    // What the client reaches through COM: for tests and the benchmark.
    TVantrelFPrt& Driver() { return *FVantrelFPrt; }

protected:
    void* Interface(REFIID Iid) override;

private:
    friend TAutomationObject;

    // Every operation of the member table is the driver's.
    template <typename TOwner>
    TVantrelFPrt& Target()
    {
        return *FVantrelFPrt;
    }

    // Freed before the base (a member goes before its class's bases): the
    // driver closes the port without a word to the device, and only then do
    // the connection points with their sinks go, and the pages.
    std::unique_ptr<TVantrelFPrtProxy> FVantrelFPrt;
};

// The factory of VantrelFPrtCOM: "Kelmora.VantrelFPrtCOM", apartment
// threaded, aggregatable, with the AppID rows that let the system's
// surrogate host it out of process.
class TVantrelFPrtCOMFactory final : public TTypedComObjectFactory {
public:
    explicit TVantrelFPrtCOMFactory(TComServer& AServer);

protected:
    TComPtr<IUnknown> CreateObject(IUnknown* Outer) override;
};

}  // namespace Vant
