// Both libraries registered at once, as on 64-bit Windows: the 32-bit one for
// 32-bit hosts and the 64-bit one for 64-bit hosts. Each registration's class
// keys are in its own registry view, while the ProgIDs, the AppID and the
// type library's key are one for both; a client of each bitness loads the
// library of its own in process; unregistering one leaves the other whole,
// and unregistering both leaves the registry as it was.
//
// The client is this program of either bitness, run with the filter
// BothLibrariesClient.*; BothLibraries.* runs both clients in a prefix of its
// own (scripts/wine-pty-test), with the other bitness's build in
// VANT_OTHER_BUILD.

#include <gtest/gtest.h>

#include <ole2.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "BStr.h"
#include "ChildProgram.h"
#include "ClassesString.h"
#include "ComPtr.h"
#include "RegistryDump.h"
#include "RegistryKey.h"
#include "VantFPrtX_TLB.h"
#include "WinHandle.h"
#include "WinePath.h"

namespace Vant {
namespace {

std::string Narrow(const std::wstring& Text) { return std::string(Text.begin(), Text.end()); }

// The file of the module whose code an interface pointer's table lies in.
std::wstring ModuleOf(IUnknown* Object)
{
    HMODULE Module = nullptr;
    const auto Table = *reinterpret_cast<void* const*>(Object);
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(Table), &Module))
        return L"(none)";
    wchar_t Path[MAX_PATH];
    return std::wstring(Path, GetModuleFileNameW(Module, Path, MAX_PATH));
}

bool InSideBySideRun() { return std::getenv("VANT_SIDE_BY_SIDE") != nullptr; }

// A proxy of the dual interface for a thread of the multithreaded apartment:
// it needs the interfaces' marshalling keys and the type library's entry of
// this bitness.
HRESULT QueryFromAnotherApartment(IUnknown* Object)
{
    IStream* Stream = nullptr;
    HRESULT Result = CoMarshalInterThreadInterfaceInStream(IID_IUnknown, Object, &Stream);
    if (FAILED(Result)) return Result;
    struct TArgs {
        IStream* Stream;
        HRESULT Result;
    };
    // On the heap: a thread still running when the wait gives up keeps it.
    auto* Args = new TArgs{Stream, E_FAIL};
    const HANDLE Thread = CreateThread(
        nullptr, 0,
        [](void* Data) WINAPI -> DWORD {
            auto& A = *static_cast<TArgs*>(Data);
            CoInitializeEx(nullptr, COINIT_MULTITHREADED);
            TComPtr<IUnknown> Proxy;
            A.Result = CoGetInterfaceAndReleaseStream(A.Stream, IID_IUnknown, Proxy.OutVoid());
            TComPtr<IVantrelFPrt10> Fprt;
            if (SUCCEEDED(A.Result)) A.Result = Proxy->QueryInterface(IID_IVantrelFPrt10, Fprt.OutVoid());
            Fprt = {};
            Proxy = {};
            CoUninitialize();
            return 0;
        },
        Args, 0, nullptr);
    if (!Thread) {
        const HRESULT Failed = HRESULT_FROM_WIN32(GetLastError());
        delete Args;
        return Failed;
    }
    const TWinHandle Owned(Thread);
    // The object's apartment serves the other thread's calls while it waits.
    DWORD Waited;
    while ((Waited = MsgWaitForMultipleObjects(1, &Thread, FALSE, 30000, QS_ALLINPUT)) == WAIT_OBJECT_0 + 1) {
        MSG Msg;
        while (PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&Msg);
    }
    if (Waited != WAIT_OBJECT_0) return RPC_E_TIMEOUT;
    const HRESULT Queried = Args->Result;
    delete Args;
    return Queried;
}

// What a client of this bitness needs of the registration: both objects by
// ProgID from the library of its own bitness, in process, with proxies for
// other apartments, and the type library by its registration.
TEST(BothLibrariesClient, MakesBothObjectsFromTheLibraryOfItsOwnBitness)
{
    if (!InSideBySideRun()) GTEST_SKIP() << "run by BothLibraries.*";
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    const std::wstring Own = WinePath(VANT_OCX_FILE);
    for (const wchar_t* ProgId : {L"Kelmora.VantrelFPrtCOM", L"Kelmora.VantrelFPrtX"}) {
        SCOPED_TRACE(Narrow(ProgId));
        CLSID ClassId{};
        ASSERT_EQ(CLSIDFromProgID(ProgId, &ClassId), S_OK);
        TComPtr<IUnknown> Object;
        ASSERT_EQ(CoCreateInstance(ClassId, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, Object.OutVoid()), S_OK);
        const std::wstring Module = ModuleOf(Object.Get());
        std::printf("%d-bit client: %ls from %ls\n", int(sizeof(void*) * 8), ProgId, Module.c_str());
        EXPECT_EQ(_wcsicmp(Module.c_str(), Own.c_str()), 0) << Narrow(Module);
        EXPECT_EQ(QueryFromAnotherApartment(Object.Get()), S_OK);
    }
    for (const LCID Locale : {LCID(0x409), LCID(LOCALE_NEUTRAL)}) {
        TComPtr<ITypeLib> Library;
        EXPECT_EQ(LoadRegTypeLib(LIBID_VantFPrtX, 1, 4, Locale, Library.Out()), S_OK) << "locale " << Locale;
    }
    CoUninitialize();
}

class BothLibraries : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* Other = std::getenv("VANT_OTHER_BUILD");
        if (!Other || !std::getenv("VANT_OWN_PREFIX"))
            GTEST_SKIP() << "needs a prefix of its own and the other bitness's build in VANT_OTHER_BUILD";
        const std::wstring OtherBuild = WinePath(Other);
        Own = {WinePath(VANT_OCX_FILE), ProgramFile()};
        Others = {OtherBuild + L"\\src\\com\\VantFPrtX.ocx", OtherBuild + L"\\tests\\windows\\windows_tests.exe"};
        SetEnvironmentVariableW(L"VANT_SIDE_BY_SIDE", L"1");
    }

    struct TBuild {
        std::wstring Ocx, Tests;
    };
    // The client of a build, as it tells what it loaded.
    static TRun Client(const TBuild& Build, const char* When)
    {
        TRun Run = RunProgram(L"\"" + Build.Tests + L"\" --gtest_filter=BothLibrariesClient.*");
        std::printf("-- the client of %s, %s:\n%s", Narrow(Build.Ocx).c_str(), When, Run.Output.c_str());
        return Run;
    }
    // The 32-bit and the 64-bit build.
    const TBuild& Build32() const { return sizeof(void*) == 4 ? Own : Others; }
    const TBuild& Build64() const { return sizeof(void*) == 8 ? Own : Others; }

    TBuild Own, Others;
};

TEST_F(BothLibraries, EachBitnessGetsItsOwnAndKeepsItWhileTheOtherGoes)
{
    const TRegistryDump Before = DumpClassesRoot();
    ASSERT_EQ(Regsvr32(L"/s", Own.Ocx), 0u);
    ASSERT_EQ(Regsvr32(L"/s", Others.Ocx), 0u);

    // The class keys are each in the view of its bitness.
    for (const wchar_t* Class :
         {L"{5A38C135-5081-4461-BC66-04C827F52C92}", L"{8747D377-E97D-4A4B-94A5-B13E89E8C6BE}"}) {
        const std::wstring Server = std::wstring(L"CLSID\\") + Class + L"\\InprocServer32";
        EXPECT_EQ(ClassesString(Server, L"", KEY_WOW64_32KEY), Build32().Ocx) << Narrow(Class);
        EXPECT_EQ(ClassesString(Server, L"", KEY_WOW64_64KEY), Build64().Ocx) << Narrow(Class);
    }
    EXPECT_EQ(Client(Own, "both registered").ExitCode, 0u);
    EXPECT_EQ(Client(Others, "both registered").ExitCode, 0u);

    // One goes, and the other's clients still have all they need; then the
    // other way round.
    struct TStep {
        const TBuild& Gone;
        const TBuild& Kept;
    };
    for (const TStep& Step : {TStep{Others, Own}, TStep{Own, Others}}) {
        SCOPED_TRACE(Narrow(Step.Gone.Ocx) + " unregistered");
        // Twice: a second unregistration must not take what the first left to the other.
        ASSERT_EQ(Regsvr32(L"/s /u", Step.Gone.Ocx), 0u);
        ASSERT_EQ(Regsvr32(L"/s /u", Step.Gone.Ocx), 0u);
        EXPECT_EQ(Client(Step.Kept, "the other unregistered").ExitCode, 0u);
        // The type library's shared key is the kept library's alone.
        const std::wstring Version = L"TypeLib\\{08F7EBF6-633E-4E1E-AFCA-3F1644F3499E}\\1.4\\";
        const std::wstring& Kept = Step.Kept.Ocx;
        EXPECT_EQ(ClassesString(Version + L"HELPDIR"), Kept.substr(0, Kept.find_last_of(L'\\') + 1));
        for (const wchar_t* Platform : {L"0\\win32", L"0\\win64"})
            EXPECT_EQ(ClassesString(Version + Platform), Kept) << Narrow(Platform);
        EXPECT_NE(Client(Step.Gone, "its own unregistered: it must fail").ExitCode, 0u);
        ASSERT_EQ(Regsvr32(L"/s", Step.Gone.Ocx), 0u);
    }

    ASSERT_EQ(Regsvr32(L"/s /u", Own.Ocx), 0u);
    ASSERT_EQ(Regsvr32(L"/s /u", Others.Ocx), 0u);
    EXPECT_EQ(DumpClassesRoot(), Before);
}

}  // namespace
}  // namespace Vant
