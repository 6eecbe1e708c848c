// Both objects called from a thread they do not live on: every member of
// every interface answers RPC_E_WRONG_THREAD and changes nothing, while
// AddRef, Release and QueryInterface stay callable there; the same calls
// through a marshaled pointer reach the object on its own thread.

#include <objsafe.h>

#include <cstring>
#include <string>
#include <vector>

#include "BothObjectsClient.h"

namespace Vant {
namespace {

// What the second thread is handed: the object, its point of the vtable
// events with a sink for it, and a stream to save to or load from, all
// obtained on the object's thread.
struct TRaw {
    IUnknown* Object;
    IConnectionPoint* Point;
    IUnknown* Sink;
    IStream* Stream;
};

struct TMemberCase {
    const char* Name;
    bool ControlOnly;
    std::function<HRESULT(const TRaw&)> Call;
};

// A member of the object's interface I (of IID Iid where the headers give I
// none), reached by a QueryInterface on the calling thread; Call may use the
// rest of what the thread is handed.
template <typename I>
TMemberCase Member(const char* Name, bool ControlOnly, std::function<HRESULT(I*, const TRaw&)> Call,
                   const IID& Iid = __uuidof(I))
{
    return {Name, ControlOnly, [Call, Iid](const TRaw& Raw) {
                TComPtr<I> Interface;
                const HRESULT Found = Raw.Object->QueryInterface(Iid, Interface.OutVoid());
                return FAILED(Found) ? Found : Call(Interface.Get(), Raw);
            }};
}
template <typename I>
TMemberCase Member(const char* Name, bool ControlOnly, std::function<HRESULT(I*)> Call, const IID& Iid = __uuidof(I))
{
    return Member<I>(
        Name, ControlOnly, [Call](I* Interface, const TRaw&) { return Call(Interface); }, Iid);
}
// A member of the object's point of the vtable events.
TMemberCase OfPoint(const char* Name, std::function<HRESULT(const TRaw&)> Call) { return {Name, false, Call}; }

// One or more members of every interface the objects answer.
const TMemberCase MemberCases[] = {
    Member<IVantrelFPrt10>("IVantrelFPrt10 put", false, [](auto* I) { return I->put_PortNum(7); }),
    Member<IVantrelFPrt10>("IVantrelFPrt10 get", false,
                           [](auto* I) {
                               LONG Port = 0;
                               return I->get_PortNum(&Port);
                           }),
    Member<IVantrelFPrt>("IVantrelFPrt method", false, [](auto* I) { return I->QueryLastDocInfo(); }),
    Member<IDispatch>("IDispatch GetTypeInfoCount", false,
                      [](auto* I) {
                          UINT Count = 0;
                          return I->GetTypeInfoCount(&Count);
                      }),
    Member<IDispatch>("IDispatch GetTypeInfo", false,
                      [](auto* I) {
                          TComPtr<ITypeInfo> Info;
                          return I->GetTypeInfo(0, 0, Info.Out());
                      }),
    Member<IDispatch>("IDispatch GetIDsOfNames", false,
                      [](auto* I) {
                          LPOLESTR Names[] = {const_cast<LPOLESTR>(L"PortNum")};
                          DISPID Id = 0;
                          return I->GetIDsOfNames(IID_NULL, Names, 1, 0, &Id);
                      }),
    Member<IDispatch>("IDispatch Invoke", false,
                      [](auto* I) {
                          DISPPARAMS None = {};
                          VARIANT Result;
                          VariantInit(&Result);
                          return I->Invoke(213, IID_NULL, 0, DISPATCH_PROPERTYGET, &None, &Result, nullptr, nullptr);
                      }),
    Member<ISupportErrorInfo>("ISupportErrorInfo", false,
                              [](auto* I) { return I->InterfaceSupportsErrorInfo(IID_IVantrelFPrt10); }),
    Member<IProvideClassInfo>("IProvideClassInfo", false,
                              [](auto* I) {
                                  TComPtr<ITypeInfo> Info;
                                  return I->GetClassInfo(Info.Out());
                              }),
    Member<IConnectionPointContainer>("IConnectionPointContainer Find", false,
                                      [](auto* I) {
                                          TComPtr<IConnectionPoint> Found;
                                          return I->FindConnectionPoint(DIID_IVantrelFPrtEvents, Found.Out());
                                      }),
    Member<IConnectionPointContainer>("IConnectionPointContainer Enum", false,
                                      [](auto* I) {
                                          TComPtr<IEnumConnectionPoints> Found;
                                          return I->EnumConnectionPoints(Found.Out());
                                      }),
    OfPoint("IConnectionPoint Advise",
            [](const TRaw& R) {
                DWORD Cookie = 0;
                return R.Point->Advise(R.Sink, &Cookie);
            }),
    OfPoint("IConnectionPoint Unadvise", [](const TRaw& R) { return R.Point->Unadvise(1); }),
    OfPoint("IConnectionPoint EnumConnections",
            [](const TRaw& R) {
                TComPtr<IEnumConnections> Found;
                return R.Point->EnumConnections(Found.Out());
            }),
    OfPoint("IConnectionPoint GetConnectionInterface",
            [](const TRaw& R) {
                IID Iid = {};
                return R.Point->GetConnectionInterface(&Iid);
            }),
    OfPoint("IConnectionPoint GetConnectionPointContainer",
            [](const TRaw& R) {
                TComPtr<IConnectionPointContainer> Found;
                return R.Point->GetConnectionPointContainer(Found.Out());
            }),
    Member<ISpecifyPropertyPages>("ISpecifyPropertyPages", false,
                                  [](auto* I) {
                                      CAUUID Pages = {};
                                      return I->GetPages(&Pages);
                                  }),
    Member<IVantrelFPrtX10>("IVantrelFPrtX10 put", true, [](auto* I) { return I->put_BorderSize(5); }),
    Member<IVantrelFPrt3>("IVantrelFPrt3 of the plain table", true,
                          [](auto* I) {
                              LONG Number = 0;
                              return I->get_LastRepNumber(&Number);
                          }),
    Member<IOleObject>("IOleObject", true, [](auto* I) { return I->SetClientSite(nullptr); }),
    Member<IOleControl>("IOleControl", true, [](auto* I) { return I->FreezeEvents(TRUE); }),
    Member<IOleInPlaceObject>("IOleInPlaceObject", true, [](auto* I) { return I->InPlaceDeactivate(); }),
    Member<IOleInPlaceActiveObject>("IOleInPlaceActiveObject", true, [](auto* I) { return I->EnableModeless(TRUE); }),
    Member<IViewObject2>("IViewObject2", true,
                         [](auto* I) {
                             SIZEL Size = {};
                             return I->GetExtent(DVASPECT_CONTENT, -1, nullptr, &Size);
                         }),
    Member<IPersistStreamInit>("IPersistStreamInit Save", true,
                               [](auto* I, const TRaw& R) { return I->Save(R.Stream, TRUE); }),
    Member<IPersistStreamInit>("IPersistStreamInit Load", true,
                               [](auto* I, const TRaw& R) { return I->Load(R.Stream); }),
    Member<IPersistPropertyBag>("IPersistPropertyBag", true, [](auto* I) { return I->InitNew(); }),
    Member<IPersistStorage>("IPersistStorage", true, [](auto* I) { return I->HandsOffStorage(); }),
    Member<IDataObject>("IDataObject", true,
                        [](auto* I) {
                            FORMATETC Format = {CF_ENHMETAFILE, nullptr, DVASPECT_CONTENT, -1, TYMED_ENHMF};
                            return I->QueryGetData(&Format);
                        }),
    Member<IPerPropertyBrowsing>("IPerPropertyBrowsing", true,
                                 [](auto* I) {
                                     CLSID Page = {};
                                     return I->MapPropertyToPage(1001, &Page);
                                 }),
    Member<IQuickActivate>("IQuickActivate", true,
                           [](auto* I) {
                               SIZEL Size = {};
                               return I->GetContentExtent(&Size);
                           }),
    Member<ISimpleFrameSite>("ISimpleFrameSite", true,
                             [](auto* I) {
                                 LRESULT Result = 0;
                                 DWORD Cookie = 0;
                                 return I->PreMessageFilter(nullptr, WM_NULL, 0, 0, &Result, &Cookie);
                             }),
    Member<IObjectSafety>(
        "IObjectSafety", true,
        [](auto* I) {
            DWORD Supported = 0, Enabled = 0;
            return I->GetInterfaceSafetyOptions(IID_IDispatch, &Supported, &Enabled);
        },
        IID_IObjectSafety),
};

using ComApartment = TBothObjectsClient;

TEST_P(ComApartment, EveryMemberCalledFromAnotherThreadIsRefusedAndChangesNothing)
{
    const TComPtr<IConnectionPoint> Events = Point(IID__IVantrelFPrtEventsDirect);
    ASSERT_TRUE(Events);
    const TComPtr<TEventSink> Sink = TEventSink::Make({.Dispatch = false});
    TComPtr<IStream> Stream;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, Stream.Out()), S_OK);
    const TRaw Raw{Fprt.Get(), Events.Get(), static_cast<IDispatch*>(Sink.Get()), Stream.Get()};

    std::vector<std::pair<std::string, HRESULT>> Answers;
    ULONG Counted = 0;
    // The caller's old values in two results: a refused call sets them as
    // any failed call does, leaving nothing for the caller to free.
    BSTR Message = reinterpret_cast<BSTR>(uintptr_t(1));
    VARIANT Result;
    V_VT(&Result) = VT_BSTR;
    V_BSTR(&Result) = Message;
    OnAnotherThread([&] {
        // Proxies and the system count and find interfaces from any thread.
        Raw.Object->AddRef();
        Counted = Raw.Object->Release();
        for (const TMemberCase& Case : MemberCases)
            if (!Case.ControlOnly || IsControl()) Answers.emplace_back(Case.Name, Case.Call(Raw));
        Answers.emplace_back("a text result", Fprt->get_ErrMessage(&Message));
        DISPPARAMS None = {};
        Answers.emplace_back("a late-bound result", Dispatch->Invoke(213, IID_NULL, 0, DISPATCH_PROPERTYGET, &None,
                                                                     &Result, nullptr, nullptr));
    });
    EXPECT_GT(Counted, 0u);
    for (const auto& [Name, Answer] : Answers) EXPECT_EQ(Answer, RPC_E_WRONG_THREAD) << Name;
    EXPECT_EQ(Message, nullptr);
    EXPECT_EQ(V_VT(&Result), VT_EMPTY);

    // Untouched: the port not set, the single point of the vtable events
    // still free, the stream empty, the control's frame as it was.
    LONG Port = 0;
    EXPECT_EQ(Fprt->get_PortNum(&Port), S_OK);
    EXPECT_EQ(Port, 1);
    DWORD Cookie = 0;
    EXPECT_EQ(Events->Advise(static_cast<IDispatch*>(Sink.Get()), &Cookie), S_OK);
    EXPECT_EQ(Cookie, 1u) << "the first connection the point ever made";
    EXPECT_EQ(Events->Unadvise(Cookie), S_OK);
    STATSTG Stat = {};
    ASSERT_EQ(Stream->Stat(&Stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(Stat.cbSize.QuadPart, 0u);
    if (IsControl()) {
        TComPtr<IVantrelFPrtX10> Control;
        ASSERT_EQ(Fprt->QueryInterface(IID_IVantrelFPrtX10, Control.OutVoid()), S_OK);
        LONG Border = 0;
        EXPECT_EQ(Control->get_BorderSize(&Border), S_OK);
        EXPECT_EQ(Border, 1);
    }
}

// A member with out values, called from another thread over out values
// the caller left there: Cleared says whether the refused call set them as
// any failed call does (NULL, zero), so a caller that frees or reads them
// after a failure meets nothing of its own.
struct TOutCase {
    const char* Name;
    bool ControlOnly;
    std::function<bool(const TRaw&)> Cleared;
};

template <typename T>
bool IsZero(const T& Value)
{
    const T Zero{};
    return std::memcmp(&Value, &Zero, sizeof Value) == 0;
}

// Filled with a pattern no answer has: as a pointer, one no object hands out.
template <typename T>
T Filled()
{
    T Value;
    std::memset(&Value, 0x5A, sizeof Value);
    return Value;
}

template <typename I>
TOutCase OutOf(const char* Name, std::function<bool(I*)> Cleared, const IID& Iid = __uuidof(I))
{
    return {Name, true, [Cleared, Iid](const TRaw& Raw) {
                TComPtr<I> Interface;
                return SUCCEEDED(Raw.Object->QueryInterface(Iid, Interface.OutVoid())) && Cleared(Interface.Get());
            }};
}

// A member of I with one out value of type T, which Call hands it.
template <typename I, typename T>
TOutCase OneOut(const char* Name, std::function<void(I*, T*)> Call)
{
    return OutOf<I>(Name, [Call](I* Interface) {
        T Out = Filled<T>();
        Call(Interface, &Out);
        return IsZero(Out);
    });
}

const FORMATETC Picture = {CF_ENHMETAFILE, nullptr, DVASPECT_CONTENT, -1, TYMED_ENHMF};

const TOutCase OutCases[] = {
    {"IConnectionPoint GetConnectionInterface", false,
     [](const TRaw& R) {
         IID Iid = Filled<IID>();
         R.Point->GetConnectionInterface(&Iid);
         return IsZero(Iid);
     }},
    OneOut<IOleObject, IEnumOLEVERB*>("IOleObject EnumVerbs", [](auto* I, auto* Out) { I->EnumVerbs(Out); }),
    OneOut<IOleObject, LPOLESTR>("IOleObject GetUserType",
                                 [](auto* I, auto* Out) { I->GetUserType(USERCLASSTYPE_FULL, Out); }),
    OneOut<IOleObject, CLSID>("IOleObject GetUserClassID", [](auto* I, auto* Out) { I->GetUserClassID(Out); }),
    OneOut<IOleObject, DWORD>("IOleObject GetMiscStatus",
                              [](auto* I, auto* Out) { I->GetMiscStatus(DVASPECT_CONTENT, Out); }),
    OutOf<IViewObject2>("IViewObject2 GetAdvise",
                        [](auto* I) {
                            DWORD Aspects = Filled<DWORD>(), Flags = Filled<DWORD>();
                            IAdviseSink* Sink = Filled<IAdviseSink*>();
                            I->GetAdvise(&Aspects, &Flags, &Sink);
                            return Aspects == 0 && Flags == 0 && Sink == nullptr;
                        }),
    OneOut<IViewObject2, SIZEL>("IViewObject2 GetExtent",
                                [](auto* I, auto* Out) { I->GetExtent(DVASPECT_CONTENT, -1, nullptr, Out); }),
    OneOut<IQuickActivate, SIZEL>("IQuickActivate GetContentExtent",
                                  [](auto* I, auto* Out) { I->GetContentExtent(Out); }),
    OneOut<IPersistStreamInit, CLSID>("IPersist GetClassID", [](auto* I, auto* Out) { I->GetClassID(Out); }),
    OneOut<IPerPropertyBrowsing, CLSID>("IPerPropertyBrowsing MapPropertyToPage",
                                        [](auto* I, auto* Out) { I->MapPropertyToPage(1001, Out); }),
    OneOut<IDataObject, FORMATETC>("IDataObject GetCanonicalFormatEtc",
                                   [](auto* I, auto* Out) {
                                       FORMATETC In = Picture;
                                       I->GetCanonicalFormatEtc(&In, Out);
                                   }),
    OutOf<ISimpleFrameSite>("ISimpleFrameSite PreMessageFilter",
                            [](auto* I) {
                                LRESULT Result = Filled<LRESULT>();
                                DWORD Cookie = Filled<DWORD>();
                                I->PreMessageFilter(nullptr, WM_NULL, 0, 0, &Result, &Cookie);
                                return Result == 0 && Cookie == 0;
                            }),
};

TEST_P(ComApartment, ARefusedCallSetsEveryOutValueAsAFailedCallDoes)
{
    const TComPtr<IConnectionPoint> Events = Point(IID__IVantrelFPrtEventsDirect);
    ASSERT_TRUE(Events);
    const TRaw Raw{Fprt.Get(), Events.Get(), nullptr, nullptr};
    std::vector<std::pair<std::string, bool>> Cleared;
    OnAnotherThread([&] {
        for (const TOutCase& Case : OutCases)
            if (!Case.ControlOnly || IsControl()) Cleared.emplace_back(Case.Name, Case.Cleared(Raw));
    });
    ASSERT_FALSE(Cleared.empty());
    for (const auto& [Name, Done] : Cleared) EXPECT_TRUE(Done) << Name;
}

// A pointer marshaled to the other thread is a proxy: its calls come to the
// object's thread, which serves them while it waits. The system's own
// proxies of the connection points carry them.
TEST_P(ComApartment, AMarshaledPointerStillReachesTheObject)
{
    TComPtr<IConnectionPointContainer> Container;
    ASSERT_EQ(Fprt->QueryInterface(IID_IConnectionPointContainer, Container.OutVoid()), S_OK);
    IStream* Marshaled = nullptr;
    ASSERT_EQ(CoMarshalInterThreadInterfaceInStream(IID_IConnectionPointContainer, Container.Get(), &Marshaled), S_OK);
    HRESULT Unmarshaled = E_FAIL, Found = E_FAIL, Asked = E_FAIL;
    IID Iid = GUID_NULL;
    const HANDLE Done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(Done, nullptr);
    std::thread Other([&] {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        {
            TComPtr<IConnectionPointContainer> Proxy;
            Unmarshaled = CoGetInterfaceAndReleaseStream(Marshaled, IID_IConnectionPointContainer, Proxy.OutVoid());
            TComPtr<IConnectionPoint> Point;
            if (SUCCEEDED(Unmarshaled)) Found = Proxy->FindConnectionPoint(IID__IVantrelFPrtEventsDirect, Point.Out());
            if (SUCCEEDED(Found)) Asked = Point->GetConnectionInterface(&Iid);
        }
        CoUninitialize();
        SetEvent(Done);
    });
    // The object's thread serves the proxy's calls until the other thread is done.
    while (MsgWaitForMultipleObjects(1, &Done, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
        MSG Message;
        while (PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&Message);
    }
    Other.join();
    CloseHandle(Done);
    ASSERT_EQ(Unmarshaled, S_OK);
    EXPECT_EQ(Found, S_OK);
    EXPECT_EQ(Asked, S_OK);
    EXPECT_TRUE(IsEqualIID(Iid, IID__IVantrelFPrtEventsDirect));
}

INSTANTIATE_TEST_SUITE_P(Objects, ComApartment, ::testing::ValuesIn(BothObjects), TBothObjectsClient::ObjectName);

}  // namespace
}  // namespace Vant
