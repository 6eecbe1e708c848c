/*
 * Drives the COM server by direct calls on its class factory and on the server object. A small
 * test object is built by a factory that can be told to throw instead, and a server owns that
 * factory. The tests read the names taken from the type library, create plain and aggregated
 * objects, and follow failures out as result codes, error information or a message box.
 * Throughout, CanUnloadNow is the leak check: it must be true again once the references and locks
 * a test took are given back.
 */
#include <gtest/gtest.h>

#include <ole2.h>
#include <windows.h>

#include <functional>
#include <map>

#include "BStr.h"
#include "ClassFactory.h"
#include "ComFrame.h"
#include "ComObject.h"
#include "ComServer.h"
#include "RegistryKey.h"
#include "ServerTest.h"
#include "VantErrors.h"
#include "ui/UiHost.h"

namespace Vant {
namespace {

// The GUIDs of ServerTest.idl, written out here as the registry spells them.
const wchar_t ThingClassText[] = L"{1A84B8B7-FC4D-4525-8032-FC6CB0AE721C}";
const wchar_t LibraryText[] = L"{21588158-C3D4-4F43-8285-34658EAA03C2}";
constexpr CLSID ThingClass = {0x1A84B8B7, 0xFC4D, 0x4525, {0x80, 0x32, 0xFC, 0x6C, 0xB0, 0xAE, 0x72, 0x1C}};
constexpr CLSID SourceOnlyClass = {0x42A34AE0, 0x8D23, 0x4C71, {0xB2, 0x8E, 0x66, 0xD8, 0x11, 0xD0, 0xDF, 0xB3}};
constexpr CLSID UnknownClass = {0x5A38C135, 0x5081, 0x4461, {0xBC, 0x66, 0x04, 0xC8, 0x27, 0xF5, 0x2C, 0x93}};

// Its failures carry the error information its factory gives.
class TServerTestThing : public TComObject<IServerTestThing> {
public:
    TServerTestThing(TComServer& AServer, IUnknown* Outer, const TErrorOrigin& AOrigin)
        : TComObject(AServer, Outer), FOrigin(AOrigin)
    {
    }
    STDMETHODIMP Ping(LONG* Value) override
    {
        return ComFetch(&FOrigin, Value, [] { return LONG(7); });
    }
    STDMETHODIMP Fail() override
    {
        // The exception must not cross the COM boundary: the caller gets E_UNEXPECTED, with error
        // information filled from FOrigin.
        return ComCall(&FOrigin, [] { throw EVantConnClosed(); });
    }

protected:
    void* Interface(REFIID Iid) override
    {
        // The cast to the interface comes before the conversion to void*, which keeps no type, so
        // the caller gets a pointer to that interface's own table. Null means the object does not
        // have the interface.
        return IsEqualIID(Iid, IID_IServerTestThing) ? static_cast<IServerTestThing*>(this) : nullptr;
    }

private:
    // A reference, not a copy: the origin handed to the constructor must outlive the object.
    const TErrorOrigin& FOrigin;
};

const IID* const ThingInterfaces[] = {&IID_IServerTestThing};

// The interface list comes in as a view. ThingInterfaces lasts for the whole program; a test that
// passes its own array must keep it in place while the settings are in use.
TTypedComObjectFactory::TSettings ThingSettings(const CLSID& ClassId = ThingClass,
                                                std::span<const IID* const> Interfaces = ThingInterfaces)
{
    return {ClassId, L"TServerTestThing", TThreadingModel::Apartment, Interfaces, true};
}

// The test class's factory; Failure, when set, is what building an object raises.
class TThingFactory : public TTypedComObjectFactory {
public:
    explicit TThingFactory(TComServer& AServer, const TSettings& Settings = ThingSettings())
        : TTypedComObjectFactory(AServer, Settings)
    {
    }
    std::function<void()> Failure;

protected:
    TComPtr<IUnknown> CreateObject(IUnknown* Outer) override
    {
        // Runs before anything is allocated, so a throw from here leaves no object behind to be
        // counted.
        if (Failure) Failure();
        // Inner() rather than the object's interface: when there is an outer object, it needs an
        // unknown that does not lead back to itself.
        return TComPtr<IUnknown>((new TServerTestThing(Server(), Outer, ErrorOrigin()))->Inner());
    }
};

// The server of this program, whose file carries ServerTest.tlb as TYPELIB 1.
struct TTestServer {
    TComServer Server{GetModuleHandleW(nullptr)};
    // Borrowed: the server owns the factory once it is added, so this pointer is good only while
    // Server lives.
    TThingFactory* Factory;
    TTestServer()
    {
        auto Made = std::make_unique<TThingFactory>(Server);
        // Taken before the move below, which leaves Made empty.
        Factory = Made.get();
        Server.AddFactory(std::move(Made));
    }
};

class ComApartment : public ::testing::Test {
protected:
    // S_FALSE, meaning COM was already initialised on this thread, passes as well; it too has to
    // be matched by a CoUninitialize.
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
    void TearDown() override { CoUninitialize(); }
};

// ---- the typed factory and its start-up failures

TEST(ServerFactory, TakesItsNamesFromTheTypeLibrary)
{
    TTestServer Test;
    // The settings call the class TServerTestThing; the name without the T shows that it does not
    // come from them.
    EXPECT_EQ(Test.Factory->ClassName(), L"ServerTestThing");
    EXPECT_EQ(Test.Factory->Description(), L"Server test thing");
    EXPECT_EQ(Test.Factory->ProgId(), L"Kelmora.ServerTestThing");
    EXPECT_TRUE(IsEqualIID(Test.Factory->DefaultInterface(), IID_IServerTestThing));
    EXPECT_TRUE(IsEqualIID(Test.Factory->EventInterface(), IID_IServerTestEvents));
}

TEST(ServerFactory, StartUpFailsWithTheTextOfWhatIsMissing)
{
    const IID* const Others[] = {&IID_IServerTestEvents};
    struct TCase {
        TTypedComObjectFactory::TSettings Settings;
        const char16_t* Message;
    };
    // Each case gets one step further: a class the library does not know, one that is found but
    // does not fit, and the right class with a list that lacks its default interface,
    // IServerTestThing.
    const TCase Cases[] = {
        {ThingSettings(UnknownClass), u"Type information missing for class TServerTestThing"},
        {ThingSettings(SourceOnlyClass), u"Incorrect type information for class TServerTestThing"},
        {ThingSettings(ThingClass, Others), u"Dispatch interface missing from class TServerTestThing"},
    };
    TComServer Server(GetModuleHandleW(nullptr));
    for (const auto& Case : Cases) {
        try {
            // The constructor itself has to throw; reaching the next line is the failure.
            TThingFactory Factory(Server, Case.Settings);
            ADD_FAILURE() << "built";
        } catch (const EOleError& E) {
            EXPECT_EQ(E.Message(), Case.Message);
        }
    }
}

// ---- creating objects

TEST_F(ComApartment, CreateInstanceAnswersAsTheClassFactoryRulesSay)
{
    TTestServer Test;
    IClassFactory* Factory = Test.Factory;

    TComPtr<IServerTestThing> Thing;
    ASSERT_EQ(Factory->CreateInstance(nullptr, IID_IServerTestThing, Thing.OutVoid()), S_OK);
    LONG Value = 0;
    EXPECT_EQ(Thing->Ping(&Value), S_OK);
    EXPECT_EQ(Value, 7);
    EXPECT_EQ(Thing->Fail(), E_UNEXPECTED);
    {
        TComPtr<IErrorInfo> Info;
        // GetErrorInfo hands over the thread's error object and clears it, so it is asked for
        // right after the failing call, before other COM calls can replace it.
        ASSERT_EQ(GetErrorInfo(0, Info.Out()), S_OK);
        GUID Guid{};
        Info->GetGUID(&Guid);
        EXPECT_TRUE(IsEqualIID(Guid, IID_IServerTestThing)) << "the class's default interface";
        BSTR Source = nullptr;
        Info->GetSource(&Source);
        const TBStr Owned(Source);
        EXPECT_EQ(std::wstring(Source, SysStringLen(Source)), L"Kelmora.ServerTestThing");
    }
    TComPtr<ISupportErrorInfo> Support;
    ASSERT_EQ(Thing->QueryInterface(IID_ISupportErrorInfo, Support.OutVoid()), S_OK);
    EXPECT_EQ(Support->InterfaceSupportsErrorInfo(IID_IServerTestThing), S_OK);
    EXPECT_EQ(Support->InterfaceSupportsErrorInfo(IID_IServerTestEvents), S_FALSE);
    // Support holds a reference to the same object as Thing, so both must go before the server can
    // report that nothing is alive.
    Support = {};
    Thing = {};
    EXPECT_TRUE(Test.Server.CanUnloadNow()) << "the last reference frees the object";

    // An interface the object does not answer: nothing made, nothing left alive.
    void* Out = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(Factory->CreateInstance(nullptr, IID_IServerTestEvents, &Out), E_NOINTERFACE);
    // Out began as 0x1234, so null here proves that the failing call cleared it.
    EXPECT_EQ(Out, nullptr);
    EXPECT_TRUE(Test.Server.CanUnloadNow());
    EXPECT_EQ(Factory->CreateInstance(nullptr, IID_IServerTestThing, nullptr), E_POINTER);
}

// An outer object that holds the new one as its inner unknown, as COM's
// aggregation rules have it.
class TOuter : public IUnknown {
public:
    TComPtr<IUnknown> Inner;
    // Starts at 1 for the test's own hold on this stack object. Release only counts down and never
    // deletes, so a return to 1 means that each reference handed out has come back.
    ULONG Count = 1;
    STDMETHODIMP QueryInterface(REFIID Iid, void** Out) override
    {
        // The outer answers for IUnknown itself, since that pointer is the identity of the whole
        // aggregate. The rest goes to Inner, which must be set by then.
        if (IsEqualIID(Iid, IID_IUnknown)) {
            *Out = this;
            AddRef();
            return S_OK;
        }
        return Inner->QueryInterface(Iid, Out);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++Count; }
    STDMETHODIMP_(ULONG) Release() override { return --Count; }
};

TEST_F(ComApartment, AnAggregatedObjectCountsOnItsOuter)
{
    TTestServer Test;
    TOuter Outer;
    void* Out = reinterpret_cast<void*>(0x1234);
    // With an outer object only IUnknown may be asked for at creation; a different interface is
    // refused even though the object has it.
    EXPECT_EQ(Test.Factory->CreateInstance(&Outer, IID_IServerTestThing, &Out), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(Out, nullptr);

    ASSERT_EQ(Test.Factory->CreateInstance(&Outer, IID_IUnknown, Outer.Inner.OutVoid()), S_OK);
    IServerTestThing* Thing = nullptr;
    ASSERT_EQ(Outer.QueryInterface(IID_IServerTestThing, reinterpret_cast<void**>(&Thing)), S_OK);
    EXPECT_EQ(Outer.Count, 2u) << "the inner object's interface counts on the outer";
    IUnknown* Back = nullptr;
    // This query takes the outer's count from 2 to 3; the two releases below bring it back to 1.
    ASSERT_EQ(Thing->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&Back)), S_OK);
    EXPECT_EQ(Back, &Outer) << "the inner object's IUnknown query reaches the outer";
    Back->Release();
    Thing->Release();
    EXPECT_EQ(Outer.Count, 1u);
    // Inner still holds the object, although no interface of it is out.
    EXPECT_FALSE(Test.Server.CanUnloadNow());
    Outer.Inner = {};
    EXPECT_TRUE(Test.Server.CanUnloadNow());
}

// The box needs a screen: the test runs under a virtual one (see
// CMakeLists.txt), on a desktop of its own, since the prefix's default
// desktop may have been made by a program that had no screen.
class ServerOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With no buffer the call returns the size it would need, or 0 when the variable is not
        // set.
        if (!GetEnvironmentVariableW(L"DISPLAY", nullptr, 0)) GTEST_SKIP() << "no screen";
        FDesktop = CreateDesktopW(L"VantServerOnScreen", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
        ASSERT_NE(FDesktop, nullptr);
        // Windows refuses this for a thread that already has windows or hooks, so it comes before
        // the test shows its box.
        ASSERT_TRUE(SetThreadDesktop(FDesktop));
    }
    void TearDown() override
    {
        // Null when SetUp skipped the test, since TearDown runs even then.
        if (FDesktop) CloseDesktop(FDesktop);
    }

    HDESK FDesktop = nullptr;
};

TEST_F(ServerOnScreen, AFailedBuildIsShownAndAnsweredUnexpected)
{
    struct TCase {
        std::function<void()> Failure;
        const wchar_t* Shown;
    };
    // The third and fourth messages are expected exactly as thrown: no second full stop after the
    // first of them, and none added after a closing bracket.
    const TCase Cases[] = {
        {[] { throw EVantNoResponse(); }, L"ККМ не отвечает."},
        {[] { throw std::bad_alloc(); }, L"Недостаточно памяти для выполнения операции."},
        {[] { throw EOleError(u"Уже с точкой."); }, L"Уже с точкой."},
        {[] { throw EOleError(u"Текст (1)"); }, L"Текст (1)"},
        {[] { throw EOleError(u""); }, nullptr},  // an empty message is never read before its start
    };
    TTestServer Test;
    for (const auto& Case : Cases) {
        Test.Factory->Failure = Case.Failure;
        // Set up before the call, because a message box holds up the thread that shows it until it
        // is closed.
        Ui::TBoxCloser Closer(L"DAX Error", FDesktop);
        void* Out = reinterpret_cast<void*>(0x1234);
        EXPECT_EQ(Test.Factory->CreateInstance(nullptr, IID_IServerTestThing, &Out), E_UNEXPECTED);
        EXPECT_EQ(Out, nullptr);
        const std::wstring Text = Closer.Text();
        EXPECT_TRUE(Closer.Seen());
        // For the empty message only the box's appearance is checked, not its text.
        if (Case.Shown) {
            EXPECT_EQ(Text, Case.Shown);
        }
        EXPECT_TRUE(Test.Server.CanUnloadNow());
    }
}

// ---- the counts

TEST_F(ComApartment, LocksAndFactoryReferencesKeepTheLibraryLoaded)
{
    TTestServer Test;
    IClassFactory* Factory = nullptr;
    TComPtr<IServerTestThing> Thing;
    struct TStep {
        const char* Name;
        std::function<void()> Do;
        bool CanUnload;
    };
    // The steps share one server and run in order, each starting from the counts the last one
    // left. The unlock without a lock must not take the count below zero: at -1, the next lock
    // would bring it to 0 and the library would wrongly seem free to unload. Later the object
    // alone keeps the library loaded after its factory is released.
    const TStep Steps[] = {
        {"nothing yet", [] {}, true},
        {"an unlock without a lock", [&] { EXPECT_EQ(Test.Factory->LockServer(FALSE), S_OK); }, true},
        {"a lock after it", [&] { EXPECT_EQ(Test.Factory->LockServer(TRUE), S_OK); }, false},
        {"its unlock", [&] { EXPECT_EQ(Test.Factory->LockServer(FALSE), S_OK); }, true},
        {"two locks", [&] { Test.Factory->LockServer(TRUE), Test.Factory->LockServer(TRUE); }, false},
        {"one unlock", [&] { Test.Factory->LockServer(FALSE); }, false},
        {"the second", [&] { Test.Factory->LockServer(FALSE); }, true},
        {"a factory reference",
         [&] {
             EXPECT_EQ(Test.Server.GetClassObject(ThingClass, IID_IClassFactory, reinterpret_cast<void**>(&Factory)),
                       S_OK);
         },
         false},
        {"an object made by it",
         [&] { EXPECT_EQ(Factory->CreateInstance(nullptr, IID_IServerTestThing, Thing.OutVoid()), S_OK); }, false},
        {"the factory released", [&] { Factory->Release(); }, false},
        {"the object released", [&] { Thing = {}; }, true},
    };
    for (const auto& Step : Steps) {
        Step.Do();
        EXPECT_EQ(Test.Server.CanUnloadNow(), Step.CanUnload) << Step.Name;
    }
}

TEST(ServerClassObject, AnUnknownClassIsNotAvailable)
{
    TTestServer Test;
    void* Out = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(Test.Server.GetClassObject(UnknownClass, IID_IClassFactory, &Out), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(Out, nullptr);
    // The class is known here, but its factory does not answer the object's interface, hence a
    // different error from the one above.
    EXPECT_EQ(Test.Server.GetClassObject(ThingClass, IID_IServerTestThing, &Out), E_NOINTERFACE);
    EXPECT_EQ(Out, nullptr);
    // Neither refused request may leave a reference on the factory.
    EXPECT_TRUE(Test.Server.CanUnloadNow());
}

}  // namespace
}  // namespace Vant
