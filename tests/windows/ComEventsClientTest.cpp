// A C++ client that hears the automation object and the control: a sink on
// each of their two event points (the dispatch events and the vtable
// events), as a program connects them through the registered library,
// against the simulated printer; and the control's third point, of
// property changes, which holds many sinks. The printer answers as the test's group needs: in
// order (ComEvents), not at all after the identification (ComEventsSilent),
// or with a round that asks for attention (ComEventsAttention).

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <olectl.h>

#include "BothObjectsClient.h"
#include "EventSink.h"

namespace Vant {
namespace {

// The two event points, as a client finds them.
const IID* const Points[] = {&DIID_IVantrelFPrtEvents, &IID__IVantrelFPrtEventsDirect};

// Each test runs on both objects, which raise the events alike.
class ComEvents : public TBothObjectsClient {
protected:
    // The sink on both points; their cookies.
    void ConnectBoth(TEventSink* Sink)
    {
        for (const IID* Iid : Points) {
            DWORD Cookie = 0;
            ASSERT_EQ(Point(*Iid)->Advise(static_cast<IDispatch*>(Sink), &Cookie), S_OK);
            EXPECT_EQ(Cookie, 1u);
        }
    }
    void OpenOnTestPort()
    {
        if (!SetTestPort()) GTEST_SKIP() << NoTestLine;
        ASSERT_EQ(Fprt->Open(), S_OK);
    }
    // The state a handler reads, as a letter of the connection's states.
    std::wstring StateNow()
    {
        TxVantConnState State = TxVantConnState(-1);
        if (Fprt->get_ConnState(&State) != S_OK) return L"?";
        return std::wstring(1, L"NIWRSPD?"[State >= 0 && State <= 6 ? State : 7]);
    }
};

// The simulated printer's traffic log, by the path the test run gives; one
// line a run of bytes in one direction, '>' from the host.
std::vector<std::string> PrinterLog()
{
    std::vector<std::string> Lines;
    const char* Path = std::getenv("VANT_SIM_LOG");
    if (!Path) return Lines;
    std::ifstream File(Path);
    for (std::string Line; std::getline(File, Line);) Lines.push_back(Line);
    return Lines;
}

// The bytes the host sent, in order. The log starts a new line wherever the
// line fell quiet for a tick: what was sent is told by its bytes, not by the
// log's lines.
std::vector<uint8_t> HostBytes(const std::vector<std::string>& Log)
{
    std::vector<uint8_t> Bytes;
    for (const std::string& Line : Log) {
        if (Line.empty() || Line[0] != '>') continue;
        std::istringstream Hex(Line.substr(1));
        for (unsigned Byte = 0; Hex >> std::hex >> Byte;) Bytes.push_back(static_cast<uint8_t>(Byte));
    }
    return Bytes;
}

TEST_P(ComEvents, BothSinksHearEveryConnectionStateInOrder)
{
    const TComPtr<TEventSink> Sink = TEventSink::Make();
    ConnectBoth(Sink.Get());
    std::wstring States;
    Sink->Handler = [&](const std::wstring& Way, const std::wstring& Event) {
        if (Event == L"OnConnStateUpdate" && Way == L"dispatch") States += StateNow();
    };
    OpenOnTestPort();
    ASSERT_EQ(Fprt->Close(VARIANT_FALSE), S_OK);
    std::vector<std::wstring> Heard;
    for (const std::wstring& Line : Sink->Log)
        if (Line.find(L"OnConnStateUpdate") != std::wstring::npos) Heard.push_back(Line);
    ASSERT_EQ(Heard.size(), 2 * States.size());
    for (size_t At = 0; At < Heard.size(); At += 2) {
        SCOPED_TRACE(At);
        EXPECT_EQ(Heard[At], L"dispatch OnConnStateUpdate");
        EXPECT_EQ(Heard[At + 1], L"direct OnConnStateUpdate");
    }
    // Idle once the port is open; the identification's request written and
    // its answer read in three parts (STX, the record, the check digits),
    // the line idle after each; no connection once it is closed.
    EXPECT_EQ(States, L"IWIRIRIRIN");
}

TEST_P(ComEvents, OpeningAndClosingTellTheNewStatusToBothSinks)
{
    const TComPtr<TEventSink> Sink = TEventSink::Make();
    ConnectBoth(Sink.Get());
    const auto StatusLines = [&] {
        std::vector<std::wstring> Heard;
        for (const std::wstring& Line : Sink->Log)
            if (Line.find(L"OnStatusUpdate") != std::wstring::npos) Heard.push_back(Line);
        return Heard;
    };
    OpenOnTestPort();
    const std::vector<std::wstring> Opened = StatusLines();
    ASSERT_FALSE(Opened.empty());
    ASSERT_EQ(Opened.size() % 2, 0u);
    for (size_t At = 0; At < Opened.size(); At += 2) {
        EXPECT_EQ(Opened[At], L"dispatch OnStatusUpdate");
        EXPECT_EQ(Opened[At + 1], L"direct OnStatusUpdate");
    }
    Sink->Log.clear();
    ASSERT_EQ(Fprt->Close(VARIANT_FALSE), S_OK);
    EXPECT_EQ(StatusLines(), (std::vector<std::wstring>{L"dispatch OnStatusUpdate", L"direct OnStatusUpdate"}));
}

TEST_P(ComEvents, ASecondSinkOrAWrongCookieIsRefusedAndTheFirstSinkStillHears)
{
    const TComPtr<TEventSink> First = TEventSink::Make();
    const TComPtr<TEventSink> Second = TEventSink::Make();
    ConnectBoth(First.Get());
    for (const IID* Iid : Points) {
        const TComPtr<IConnectionPoint> Found = Point(*Iid);
        DWORD Cookie = 7;
        EXPECT_EQ(Found->Advise(static_cast<IDispatch*>(Second.Get()), &Cookie), CONNECT_E_CANNOTCONNECT);
        EXPECT_EQ(Cookie, 0u);
        EXPECT_EQ(Found->Unadvise(2), CONNECT_E_NOCONNECTION);
        EXPECT_EQ(Found->Unadvise(0), CONNECT_E_NOCONNECTION);
        EXPECT_EQ(Found->Advise(nullptr, &Cookie), E_POINTER);
    }
    EXPECT_EQ(Second->HeldByOthers(), 0u) << "a refused sink is not kept";
    OpenOnTestPort();
    EXPECT_FALSE(First->Log.empty());
    EXPECT_TRUE(Second->Log.empty());

    for (const IID* Iid : Points) {
        EXPECT_EQ(Point(*Iid)->Unadvise(1), S_OK);
        EXPECT_EQ(Point(*Iid)->Unadvise(1), CONNECT_E_NOCONNECTION);
    }
    EXPECT_EQ(First->HeldByOthers(), 0u);
    const size_t Heard = First->Log.size();
    ASSERT_EQ(Fprt->Close(VARIANT_FALSE), S_OK);
    EXPECT_EQ(First->Log.size(), Heard) << "an unadvised sink hears nothing";
}

TEST_P(ComEvents, ASinkWithoutThePointsInterfaceIsRefusedAndNothingIsStored)
{
    struct TCase {
        const IID* Point;
        TEventSink::TOptions Sink;
        HRESULT Result;
    };
    const TCase Cases[] = {
        {&DIID_IVantrelFPrtEvents, {.Dispatch = false}, E_NOINTERFACE},
        {&IID__IVantrelFPrtEventsDirect, {.Direct = false}, E_UNEXPECTED},
    };
    for (const TCase& Case : Cases) {
        const TComPtr<TEventSink> Refused = TEventSink::Make(Case.Sink);
        const TComPtr<IConnectionPoint> Found = Point(*Case.Point);
        DWORD Cookie = 7;
        EXPECT_EQ(Found->Advise(static_cast<IDispatch*>(Refused.Get()), &Cookie), Case.Result);
        EXPECT_EQ(Cookie, 0u);
        EXPECT_EQ(Refused->HeldByOthers(), 0u);
        EXPECT_EQ(Found->Unadvise(1), CONNECT_E_NOCONNECTION);
        // The point is free for a sink that answers.
        const TComPtr<TEventSink> Good = TEventSink::Make();
        EXPECT_EQ(Found->Advise(static_cast<IDispatch*>(Good.Get()), &Cookie), S_OK);
        EXPECT_EQ(Found->Unadvise(Cookie), S_OK);
    }
}

TEST_P(ComEvents, TheContainerListsItsPointsAndEachItsSink)
{
    TComPtr<IConnectionPointContainer> Container;
    ASSERT_EQ(Fprt->QueryInterface(IID_IConnectionPointContainer, Container.OutVoid()), S_OK);
    TComPtr<IConnectionPoint> None;
    EXPECT_EQ(Container->FindConnectionPoint(IID_IDispatch, None.Out()), CONNECT_E_NOCONNECTION);
    EXPECT_FALSE(None);

    // The control's property changes between its two event points.
    std::vector<const IID*> Expected = {&DIID_IVantrelFPrtEvents, &IID__IVantrelFPrtEventsDirect};
    if (IsControl()) Expected.insert(Expected.begin() + 1, &IID_IPropertyNotifySink);
    TComPtr<IEnumConnectionPoints> Enum;
    ASSERT_EQ(Container->EnumConnectionPoints(Enum.Out()), S_OK);
    IConnectionPoint* Found[4] = {};
    ULONG Fetched = 0;
    EXPECT_EQ(Enum->Next(4, Found, &Fetched), S_FALSE);
    ASSERT_EQ(Fetched, Expected.size());
    for (ULONG I = 0; I < Fetched; ++I) {
        const TComPtr<IConnectionPoint> Held(Found[I]);
        IID Iid{};
        ASSERT_EQ(Held->GetConnectionInterface(&Iid), S_OK);
        EXPECT_TRUE(IsEqualIID(Iid, *Expected[I])) << I;
        TComPtr<IConnectionPointContainer> Back;
        ASSERT_EQ(Held->GetConnectionPointContainer(Back.Out()), S_OK);
        EXPECT_EQ(Back.Get(), Container.Get());
    }

    const TComPtr<TEventSink> Sink = TEventSink::Make();
    ConnectBoth(Sink.Get());
    TComPtr<IEnumConnections> Connections;
    ASSERT_EQ(Point(IID__IVantrelFPrtEventsDirect)->EnumConnections(Connections.Out()), S_OK);
    CONNECTDATA Data[2] = {};
    ASSERT_EQ(Connections->Next(2, Data, &Fetched), S_FALSE);
    ASSERT_EQ(Fetched, 1u);
    EXPECT_EQ(Data[0].dwCookie, 1u);
    EXPECT_EQ(Data[0].pUnk, static_cast<IUnknown*>(static_cast<IDispatch*>(Sink.Get())));
    Data[0].pUnk->Release();
}

TEST_P(ComEvents, ASinkThatUnadvisesItselfInItsHandlerIsNotCalledAgain)
{
    const TComPtr<TEventSink> Sink = TEventSink::Make();
    ConnectBoth(Sink.Get());
    const TComPtr<IConnectionPoint> Dispatched = Point(DIID_IVantrelFPrtEvents);
    const TComPtr<IConnectionPoint> Direct = Point(IID__IVantrelFPrtEventsDirect);
    Sink->Handler = [&](const std::wstring&, const std::wstring&) {
        EXPECT_EQ(Dispatched->Unadvise(1), S_OK);
        EXPECT_EQ(Direct->Unadvise(1), S_OK);
    };
    OpenOnTestPort();
    // The vtable sink was read again after the dispatch call: it had gone.
    EXPECT_EQ(Sink->Log, std::vector<std::wstring>{L"dispatch OnConnStateUpdate"});
    EXPECT_EQ(Sink->HeldByOthers(), 0u);
    ASSERT_EQ(Fprt->Close(VARIANT_FALSE), S_OK);
}

TEST_P(ComEvents, AHandlerThatReleasesTheObjectLetsTheRunningMemberReturn)
{
    const TComPtr<TEventSink> Sink = TEventSink::Make();
    ConnectBoth(Sink.Get());
    if (!SetTestPort()) GTEST_SKIP() << NoTestLine;
    // The handler holds the last reference and drops it at the first event.
    IVantrelFPrt10* Object = Fprt.Get();
    auto Last = std::make_shared<TComPtr<IVantrelFPrt10>>(std::move(Fprt));
    Dispatch = {};
    Sink->Handler = [Last](const std::wstring&, const std::wstring&) { *Last = {}; };
    EXPECT_EQ(Object->Open(), S_OK);
    EXPECT_FALSE(*Last);
    EXPECT_EQ(Sink->HeldByOthers(), 0u) << "the object, freed once the member returned, let its sinks go";
}

TEST_P(ComEvents, ReleasingAConnectedObjectSendsNothing)
{
    const TComPtr<TEventSink> Sink = TEventSink::Make();
    ConnectBoth(Sink.Get());
    OpenOnTestPort();
    const std::vector<std::string> Before = PrinterLog();
    if (Before.empty()) GTEST_SKIP() << "no traffic log of the printer here";
    const size_t Heard = Sink->Log.size();
    Dispatch = {};
    Fprt = {};
    EXPECT_EQ(PrinterLog(), Before);
    EXPECT_EQ(Sink->Log.size(), Heard) << "no event while the object goes";
    EXPECT_EQ(Sink->HeldByOthers(), 0u);
}

TEST_P(ComEvents, ThePropertyPageListNamesTheControlsPage)
{
    TComPtr<ISpecifyPropertyPages> Pages;
    ASSERT_EQ(Fprt->QueryInterface(IID_ISpecifyPropertyPages, Pages.OutVoid()), S_OK);
    CAUUID List = {7, reinterpret_cast<GUID*>(0x1234)};
    ASSERT_EQ(Pages->GetPages(&List), S_OK);
    ASSERT_EQ(List.cElems, 1u);
    // {C3B9AE25-0DA3-414D-B7E4-DAD254E50819}
    const GUID Page = {0xC3B9AE25, 0x0DA3, 0x414D, {0xB7, 0xE4, 0xDA, 0xD2, 0x54, 0xE5, 0x08, 0x19}};
    EXPECT_TRUE(IsEqualGUID(List.pElems[0], Page));
    CoTaskMemFree(List.pElems);
    EXPECT_EQ(Pages->GetPages(nullptr), E_POINTER);
}

// The printer stalls in the middle of its answer for longer than the
// driver waits: a handler that retries has the driver wait again, with
// nothing sent, and the rest of the answer completes the member.
using ComEventsSilent = ComEvents;

TEST_P(ComEventsSilent, AHandlerThatSetsRetryOperationHasTheDriverWaitAgain)
{
    const TComPtr<TEventSink> Sink = TEventSink::Make();
    ConnectBoth(Sink.Get());
    OpenOnTestPort();
    Sink->Handler = [&](const std::wstring& Way, const std::wstring& Event) {
        if (Event == L"OnNoResponse" && Way == L"dispatch") EXPECT_EQ(Fprt->put_RetryOperation(VARIANT_TRUE), S_OK);
    };
    Sink->Log.clear();
    const size_t SentBefore = HostBytes(PrinterLog()).size();
    BSTR Number = nullptr;
    EXPECT_EQ(Fprt->QuerySerialNumber(&Number), S_OK);
    EXPECT_EQ(Taken(Number), L"0012345");
    std::vector<std::wstring> Heard;
    for (const std::wstring& Line : Sink->Log)
        if (Line.find(L"OnNoResponse") != std::wstring::npos) Heard.push_back(Line);
    EXPECT_EQ(Heard, (std::vector<std::wstring>{L"dispatch OnNoResponse", L"direct OnNoResponse"}));
    ASSERT_EQ(Fprt->Close(VARIANT_FALSE), S_OK);
    const std::vector<std::string> Log = PrinterLog();
    if (Log.empty()) GTEST_SKIP() << "no traffic log of the printer here";
    // One request frame and nothing else: no second request, no byte while the driver waited again.
    const std::vector<uint8_t> Sent = HostBytes(Log);
    ASSERT_GT(Sent.size(), SentBefore);
    const std::vector<uint8_t> Request(Sent.begin() + std::ptrdiff_t(SentBefore), Sent.end());
    EXPECT_EQ(Request.front(), 0x02) << "the request starts with STX";
    EXPECT_EQ(Request.back(), 0x03) << "the request ends with ETX";
    EXPECT_EQ(std::count(Request.begin(), Request.end(), uint8_t(0x02)), 1) << "the request went once";
    EXPECT_EQ(std::count(Request.begin(), Request.end(), uint8_t(0x03)), 1) << "the request went once";
}

// After the identification the printer asks for attention in every answer
// (an ENQ round), then answers as the host's reply says: EOT to try again,
// SOH to give up.
using ComEventsAttention = ComEvents;

TEST_P(ComEventsAttention, APrinterThatAsksForAttentionRaisesOnPrinterError)
{
    // Its handlers fail, which neither the driver nor the member sees.
    const TComPtr<TEventSink> Sink = TEventSink::Make({.Answer = E_FAIL});
    ConnectBoth(Sink.Get());
    OpenOnTestPort();
    Sink->Handler = [&](const std::wstring& Way, const std::wstring& Event) {
        if (Event == L"OnPrinterError" && Way == L"dispatch") EXPECT_EQ(Fprt->put_RetryOperation(VARIANT_TRUE), S_OK);
    };
    Sink->Log.clear();
    BSTR Number = nullptr;
    EXPECT_EQ(Fprt->QuerySerialNumber(&Number), S_OK) << "a retry answered EOT, and the printer answered";
    EXPECT_EQ(Taken(Number), L"0012345");
    std::vector<std::wstring> Heard;
    for (const std::wstring& Line : Sink->Log)
        if (Line.find(L"OnPrinterError") != std::wstring::npos) Heard.push_back(Line);
    EXPECT_EQ(Heard, (std::vector<std::wstring>{L"dispatch OnPrinterError", L"direct OnPrinterError"}));
    const std::vector<std::string> Log = PrinterLog();
    if (!Log.empty()) EXPECT_NE(std::find(Log.begin(), Log.end(), "> 04"), Log.end()) << "the host's reply, EOT";

    // The same for the customer display: OnDisplayError, and the retry answered.
    Sink->Handler = [&](const std::wstring& Way, const std::wstring& Event) {
        if (Event == L"OnDisplayError" && Way == L"dispatch") EXPECT_EQ(Fprt->put_RetryOperation(VARIANT_TRUE), S_OK);
    };
    Sink->Log.clear();
    const TBStr Greeting(u"Hello");
    EXPECT_EQ(Fprt->ShowDisplay(Greeting.Get(), VARIANT_TRUE, VARIANT_TRUE), S_OK);
    Heard.clear();
    for (const std::wstring& Line : Sink->Log)
        if (Line.find(L"Error") != std::wstring::npos) Heard.push_back(Line);
    EXPECT_EQ(Heard, (std::vector<std::wstring>{L"dispatch OnDisplayError", L"direct OnDisplayError"}));

    // A handler that closes the connection: the member fails with the
    // connection-closed error.
    Sink->Handler = [&](const std::wstring& Way, const std::wstring& Event) {
        if (Event == L"OnPrinterError" && Way == L"dispatch") EXPECT_EQ(Fprt->Close(VARIANT_TRUE), S_OK);
    };
    SetErrorInfo(0, nullptr);
    EXPECT_EQ(Fprt->QuerySerialNumber(&Number), E_UNEXPECTED);
    EXPECT_EQ(ErrorInfo().Description, NotOpened);
    VARIANT_BOOL Active = VARIANT_TRUE;
    ASSERT_EQ(Fprt->get_Active(&Active), S_OK);
    EXPECT_EQ(Active, VARIANT_FALSE);
}

// ---- the control's own: many property-change sinks, and quick activation

// A client's property-change sink; it counts the references others hold.
class TChangeSink final : public IPropertyNotifySink {
public:
    ULONG HeldByOthers() const { return FCount - 1; }

    STDMETHODIMP QueryInterface(REFIID Iid, void** Out) override
    {
        *Out = nullptr;
        if (!IsEqualIID(Iid, IID_IUnknown) && !IsEqualIID(Iid, IID_IPropertyNotifySink)) return E_NOINTERFACE;
        *Out = static_cast<IPropertyNotifySink*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++FCount; }
    STDMETHODIMP_(ULONG) Release() override { return --FCount; }  // the test's own, on its stack
    STDMETHODIMP OnChanged(DISPID) override { return S_OK; }
    STDMETHODIMP OnRequestEdit(DISPID) override { return S_OK; }

private:
    ULONG FCount = 1;
};

class ComEventsOfControl : public ComEvents {
protected:
    const CLSID& ClassId() const override { return CLSID_VantrelFPrtX; }

    // The sinks on a point by their cookies, as EnumConnections lists them.
    std::vector<std::pair<DWORD, IUnknown*>> Connections(const IID& Iid)
    {
        std::vector<std::pair<DWORD, IUnknown*>> Listed;
        TComPtr<IEnumConnections> Enum;
        EXPECT_EQ(Point(Iid)->EnumConnections(Enum.Out()), S_OK);
        CONNECTDATA Data{};
        for (ULONG Fetched = 0; Enum && Enum->Next(1, &Data, &Fetched) == S_OK;) {
            Listed.emplace_back(Data.dwCookie, Data.pUnk);
            Data.pUnk->Release();
        }
        return Listed;
    }
};

TEST_F(ComEventsOfControl, EachPropertySinkKeepsItsCookieWhoeverLeaves)
{
    const TComPtr<IConnectionPoint> Changes = Point(IID_IPropertyNotifySink);
    TChangeSink First, Second, Third;
    DWORD FirstCookie = 0, SecondCookie = 0, ThirdCookie = 0;
    ASSERT_EQ(Changes->Advise(&First, &FirstCookie), S_OK);
    ASSERT_EQ(Changes->Advise(&Second, &SecondCookie), S_OK);
    EXPECT_NE(FirstCookie, 0u);
    EXPECT_NE(SecondCookie, FirstCookie);

    // The first leaves: the second is still the one its cookie names.
    ASSERT_EQ(Changes->Unadvise(FirstCookie), S_OK);
    EXPECT_EQ(First.HeldByOthers(), 0u);
    EXPECT_EQ(Connections(IID_IPropertyNotifySink),
              (std::vector<std::pair<DWORD, IUnknown*>>{{SecondCookie, static_cast<IUnknown*>(&Second)}}));
    ASSERT_EQ(Changes->Advise(&Third, &ThirdCookie), S_OK);
    EXPECT_NE(ThirdCookie, SecondCookie) << "a newcomer never takes a cookie in use";
    EXPECT_EQ(Changes->Unadvise(FirstCookie), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(Changes->Unadvise(SecondCookie), S_OK);
    EXPECT_EQ(Second.HeldByOthers(), 0u);
    EXPECT_EQ(Third.HeldByOthers(), 1u) << "the second's cookie let the third stay";
    EXPECT_EQ(Changes->Unadvise(ThirdCookie), S_OK);
    EXPECT_TRUE(Connections(IID_IPropertyNotifySink).empty());

    // A sink that is no property-change sink is refused and not kept.
    const TComPtr<TEventSink> Events = TEventSink::Make();
    DWORD Cookie = 7;
    EXPECT_EQ(Changes->Advise(static_cast<IDispatch*>(Events.Get()), &Cookie), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(Cookie, 0u);
    EXPECT_EQ(Events->HeldByOthers(), 0u);
}

TEST_F(ComEventsOfControl, QuickActivationConnectsTheContainersSinks)
{
    TComPtr<IQuickActivate> Quick;
    ASSERT_EQ(Fprt->QueryInterface(IID_IQuickActivate, Quick.OutVoid()), S_OK);
    const TComPtr<TEventSink> Events = TEventSink::Make();
    TChangeSink Changes;
    QACONTAINER Container{};
    Container.cbSize = sizeof Container;
    Container.pPropertyNotifySink = &Changes;
    Container.pUnkEventSink = static_cast<IDispatch*>(Events.Get());
    QACONTROL Control{};
    Control.cbSize = sizeof Control;
    ASSERT_EQ(Quick->QuickActivate(&Container, &Control), S_OK);
    EXPECT_EQ(Control.dwMiscStatus, 0x20191u);
    ASSERT_NE(Control.dwEventCookie, 0u);
    ASSERT_NE(Control.dwPropNotifyCookie, 0u);
    EXPECT_EQ(Connections(DIID_IVantrelFPrtEvents).size(), 1u);
    EXPECT_EQ(
        Connections(IID_IPropertyNotifySink),
        (std::vector<std::pair<DWORD, IUnknown*>>{{Control.dwPropNotifyCookie, static_cast<IUnknown*>(&Changes)}}));

    OpenOnTestPort();
    EXPECT_NE(std::find(Events->Log.begin(), Events->Log.end(), L"dispatch OnConnStateUpdate"), Events->Log.end());
    ASSERT_EQ(Fprt->Close(VARIANT_FALSE), S_OK);
    EXPECT_EQ(Point(DIID_IVantrelFPrtEvents)->Unadvise(Control.dwEventCookie), S_OK);
    EXPECT_EQ(Point(IID_IPropertyNotifySink)->Unadvise(Control.dwPropNotifyCookie), S_OK);
    EXPECT_EQ(Events->HeldByOthers(), 0u);
    EXPECT_EQ(Changes.HeldByOthers(), 0u);
}

TEST_F(ComEventsOfControl, QuickActivationGoesOnWithoutASinkThePointRefuses)
{
    TComPtr<IQuickActivate> Quick;
    ASSERT_EQ(Fprt->QueryInterface(IID_IQuickActivate, Quick.OutVoid()), S_OK);
    const TComPtr<TEventSink> NotEvents = TEventSink::Make({.Dispatch = false});
    QACONTAINER Container{};
    Container.cbSize = sizeof Container;
    Container.pUnkEventSink = static_cast<IDispatch*>(NotEvents.Get());
    QACONTROL Control{};
    Control.cbSize = sizeof Control;
    Control.dwEventCookie = Control.dwPropNotifyCookie = 7;
    ASSERT_EQ(Quick->QuickActivate(&Container, &Control), S_OK);
    EXPECT_EQ(Control.dwEventCookie, 0u);
    EXPECT_EQ(Control.dwPropNotifyCookie, 0u);
    EXPECT_EQ(NotEvents->HeldByOthers(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Objects, ComEvents, ::testing::ValuesIn(BothObjects), ComEvents::ObjectName);
INSTANTIATE_TEST_SUITE_P(Objects, ComEventsSilent, ::testing::ValuesIn(BothObjects), ComEvents::ObjectName);
INSTANTIATE_TEST_SUITE_P(Objects, ComEventsAttention, ::testing::ValuesIn(BothObjects), ComEvents::ObjectName);

}  // namespace
}  // namespace Vant
