#pragma once
// The connection points of an object, as its IConnectionPointContainer
// serves them. A point holds one sink at a time (a second Advise is refused
// while one is connected) or many. Each connection's cookie is new to the
// point and names that sink until it leaves, whoever else comes or goes.
// The points are parts of their object: their reference counts are the
// object's, they live as long as its container does, and they answer only
// on their object's thread (RPC_E_WRONG_THREAD elsewhere).
//
// A point tells its object of each sink that connects or leaves through its
// connect callback, if it has one; a callback that raises refuses the sink,
// and Advise answers the error's code when it is an OLE failure, else
// E_UNEXPECTED. A point without a callback refuses a sink that does not
// answer the point's interface with CONNECT_E_CANNOTCONNECT.

#include <ocidl.h>
#include <ole2.h>
#include <olectl.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

#include "ComObject.h"
#include "ComPtr.h"

namespace Vant {

// A new reference to Interface, which may be NULL.
template <typename TInterface>
TComPtr<TInterface> Referenced(TInterface* Interface)
{
    if (Interface) Interface->AddRef();
    return TComPtr<TInterface>(Interface);
}

// Sink connects (Connecting) or leaves (the sink is then NULL).
using TConnectEvent = std::function<void(IUnknown* Sink, bool Connecting)>;

class TConnectionPoints;

enum class TConnections { One, Many };

class TConnectionPoint final : public IConnectionPoint {
public:
    TConnectionPoint(TConnectionPoints& AContainer, const IID& AIid, TConnections AKind, TConnectEvent AOnConnect);

    STDMETHODIMP QueryInterface(REFIID Iid, void** Out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP GetConnectionInterface(IID* Iid) override;
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** Out) override;
    STDMETHODIMP Advise(IUnknown* Sink, DWORD* Cookie) override;
    STDMETHODIMP Unadvise(DWORD Cookie) override;
    STDMETHODIMP EnumConnections(IEnumConnections** Out) override;

    const IID& Iid() const { return FIid; }

private:
    struct TConnection {
        DWORD Cookie;
        TComPtr<IUnknown> Sink;
    };

    bool OnOwnThread() const noexcept;
    // A cookie that no connection of the point holds, never 0.
    DWORD NewCookie();
    void Notify(IUnknown* Sink, bool Connecting) const;

    TConnectionPoints& FContainer;
    IID FIid;
    TConnections FKind;
    TConnectEvent FOnConnect;
    std::vector<TConnection> FConnections;
    DWORD FLastCookie = 0;
};

class TConnectionPoints {
public:
    // Controller counts the references of the points; Container is the
    // object's IConnectionPointContainer, which a point names as its own;
    // Apartment is the object's thread.
    TConnectionPoints(TComServer& AServer, IUnknown& AController, IConnectionPointContainer& AContainer,
                      const TApartment& AApartment);
    TConnectionPoints(const TConnectionPoints&) = delete;
    TConnectionPoints& operator=(const TConnectionPoints&) = delete;

    // OnConnect may be empty: the object need not hear of the point's sinks.
    void CreateConnectionPoint(const IID& Iid, TConnections Kind, TConnectEvent OnConnect = {});

    // IConnectionPointContainer, on behalf of the object.
    HRESULT EnumConnectionPoints(IEnumConnectionPoints** Out);
    HRESULT FindConnectionPoint(REFIID Iid, IConnectionPoint** Out);

private:
    friend class TConnectionPoint;

    TComServer& FServer;
    IUnknown& FController;
    IConnectionPointContainer& FContainer;
    const TApartment& FApartment;
    std::vector<std::unique_ptr<TConnectionPoint>> FPoints;
};

}  // namespace Vant
