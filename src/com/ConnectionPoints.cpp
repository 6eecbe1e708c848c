#include "ConnectionPoints.h"

#include <algorithm>
#include <exception>

#include "ComFrame.h"
#include "SystemError.h"

namespace Vant {

namespace {

// Runs Step, which tells the object of a sink that connects or leaves. A
// failure is answered with the code of an OLE failure, anything else with
// E_UNEXPECTED, and leaves the thread's error information as it was.
template <typename TStep>
HRESULT ConnectStep(TStep&& Step) noexcept
{
    try {
        Step();
        return S_OK;
    } catch (const std::exception& E) {
        return DefaultSafeCallResult(E);
    } catch (...) {
        return E_UNEXPECTED;
    }
}

IUnknown* UnknownOf(IConnectionPoint* Point) { return Point; }
IUnknown* UnknownOf(const CONNECTDATA& Connection) { return Connection.pUnk; }

// An enumerator over a copy of the items, each holding its own reference;
// Next hands out a further reference with every item.
template <typename TEnum, typename TItem>
class TEnumerator final : public TComObject<TEnum> {
public:
    TEnumerator(TComServer& AServer, const IID& AIid, const std::vector<TItem>& AItems, size_t AAt = 0)
        : TComObject<TEnum>(AServer, nullptr), FIid(AIid), FItems(AItems), FAt(AAt)
    {
        for (const TItem& Item : FItems) UnknownOf(Item)->AddRef();
    }
    ~TEnumerator() override
    {
        for (const TItem& Item : FItems) UnknownOf(Item)->Release();
    }

    // The new enumerator's one reference goes to the caller.
    static TEnum* Make(TComServer& Server, const IID& Iid, const std::vector<TItem>& Items, size_t At = 0)
    {
        return static_cast<TEnum*>(new TEnumerator(Server, Iid, Items, At));
    }

    STDMETHODIMP Next(ULONG Count, TItem* Out, ULONG* Fetched) override
    {
        if (Fetched) *Fetched = 0;
        if (!Out || (Count != 1 && !Fetched)) return E_POINTER;
        ULONG Done = 0;
        for (; Done < Count && FAt < FItems.size(); ++Done, ++FAt) {
            Out[Done] = FItems[FAt];
            UnknownOf(Out[Done])->AddRef();
        }
        if (Fetched) *Fetched = Done;
        return Done == Count ? S_OK : S_FALSE;
    }
    STDMETHODIMP Skip(ULONG Count) override
    {
        const size_t Left = FItems.size() - FAt;
        FAt += Count < Left ? Count : Left;
        return Count <= Left ? S_OK : S_FALSE;
    }
    STDMETHODIMP Reset() override
    {
        FAt = 0;
        return S_OK;
    }
    STDMETHODIMP Clone(TEnum** Out) override
    {
        if (!ResetOut(Out)) return E_POINTER;
        return ComCall(nullptr, [&] { *Out = Make(this->Server(), FIid, FItems, FAt); });
    }

protected:
    void* Interface(REFIID Iid) override { return IsEqualIID(Iid, FIid) ? static_cast<TEnum*>(this) : nullptr; }

private:
    IID FIid;
    std::vector<TItem> FItems;
    size_t FAt;
};

}  // namespace

TConnectionPoint::TConnectionPoint(TConnectionPoints& AContainer, const IID& AIid, TConnections AKind,
                                   TConnectEvent AOnConnect)
    : FContainer(AContainer), FIid(AIid), FKind(AKind), FOnConnect(std::move(AOnConnect))
{
}

STDMETHODIMP TConnectionPoint::QueryInterface(REFIID Iid, void** Out)
{
    if (!ResetOut(Out)) return E_POINTER;
    if (!IsEqualIID(Iid, IID_IUnknown) && !IsEqualIID(Iid, IID_IConnectionPoint)) return E_NOINTERFACE;
    *Out = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) TConnectionPoint::AddRef() { return FContainer.FController.AddRef(); }
STDMETHODIMP_(ULONG) TConnectionPoint::Release() { return FContainer.FController.Release(); }

STDMETHODIMP TConnectionPoint::GetConnectionInterface(IID* Iid)
{
    if (!OnOwnThread()) return WrongThread();
    if (!Iid) return E_POINTER;
    *Iid = FIid;
    return S_OK;
}

STDMETHODIMP TConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** Out)
{
    if (!OnOwnThread()) return WrongThread(Out);
    if (!ResetOut(Out)) return E_POINTER;
    *Out = &FContainer.FContainer;
    (*Out)->AddRef();
    return S_OK;
}

bool TConnectionPoint::OnOwnThread() const noexcept { return FContainer.FApartment.IsCurrent(); }

DWORD TConnectionPoint::NewCookie()
{
    // Counting up: a cookie that has been handed out comes back only after
    // four thousand million connections, and then only if it is free.
    const auto Held = [this](DWORD Cookie) {
        return std::ranges::find(FConnections, Cookie, &TConnection::Cookie) != FConnections.end();
    };
    do ++FLastCookie;
    while (FLastCookie == 0 || Held(FLastCookie));
    return FLastCookie;
}

void TConnectionPoint::Notify(IUnknown* Sink, bool Connecting) const
{
    if (FOnConnect) {
        FOnConnect(Sink, Connecting);
        return;
    }
    // Nobody else looks at the sink: the point itself refuses one that
    // would not answer its calls.
    TComPtr<IUnknown> Answering;
    if (Connecting && FAILED(Sink->QueryInterface(FIid, Answering.OutVoid())))
        throw EOleSysError(CONNECT_E_CANNOTCONNECT, SystemErrorText(DWORD(CONNECT_E_CANNOTCONNECT)));
}

STDMETHODIMP TConnectionPoint::Advise(IUnknown* Sink, DWORD* Cookie)
{
    if (!OnOwnThread()) return WrongThread(Cookie);
    if (!ResetOut(Cookie) || !Sink) return E_POINTER;
    if (FKind == TConnections::One && !FConnections.empty()) return CONNECT_E_CANNOTCONNECT;
    const HRESULT Connected = ConnectStep([&] {
        FConnections.reserve(FConnections.size() + 1);  // the object hears of no sink the point then drops
        Notify(Sink, true);
        FConnections.push_back({NewCookie(), Referenced(Sink)});
    });
    if (FAILED(Connected)) return Connected;
    *Cookie = FConnections.back().Cookie;
    return S_OK;
}

STDMETHODIMP TConnectionPoint::Unadvise(DWORD Cookie)
{
    if (!OnOwnThread()) return WrongThread();
    const auto Found = std::ranges::find(FConnections, Cookie, &TConnection::Cookie);
    if (Found == FConnections.end()) return CONNECT_E_NOCONNECTION;
    // Held until the object has forgotten it: the sink may be in its own
    // handler, unadvising itself.
    const TComPtr<IUnknown> Leaving = std::move(Found->Sink);
    FConnections.erase(Found);
    return ConnectStep([&] { Notify(nullptr, false); });
}

STDMETHODIMP TConnectionPoint::EnumConnections(IEnumConnections** Out)
{
    if (!OnOwnThread()) return WrongThread(Out);
    if (!ResetOut(Out)) return E_POINTER;
    return ComCall(nullptr, [&] {
        std::vector<CONNECTDATA> Connections;
        for (const TConnection& Connection : FConnections)
            Connections.push_back({Connection.Sink.Get(), Connection.Cookie});
        *Out = TEnumerator<IEnumConnections, CONNECTDATA>::Make(FContainer.FServer, IID_IEnumConnections, Connections);
    });
}

TConnectionPoints::TConnectionPoints(TComServer& AServer, IUnknown& AController, IConnectionPointContainer& AContainer,
                                     const TApartment& AApartment)
    : FServer(AServer), FController(AController), FContainer(AContainer), FApartment(AApartment)
{
}

void TConnectionPoints::CreateConnectionPoint(const IID& Iid, TConnections Kind, TConnectEvent OnConnect)
{
    FPoints.push_back(std::make_unique<TConnectionPoint>(*this, Iid, Kind, std::move(OnConnect)));
}

HRESULT TConnectionPoints::EnumConnectionPoints(IEnumConnectionPoints** Out)
{
    if (!ResetOut(Out)) return E_POINTER;
    return ComCall(nullptr, [&] {
        std::vector<IConnectionPoint*> Points;
        for (const auto& Point : FPoints) Points.push_back(Point.get());
        *Out = TEnumerator<IEnumConnectionPoints, IConnectionPoint*>::Make(FServer, IID_IEnumConnectionPoints, Points);
    });
}

HRESULT TConnectionPoints::FindConnectionPoint(REFIID Iid, IConnectionPoint** Out)
{
    if (!ResetOut(Out)) return E_POINTER;
    for (const auto& Point : FPoints) {
        if (IsEqualIID(Point->Iid(), Iid)) {
            *Out = Point.get();
            (*Out)->AddRef();
            return S_OK;
        }
    }
    return CONNECT_E_NOCONNECTION;
}

}  // namespace Vant
