#pragma once
// The automation object VantrelFPrtCOM: the windowless form of the driver. It
// owns one driver object for its whole life and answers the ten versions of
// the IVantrelFPrt chain with one table laid out as IVantrelFPrt10, of which
// every older version's table is the beginning. Its members are made from the
// member table (VantrelFPrtMembers.h), one line each; Call and Fetch below
// convert their arguments and results and run the one frame. IDispatch goes
// through the type information of IVantrelFPrt10 to the same table.
//
// The driver's notifications come up through the proxy and go out as the
// five events (EventRaiser.h) through the object's two connection points.

#include <ole2.h>
#include <windows.h>

#include <memory>

#include "ClassFactory.h"
#include "ComConvert.h"
#include "ComObject.h"
#include "ConnectionPoints.h"
#include "EventRaiser.h"
#include "KvPropertyPages.h"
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

class TVantrelFPrtCOM final : public TComObject<TVantrelFPrtMembers<TVantrelFPrtCOM, TVantrelFPrt>, IProvideClassInfo,
                                                IConnectionPointContainer, ISpecifyPropertyPages>,
                              public TEventRaiser {
public:
    TVantrelFPrtCOM(TComServer& AServer, TVantrelFPrtCOMFactory& AFactory, IUnknown* Outer);
    // Frees the driver (which closes the port without a word to the
    // device), then the connection points with their sinks, then the pages.
    ~TVantrelFPrtCOM() override;

    // IDispatch: one type information, that of IVantrelFPrt10.
    STDMETHODIMP GetTypeInfoCount(UINT* Count) override;
    STDMETHODIMP GetTypeInfo(UINT Index, LCID Locale, ITypeInfo** Info) override;
    STDMETHODIMP GetIDsOfNames(REFIID Iid, LPOLESTR* Names, UINT NameCount, LCID Locale, DISPID* DispIds) override;
    STDMETHODIMP Invoke(DISPID DispId, REFIID Iid, LCID Locale, WORD Flags, DISPPARAMS* Params, VARIANT* Result,
                        EXCEPINFO* Exception, UINT* ArgError) override;

    // IProvideClassInfo: the coclass VantrelFPrtCOM.
    STDMETHODIMP GetClassInfo(ITypeInfo** Info) override;

    // IConnectionPointContainer: the dispatch events and the vtable events.
    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** Out) override;
    STDMETHODIMP FindConnectionPoint(REFIID Iid, IConnectionPoint** Out) override;

    // ISpecifyPropertyPages: the control's property page.
    STDMETHODIMP GetPages(CAUUID* Pages) override;

    // What the client reaches through COM: for tests and the benchmark.
    TVantrelFPrt& Driver() { return *FVantrelFPrt; }

protected:
    void* Interface(REFIID Iid) override;

private:
    friend class TVantrelFPrtMembers<TVantrelFPrtCOM, TVantrelFPrt>;

    void Initialize();
    void DefinePropertyPages(const TDefinePage& DefinePage);

    // A member without a result: Operation with the converted arguments.
    template <typename TOperation, typename... TArgs>
    HRESULT Call(TOperation Operation, TArgs... Args)
    {
        const TKeepAlive Alive(*this);
        return ComCall(&Origin(), [&] { ((*FVantrelFPrt).*Operation)(FromCom(Args)...); });
    }

    // A member whose result goes out through Out, converted to its type.
    template <typename TOut, typename TOperation, typename... TArgs>
    HRESULT Fetch(TOut* Out, TOperation Operation, TArgs... Args)
    {
        const TKeepAlive Alive(*this);
        return ComFetch(&Origin(), Out, [&] { return ToComAs<TOut>(((*FVantrelFPrt).*Operation)(FromCom(Args)...)); });
    }

    // A reference held across a member: a client's handler that releases
    // the object inside the operation must not free it under the driver.
    class TKeepAlive {
    public:
        explicit TKeepAlive(TVantrelFPrtCOM& AObject) : FObject(AObject) { FObject.AddRef(); }
        ~TKeepAlive() { FObject.Release(); }
        TKeepAlive(const TKeepAlive&) = delete;
        TKeepAlive& operator=(const TKeepAlive&) = delete;

    private:
        TVantrelFPrtCOM& FObject;
    };

    const TErrorOrigin& Origin() const;

    TVantrelFPrtCOMFactory& FFactory;  // lives as long as the server
    std::unique_ptr<TVantrelFPrtProxy> FVantrelFPrt;
    std::unique_ptr<TConnectionPoints> FConnectionPoints;
    std::unique_ptr<TKvPropertyPages> FPropertyPages;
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
