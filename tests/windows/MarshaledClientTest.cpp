// A client that holds the automation object through COM's marshaling, not
// in the object's own apartment: a thread of the multithreaded apartment in
// the library's own process (COM makes the apartment-threaded object in an
// apartment of its own and hands the thread a proxy), and a program of the
// other bitness, which reaches the library only in the system's surrogate
// process. Both call by vtable and by IDispatch, hear both event points and
// get the driver's errors, against the simulated printer. The proxies are
// made from the type library's registration, so a missing entry shows as
// E_NOINTERFACE here.

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <ostream>
#include <string>

#include "ComClient.h"
#include "EventSink.h"

namespace Vant {
namespace {

// Where the object lives: in an apartment of the client's process, or in
// the surrogate process (the library of the client's own bitness is not
// registered there).
struct TRoute {
    const char* Name;
    DWORD Context;
    friend void PrintTo(const TRoute& Route, std::ostream* Out) { *Out << Route.Name; }
};

class MarshaledClient : public ::testing::TestWithParam<TRoute> {
protected:
    void SetUp() override
    {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        const HRESULT Made = CoCreateInstance(CLSID_VantrelFPrtCOM, nullptr, GetParam().Context, IID_IUnknown,
                                              reinterpret_cast<void**>(Object.Out()));
        if (Made == REGDB_E_CLASSNOTREG && !RegisteredForThisRun())
            GTEST_SKIP() << "the library is not registered here";
        ASSERT_EQ(Made, S_OK);
        ASSERT_EQ(Object->QueryInterface(IID_IVantrelFPrt10, Fprt.OutVoid()), S_OK) << "no proxy of the dual interface";
        ASSERT_EQ(Object->QueryInterface(IID_IDispatch, Dispatch.OutVoid()), S_OK);
    }
    void TearDown() override
    {
        Dispatch = {};
        Fprt = {};
        Object = {};
        CoUninitialize();
    }

    // A late-bound call of a method by its name, with at most one argument.
    HRESULT InvokeByName(const wchar_t* Name, VARIANT* Argument, EXCEPINFO& Exception)
    {
        LPOLESTR Names[] = {const_cast<LPOLESTR>(Name)};
        DISPID Id = 0;
        const HRESULT Found = Dispatch->GetIDsOfNames(IID_NULL, Names, 1, LOCALE_USER_DEFAULT, &Id);
        if (FAILED(Found)) return Found;
        DISPPARAMS Params = {Argument, nullptr, Argument ? 1u : 0u, 0};
        VARIANT Result;
        VariantInit(&Result);
        const HRESULT Invoked =
            Dispatch->Invoke(Id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &Params, &Result, &Exception, nullptr);
        VariantClear(&Result);
        return Invoked;
    }

    TComPtr<IUnknown> Object;
    TComPtr<IVantrelFPrt10> Fprt;
    TComPtr<IDispatch> Dispatch;
};

// The object lives in another apartment or another process: the client holds
// a proxy, never the object itself.
TEST_P(MarshaledClient, HoldsAProxy)
{
    TComPtr<IUnknown> Proxy;
    EXPECT_EQ(Object->QueryInterface(IID_IClientSecurity, Proxy.OutVoid()), S_OK);
}

TEST_P(MarshaledClient, CallsByVtableAndByNameAndHearsBothPoints)
{
    const auto Port = TestPortNum();
    if (!Port) GTEST_SKIP() << NoTestLine;
    TComPtr<IConnectionPointContainer> Container;
    ASSERT_EQ(Object->QueryInterface(IID_IConnectionPointContainer, Container.OutVoid()), S_OK);
    TEventSink::TOptions Options;
    Options.ThroughProxy = true;
    const TComPtr<TEventSink> Sink = TEventSink::Make(Options);
    struct TConnection {
        TComPtr<IConnectionPoint> Point;
        DWORD Cookie = 0;
    } Connections[2];
    const IID* Points[] = {&DIID_IVantrelFPrtEvents, &IID__IVantrelFPrtEventsDirect};
    for (int Index = 0; Index < 2; ++Index) {
        ASSERT_EQ(Container->FindConnectionPoint(*Points[Index], Connections[Index].Point.Out()), S_OK);
        ASSERT_EQ(Connections[Index].Point->Advise(static_cast<IDispatch*>(Sink.Get()), &Connections[Index].Cookie),
                  S_OK)
            << "point " << Index;
    }

    ASSERT_EQ(Fprt->put_PortNum(*Port), S_OK);
    EXCEPINFO Exception = {};
    ASSERT_EQ(InvokeByName(L"Open", nullptr, Exception), S_OK);
    VARIANT_BOOL Active = VARIANT_FALSE;
    ASSERT_EQ(Fprt->get_Active(&Active), S_OK);
    EXPECT_EQ(Active, VARIANT_TRUE);
    BSTR Serial = nullptr;
    ASSERT_EQ(Fprt->get_SerialNumber(&Serial), S_OK);
    EXPECT_EQ(TComClient::Taken(Serial), L"0012345");
    ASSERT_EQ(Fprt->Close(VARIANT_FALSE), S_OK);

    for (const wchar_t* Event : {L"dispatch OnConnStateUpdate", L"direct OnConnStateUpdate", L"dispatch OnStatusUpdate",
                                 L"direct OnStatusUpdate"})
        EXPECT_NE(std::find(Sink->Log.begin(), Sink->Log.end(), Event), Sink->Log.end())
            << std::string(Event, Event + wcslen(Event));
    for (auto& Connection : Connections) EXPECT_EQ(Connection.Point->Unadvise(Connection.Cookie), S_OK);
}

TEST_P(MarshaledClient, GetsTheDriversError)
{
    // By vtable: the HRESULT and the driver's own record of the error.
    SetErrorInfo(0, nullptr);
    EXPECT_EQ(Fprt->OpenReceipt(::votSale), E_UNEXPECTED);
    TComPtr<IErrorInfo> Info;
    if (GetErrorInfo(0, Info.Out()) == S_OK && Info) {
        BSTR Description = nullptr;
        ASSERT_EQ(Info->GetDescription(&Description), S_OK);
        EXPECT_EQ(TComClient::Taken(Description), NotOpened);
    } else {
        std::printf("error information did not cross to the client's apartment\n");
    }
    LONG ErrCode = -1;
    ASSERT_EQ(Fprt->get_ErrCode(&ErrCode), S_OK);
    EXPECT_EQ(ErrCode, 2);
    BSTR Message = nullptr;
    ASSERT_EQ(Fprt->get_ErrMessage(&Message), S_OK);
    EXPECT_EQ(TComClient::Taken(Message), NotOpened);

    // By IDispatch: the exception carries the driver's message across.
    EXCEPINFO Exception = {};
    VARIANT Sale = Long(::votSale);
    ASSERT_EQ(InvokeByName(L"OpenReceipt", &Sale, Exception), DISP_E_EXCEPTION);
    EXPECT_EQ(Exception.scode, E_UNEXPECTED);
    EXPECT_EQ(TComClient::Taken(Exception.bstrDescription), NotOpened);
    SysFreeString(Exception.bstrSource);
    SysFreeString(Exception.bstrHelpFile);
}

// The control has no AppID: COM serves it in its client's process only, so
// a client of the other bitness cannot create it.
TEST_P(MarshaledClient, TheControlIsNotServedOutOfProcess)
{
    TComPtr<IUnknown> Control;
    const HRESULT Made =
        CoCreateInstance(CLSID_VantrelFPrtX, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, Control.OutVoid());
    std::printf("the control out of process: 0x%08lX\n", static_cast<unsigned long>(Made));
    EXPECT_TRUE(FAILED(Made));  // Wine: REGDB_E_KEYMISSING, no server key for it
    EXPECT_EQ(Control.Get(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(InProcess, MarshaledClient, ::testing::Values(TRoute{"InProcess", CLSCTX_INPROC_SERVER}),
                         [](const auto& Info) { return std::string(Info.param.Name); });
INSTANTIATE_TEST_SUITE_P(Surrogate, MarshaledClient, ::testing::Values(TRoute{"Surrogate", CLSCTX_LOCAL_SERVER}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
}  // namespace Vant
