/*
 * Makes the windowless automation object and passes its driver's notifications on to its clients.
 * A creation request reaches the factory, which builds the object with itself and the server; the
 * object's constructor makes the driver proxy and then the direct event point. Later interface
 * queries are answered by one search through the table below. Notifications run the other way: the
 * driver calls an override of the proxy, which raises the owner's event and then runs the
 * inherited handling.
 */
#include "VantrelFPrtCOM.h"

#include "SystemError.h"
#include "Win32Platform.h"

namespace Vant {

namespace {

// The ten versions of the chain; the first named is the default interface.
constexpr const IID* ChainInterfaces[] = {
    &IID_IVantrelFPrt10, &IID_IVantrelFPrt9, &IID_IVantrelFPrt8, &IID_IVantrelFPrt7, &IID_IVantrelFPrt6,
    &IID_IVantrelFPrt5,  &IID_IVantrelFPrt4, &IID_IVantrelFPrt3, &IID_IVantrelFPrt2, &IID_IVantrelFPrt};

// One table laid out as IVantrelFPrt10 serves every version and IDispatch.
const TInterfaceRow<TVantrelFPrtCOM> Interfaces[] = {
    {IidList<IID_IDispatch>, As<IVantrelFPrt10>},
    {ChainInterfaces, As<IVantrelFPrt10>},
    {IidList<IID_IProvideClassInfo>, As<IProvideClassInfo>},
    {IidList<IID_IConnectionPointContainer>, As<IConnectionPointContainer>},
    {IidList<IID_ISpecifyPropertyPages>, As<ISpecifyPropertyPages>},
};

}  // namespace

// AOwner is still being constructed at this point, so the reference is only stored and nothing is
// called through it.
TVantrelFPrtProxy::TVantrelFPrtProxy(TVantrelFPrtCOM& AOwner) : TVantrelFPrt(nullptr, Win32Platform()), FOwner(AOwner)
{
}

void TVantrelFPrtProxy::DoNoResponse()
{
    FOwner.DoNoResponse();
    // The qualified name runs the inherited body; an unqualified call would come back to this
    // override without end.
    TVantrelFPrt::DoNoResponse();
}

void TVantrelFPrtProxy::DoPrinterError()
{
    FOwner.DoPrinterError();
    TVantrelFPrt::DoPrinterError();
}

void TVantrelFPrtProxy::DoDisplayError()
{
    FOwner.DoDisplayError();
    TVantrelFPrt::DoDisplayError();
}

void TVantrelFPrtProxy::DoStatusUpdate()
{
    FOwner.DoStatusUpdate();
    TVantrelFPrt::DoStatusUpdate();
}

void TVantrelFPrtProxy::DoConnStateUpdate()
{
    FOwner.DoConnStateUpdate();
    TVantrelFPrt::DoConnStateUpdate();
}

TVantrelFPrtCOM::TVantrelFPrtCOM(TComServer& AServer, TVantrelFPrtCOMFactory& AFactory, IUnknown* Outer)
    : TAutomationObject(AServer, AFactory, Outer), FVantrelFPrt(std::make_unique<TVantrelFPrtProxy>(*this))
{
    // The base is complete by now, so its connection points exist to take the new one.
    CreateDirectEventPoint(ConnectionPoints());
}

void* TVantrelFPrtCOM::Interface(REFIID Iid) { return FindInterface<TVantrelFPrtCOM>(Interfaces, *this, Iid); }

TVantrelFPrtCOMFactory::TVantrelFPrtCOMFactory(TComServer& AServer)
    : TTypedComObjectFactory(
          AServer, {CLSID_VantrelFPrtCOM, L"TVantrelFPrtCOM", TThreadingModel::Apartment, ChainInterfaces, true})
{
}

TComPtr<IUnknown> TVantrelFPrtCOMFactory::CreateObject(IUnknown* Outer)
{
    return TVantrelFPrtCOM::Create(Server(), *this, Outer);
}

}  // namespace Vant
