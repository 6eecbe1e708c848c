// Both objects called from a thread they do not live on: every member of
// every interface answers RPC_E_WRONG_THREAD and changes nothing, while
// AddRef, Release and QueryInterface stay callable there; the same calls
// through a marshaled pointer reach the object on its own thread.

#include <objsafe.h>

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

// The member of the interface I of Raw's object that Call names, reached by
// a QueryInterface on the calling thread.
template <typename I>
HRESULT On(const TRaw& Raw, const IID& Iid, const std::function<HRESULT(I*)>& Call)
{
    TComPtr<I> Interface;
    if (const HRESULT Found = Raw.Object->QueryInterface(Iid, Interface.OutVoid()); FAILED(Found)) return Found;
    return Call(Interface.Get());
}

struct TMemberCase {
    const char* Name;
    bool ControlOnly;
    std::function<HRESULT(const TRaw&)> Call;
};

// One or more members of every interface the objects answer.
const TMemberCase MemberCases[] = {
    {"IVantrelFPrt10 put", false,
     [](const TRaw& R) {
         return On<IVantrelFPrt10>(R, IID_IVantrelFPrt10, [](auto* I) { return I->put_PortNum(7); });
     }},
    {"IVantrelFPrt10 get", false,
     [](const TRaw& R) {
         LONG Port = 0;
         return On<IVantrelFPrt10>(R, IID_IVantrelFPrt10, [&](auto* I) { return I->get_PortNum(&Port); });
     }},
    {"IVantrelFPrt method", false,
     [](const TRaw& R) {
         return On<IVantrelFPrt>(R, IID_IVantrelFPrt, [](auto* I) { return I->QueryLastDocInfo(); });
     }},
    {"IDispatch GetTypeInfoCount", false,
     [](const TRaw& R) {
         UINT Count = 0;
         return On<IDispatch>(R, IID_IDispatch, [&](auto* I) { return I->GetTypeInfoCount(&Count); });
     }},
    {"IDispatch GetTypeInfo", false,
     [](const TRaw& R) {
         TComPtr<ITypeInfo> Info;
         return On<IDispatch>(R, IID_IDispatch, [&](auto* I) { return I->GetTypeInfo(0, 0, Info.Out()); });
     }},
    {"IDispatch GetIDsOfNames", false,
     [](const TRaw& R) {
         LPOLESTR Names[] = {const_cast<LPOLESTR>(L"PortNum")};
         DISPID Id = 0;
         return On<IDispatch>(R, IID_IDispatch, [&](auto* I) { return I->GetIDsOfNames(IID_NULL, Names, 1, 0, &Id); });
     }},
    {"IDispatch Invoke", false,
     [](const TRaw& R) {
         DISPPARAMS None = {};
         VARIANT Result;
         VariantInit(&Result);
         return On<IDispatch>(R, IID_IDispatch, [&](auto* I) {
             return I->Invoke(213, IID_NULL, 0, DISPATCH_PROPERTYGET, &None, &Result, nullptr, nullptr);
         });
     }},
    {"ISupportErrorInfo", false,
     [](const TRaw& R) {
         return On<ISupportErrorInfo>(R, IID_ISupportErrorInfo,
                                      [](auto* I) { return I->InterfaceSupportsErrorInfo(IID_IVantrelFPrt10); });
     }},
    {"IProvideClassInfo", false,
     [](const TRaw& R) {
         TComPtr<ITypeInfo> Info;
         return On<IProvideClassInfo>(R, IID_IProvideClassInfo, [&](auto* I) { return I->GetClassInfo(Info.Out()); });
     }},
    {"IConnectionPointContainer Find", false,
     [](const TRaw& R) {
         TComPtr<IConnectionPoint> Found;
         return On<IConnectionPointContainer>(R, IID_IConnectionPointContainer, [&](auto* I) {
             return I->FindConnectionPoint(DIID_IVantrelFPrtEvents, Found.Out());
         });
     }},
    {"IConnectionPointContainer Enum", false,
     [](const TRaw& R) {
         TComPtr<IEnumConnectionPoints> Found;
         return On<IConnectionPointContainer>(R, IID_IConnectionPointContainer,
                                              [&](auto* I) { return I->EnumConnectionPoints(Found.Out()); });
     }},
    {"IConnectionPoint Advise", false,
     [](const TRaw& R) {
         DWORD Cookie = 0;
         return R.Point->Advise(R.Sink, &Cookie);
     }},
    {"IConnectionPoint Unadvise", false, [](const TRaw& R) { return R.Point->Unadvise(1); }},
    {"IConnectionPoint EnumConnections", false,
     [](const TRaw& R) {
         TComPtr<IEnumConnections> Found;
         return R.Point->EnumConnections(Found.Out());
     }},
    {"IConnectionPoint GetConnectionInterface", false,
     [](const TRaw& R) {
         IID Iid = {};
         return R.Point->GetConnectionInterface(&Iid);
     }},
    {"IConnectionPoint GetConnectionPointContainer", false,
     [](const TRaw& R) {
         TComPtr<IConnectionPointContainer> Found;
         return R.Point->GetConnectionPointContainer(Found.Out());
     }},
    {"ISpecifyPropertyPages", false,
     [](const TRaw& R) {
         CAUUID Pages = {};
         return On<ISpecifyPropertyPages>(R, IID_ISpecifyPropertyPages, [&](auto* I) { return I->GetPages(&Pages); });
     }},
    {"IVantrelFPrtX10 put", true,
     [](const TRaw& R) {
         return On<IVantrelFPrtX10>(R, IID_IVantrelFPrtX10, [](auto* I) { return I->put_BorderSize(5); });
     }},
    {"IVantrelFPrt3 of the plain table", true,
     [](const TRaw& R) {
         LONG Number = 0;
         return On<IVantrelFPrt3>(R, IID_IVantrelFPrt3, [&](auto* I) { return I->get_LastRepNumber(&Number); });
     }},
    {"IOleObject", true,
     [](const TRaw& R) {
         return On<IOleObject>(R, IID_IOleObject, [](auto* I) { return I->SetClientSite(nullptr); });
     }},
    {"IOleControl", true,
     [](const TRaw& R) { return On<IOleControl>(R, IID_IOleControl, [](auto* I) { return I->FreezeEvents(TRUE); }); }},
    {"IOleInPlaceObject", true,
     [](const TRaw& R) {
         return On<IOleInPlaceObject>(R, IID_IOleInPlaceObject, [](auto* I) { return I->InPlaceDeactivate(); });
     }},
    {"IOleInPlaceActiveObject", true,
     [](const TRaw& R) {
         return On<IOleInPlaceActiveObject>(R, IID_IOleInPlaceActiveObject,
                                            [](auto* I) { return I->EnableModeless(TRUE); });
     }},
    {"IViewObject2", true,
     [](const TRaw& R) {
         SIZEL Size = {};
         return On<IViewObject2>(R, IID_IViewObject2,
                                 [&](auto* I) { return I->GetExtent(DVASPECT_CONTENT, -1, nullptr, &Size); });
     }},
    {"IPersistStreamInit Save", true,
     [](const TRaw& R) {
         return On<IPersistStreamInit>(R, IID_IPersistStreamInit, [&](auto* I) { return I->Save(R.Stream, TRUE); });
     }},
    {"IPersistStreamInit Load", true,
     [](const TRaw& R) {
         return On<IPersistStreamInit>(R, IID_IPersistStreamInit, [&](auto* I) { return I->Load(R.Stream); });
     }},
    {"IPersistPropertyBag", true,
     [](const TRaw& R) {
         return On<IPersistPropertyBag>(R, IID_IPersistPropertyBag, [](auto* I) { return I->InitNew(); });
     }},
    {"IPersistStorage", true,
     [](const TRaw& R) {
         return On<IPersistStorage>(R, IID_IPersistStorage, [](auto* I) { return I->HandsOffStorage(); });
     }},
    {"IDataObject", true,
     [](const TRaw& R) {
         FORMATETC Format = {CF_ENHMETAFILE, nullptr, DVASPECT_CONTENT, -1, TYMED_ENHMF};
         return On<IDataObject>(R, IID_IDataObject, [&](auto* I) { return I->QueryGetData(&Format); });
     }},
    {"IPerPropertyBrowsing", true,
     [](const TRaw& R) {
         CLSID Page = {};
         return On<IPerPropertyBrowsing>(R, IID_IPerPropertyBrowsing,
                                         [&](auto* I) { return I->MapPropertyToPage(1001, &Page); });
     }},
    {"IQuickActivate", true,
     [](const TRaw& R) {
         SIZEL Size = {};
         return On<IQuickActivate>(R, IID_IQuickActivate, [&](auto* I) { return I->GetContentExtent(&Size); });
     }},
    {"ISimpleFrameSite", true,
     [](const TRaw& R) {
         LRESULT Result = 0;
         DWORD Cookie = 0;
         return On<ISimpleFrameSite>(R, IID_ISimpleFrameSite, [&](auto* I) {
             return I->PreMessageFilter(nullptr, WM_NULL, 0, 0, &Result, &Cookie);
         });
     }},
    {"IObjectSafety", true,
     [](const TRaw& R) {
         DWORD Supported = 0, Enabled = 0;
         return On<IObjectSafety>(R, IID_IObjectSafety, [&](auto* I) {
             return I->GetInterfaceSafetyOptions(IID_IDispatch, &Supported, &Enabled);
         });
     }},
};

using ComApartment = TBothObjectsClient;

TEST_P(ComApartment, EveryMemberCalledFromAnotherThreadIsRefusedAndChangesNothing)
{
    const TComPtr<IConnectionPoint> Events = Point(IID__IVantrelFPrtEventsDirect);
    ASSERT_TRUE(Events);
    TDirectSink Sink;
    TComPtr<IStream> Stream;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, Stream.Out()), S_OK);
    const TRaw Raw{Fprt.Get(), Events.Get(), &Sink, Stream.Get()};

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
    EXPECT_EQ(Events->Advise(&Sink, &Cookie), S_OK);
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
