#include <gtest/gtest.h>

#include <ole2.h>
#include <windows.h>

#include <filesystem>
#include <functional>
#include <string>

#include "ChildProgram.h"
#include "ClassesString.h"
#include "ComServer.h"
#include "RegistryDump.h"
#include "RegistryKey.h"
#include "WinePath.h"

namespace Vant {
namespace {

// The built library, by its path in Wine's view of the machine.
std::wstring OcxPath() { return WinePath(VANT_OCX_FILE); }

class TLoadedOcx {
public:
    explicit TLoadedOcx(const std::wstring& Path) : FModule(LoadLibraryW(Path.c_str())) {}
    ~TLoadedOcx()
    {
        if (FModule) FreeLibrary(FModule);
    }
    HMODULE Module() const { return FModule; }
    template <typename TFunction>
    TFunction* Export(const char* Name) const
    {
        return reinterpret_cast<TFunction*>(reinterpret_cast<void*>(GetProcAddress(FModule, Name)));
    }

private:
    HMODULE FModule;
};

TEST(Ocx, TheExportsAnswerBeforeAnyClassIsServed)
{
    const TLoadedOcx Ocx(OcxPath());
    ASSERT_NE(Ocx.Module(), nullptr);
    auto* GetClassObject = Ocx.Export<HRESULT STDAPICALLTYPE(REFCLSID, REFIID, void**)>("DllGetClassObject");
    auto* CanUnloadNow = Ocx.Export<HRESULT STDAPICALLTYPE()>("DllCanUnloadNow");
    auto* Register = Ocx.Export<HRESULT STDAPICALLTYPE()>("DllRegisterServer");
    auto* Unregister = Ocx.Export<HRESULT STDAPICALLTYPE()>("DllUnregisterServer");
    ASSERT_TRUE(GetClassObject && CanUnloadNow && Register && Unregister);

    EXPECT_EQ(CanUnloadNow(), S_OK) << "no server made yet";
    // {5A38C135-5081-4461-BC66-04C827F52C92}: the automation object.
    const CLSID Automation = {0x5A38C135, 0x5081, 0x4461, {0xBC, 0x66, 0x04, 0xC8, 0x27, 0xF5, 0x2C, 0x92}};
    const CLSID Unknown = {0x5A38C135, 0x5081, 0x4461, {0xBC, 0x66, 0x04, 0xC8, 0x27, 0xF5, 0x2C, 0x93}};
    void* Out = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(GetClassObject(Unknown, IID_IClassFactory, &Out), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(Out, nullptr);
    EXPECT_EQ(GetClassObject(Automation, IID_IClassFactory, nullptr), E_POINTER);
    EXPECT_EQ(CanUnloadNow(), S_OK);
    // {C3B9AE25-0DA3-414D-B7E4-DAD254E50819}: the property page has a factory too.
    const CLSID Page = {0xC3B9AE25, 0x0DA3, 0x414D, {0xB7, 0xE4, 0xDA, 0xD2, 0x54, 0xE5, 0x08, 0x19}};
    IClassFactory* PageFactory = nullptr;
    ASSERT_EQ(GetClassObject(Page, IID_IClassFactory, reinterpret_cast<void**>(&PageFactory)), S_OK);
    PageFactory->Release();
    EXPECT_EQ(CanUnloadNow(), S_OK);

    EXPECT_EQ(Register(), S_OK);
    EXPECT_EQ(Unregister(), S_OK);
    EXPECT_EQ(Unregister(), S_OK) << "a second unregistration succeeds as well";
}

// An outer object that keeps the library's object as its inner unknown.
class TOuter final : public IUnknown {
public:
    IUnknown* Inner = nullptr;
    STDMETHODIMP QueryInterface(REFIID Iid, void** Out) override
    {
        if (!IsEqualIID(Iid, IID_IUnknown)) return Inner->QueryInterface(Iid, Out);
        *Out = this;
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
};

TEST(Ocx, DllCanUnloadNowWhileAnythingUsesTheLibrary)
{
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    {
        const TLoadedOcx Ocx(OcxPath());
        ASSERT_NE(Ocx.Module(), nullptr);
        auto* GetClassObject = Ocx.Export<HRESULT STDAPICALLTYPE(REFCLSID, REFIID, void**)>("DllGetClassObject");
        auto* CanUnloadNow = Ocx.Export<HRESULT STDAPICALLTYPE()>("DllCanUnloadNow");
        ASSERT_TRUE(GetClassObject && CanUnloadNow);
        // {5A38C135-5081-4461-BC66-04C827F52C92}: the automation object.
        const CLSID Automation = {0x5A38C135, 0x5081, 0x4461, {0xBC, 0x66, 0x04, 0xC8, 0x27, 0xF5, 0x2C, 0x92}};
        IClassFactory* Factory = nullptr;
        IUnknown* Object = nullptr;
        TOuter Outer;
        struct TStep {
            const char* What;
            std::function<void()> Do;
            HRESULT CanUnload;
        };
        const TStep Steps[] = {
            {"fresh", [] {}, S_OK},
            {"factory held",
             [&] {
                 ASSERT_EQ(GetClassObject(Automation, IID_IClassFactory, reinterpret_cast<void**>(&Factory)), S_OK);
             },
             S_FALSE},
            {"locked", [&] { ASSERT_EQ(Factory->LockServer(TRUE), S_OK); }, S_FALSE},
            {"locked, factory let go", [&] { Factory->Release(); }, S_FALSE},
            {"unlocked",
             [&] {
                 ASSERT_EQ(GetClassObject(Automation, IID_IClassFactory, reinterpret_cast<void**>(&Factory)), S_OK);
                 ASSERT_EQ(Factory->LockServer(FALSE), S_OK);
                 Factory->Release();
             },
             S_OK},
            {"object alive",
             [&] {
                 ASSERT_EQ(GetClassObject(Automation, IID_IClassFactory, reinterpret_cast<void**>(&Factory)), S_OK);
                 ASSERT_EQ(Factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&Object)), S_OK);
                 Factory->Release();
             },
             S_FALSE},
            {"released", [&] { Object->Release(); }, S_OK},
            {"aggregated, as IDispatch: refused",
             [&] {
                 ASSERT_EQ(GetClassObject(Automation, IID_IClassFactory, reinterpret_cast<void**>(&Factory)), S_OK);
                 void* Out = reinterpret_cast<void*>(0x1234);
                 EXPECT_EQ(Factory->CreateInstance(&Outer, IID_IDispatch, &Out), CLASS_E_NOAGGREGATION);
                 EXPECT_EQ(Out, nullptr);
             },
             S_FALSE},
            {"aggregated, as IUnknown",
             [&] {
                 ASSERT_EQ(Factory->CreateInstance(&Outer, IID_IUnknown, reinterpret_cast<void**>(&Outer.Inner)), S_OK);
                 Factory->Release();
                 IDispatch* Dispatch = nullptr;
                 ASSERT_EQ(Outer.QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&Dispatch)), S_OK);
                 IUnknown* Back = nullptr;
                 ASSERT_EQ(Dispatch->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&Back)), S_OK);
                 EXPECT_EQ(Back, &Outer) << "the inner object answers for its outer";
                 Dispatch->Release();
             },
             S_FALSE},
            {"aggregated object released", [&] { Outer.Inner->Release(); }, S_OK},
        };
        for (const TStep& Step : Steps) {
            SCOPED_TRACE(Step.What);
            Step.Do();
            EXPECT_EQ(CanUnloadNow(), Step.CanUnload);
        }
    }
    CoUninitialize();
}

// The automation object's class key, as the registry spells it.
const std::wstring AutomationKey = L"CLSID\\{5A38C135-5081-4461-BC66-04C827F52C92}";

TEST(Ocx, Regsvr32RegistersAndUnregistersItTwice)
{
    const TRegistryDump Before = DumpClassesRoot();
    EXPECT_EQ(Regsvr32(L"/s", OcxPath()), 0u);
    EXPECT_EQ(ClassesString(AutomationKey + L"\\InprocServer32"), OcxPath());
    EXPECT_EQ(ClassesString(L"Kelmora.VantrelFPrtCOM\\Clsid"), L"{5A38C135-5081-4461-BC66-04C827F52C92}");
    // Beside the system's entry of the library's locale, the neutral locale's
    // of both platforms, where the marshalers of either bitness look.
    const std::wstring Version = L"TypeLib\\{08F7EBF6-633E-4E1E-AFCA-3F1644F3499E}\\1.4\\";
    EXPECT_EQ(ClassesString(Version + (sizeof(void*) == 8 ? L"409\\win64" : L"409\\win32")), OcxPath());
    for (const wchar_t* Platform : {L"0\\win32", L"0\\win64"})
        EXPECT_EQ(ClassesString(Version + Platform), OcxPath()) << std::wstring(Platform).c_str();

    // Another program's key below one of the object's survives, and so does its parent.
    const std::wstring Foreign = AutomationKey + L"\\InprocServer32\\Foreign";
    {
        TRegKey Key;
        ASSERT_EQ(Key.Create(HKEY_CLASSES_ROOT, Foreign), ERROR_SUCCESS);
    }
    EXPECT_EQ(Regsvr32(L"/s /u", OcxPath()), 0u);
    TRegKey Kept;
    EXPECT_EQ(Kept.Open(HKEY_CLASSES_ROOT, Foreign), ERROR_SUCCESS);
    EXPECT_EQ(ClassesString(L"Kelmora.VantrelFPrtCOM\\Clsid"), L"(missing)");
    ASSERT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, Foreign.c_str()), ERROR_SUCCESS);

    EXPECT_EQ(Regsvr32(L"/s /u", OcxPath()), 0u) << "a second unregistration succeeds";
    EXPECT_EQ(DumpClassesRoot(), Before);
}

// The value Name of a key below HKEY_CLASSES_ROOT, or "(missing)".
std::wstring NamedValue(const std::wstring& Path, const wchar_t* Name)
{
    TRegKey Key;
    wchar_t Data[1024];
    DWORD Size = sizeof(Data);
    DWORD Type = 0;
    if (Key.Open(HKEY_CLASSES_ROOT, Path) != ERROR_SUCCESS ||
        RegQueryValueExW(Key.Get(), Name, nullptr, &Type, reinterpret_cast<BYTE*>(Data), &Size) != ERROR_SUCCESS ||
        Type != REG_SZ)
        return L"(missing)";
    return std::wstring(Data, Size / sizeof(wchar_t) - 1);
}

const std::wstring ControlKey = L"CLSID\\{8747D377-E97D-4A4B-94A5-B13E89E8C6BE}";

TEST(Ocx, Regsvr32WritesTheControlsRowsAndTakesThemAway)
{
    const TRegistryDump Before = DumpClassesRoot();
    ASSERT_EQ(Regsvr32(L"/s", OcxPath()), 0u);
    // "Элемент управления ККМ Вантрел", the coclass's help string.
    const std::wstring Description = L"\x042D\x043B\x0435\x043C\x0435\x043D\x0442 \x0443\x043F\x0440\x0430\x0432\x043B"
                                     L"\x0435\x043D\x0438\x044F \x041A\x041A\x041C \x0412\x0430\x043D\x0442\x0440\x0435"
                                     L"\x043B";
    const struct {
        std::wstring Key;
        const wchar_t* Name;
        std::wstring Data;
    } Rows[] = {
        {ControlKey, nullptr, Description},
        {ControlKey + L"\\InprocServer32", nullptr, OcxPath()},
        {ControlKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment"},
        {L"Kelmora.VantrelFPrtX", nullptr, Description},
        {L"Kelmora.VantrelFPrtX\\Clsid", nullptr, L"{8747D377-E97D-4A4B-94A5-B13E89E8C6BE}"},
        {ControlKey + L"\\ProgID", nullptr, L"Kelmora.VantrelFPrtX"},
        {ControlKey + L"\\Version", nullptr, L"1.4"},
        {ControlKey + L"\\TypeLib", nullptr, L"{08F7EBF6-633E-4E1E-AFCA-3F1644F3499E}"},
        {ControlKey + L"\\MiscStatus", nullptr, L"0"},
        {ControlKey + L"\\MiscStatus\\1", nullptr, L"131473"},
        {ControlKey + L"\\ToolboxBitmap32", nullptr, OcxPath() + L",1000"},
        {ControlKey + L"\\Control", nullptr, L""},
        {ControlKey + L"\\Verb", nullptr, L""},
        {ControlKey + L"\\Verb\\0", nullptr, L"Properties,0,2"},
    };
    for (const auto& Row : Rows)
        EXPECT_EQ(NamedValue(Row.Key, Row.Name), Row.Data) << std::string(Row.Key.begin(), Row.Key.end());
    EXPECT_EQ(NamedValue(ControlKey, L"AppID"), L"(missing)") << "no surrogate for a control";

    // The toolbox bitmap is a 16 x 16 bitmap of the library.
    const TLoadedOcx Ocx(OcxPath());
    const HBITMAP Bitmap = HBITMAP(LoadImageW(Ocx.Module(), MAKEINTRESOURCEW(1000), IMAGE_BITMAP, 0, 0, 0));
    ASSERT_NE(Bitmap, nullptr);
    BITMAP Info = {};
    GetObjectW(Bitmap, sizeof Info, &Info);
    EXPECT_EQ(Info.bmWidth, 16);
    EXPECT_EQ(Info.bmHeight, 16);
    DeleteObject(Bitmap);

    ASSERT_EQ(Regsvr32(L"/s /u", OcxPath()), 0u);
    EXPECT_EQ(DumpClassesRoot(), Before);
}

// The property page's class: a description and its server, and nothing else.
TEST(Ocx, ThePageIsRegisteredWithoutProgIdOrThreadingModel)
{
    const std::wstring PageKey = L"CLSID\\{C3B9AE25-0DA3-414D-B7E4-DAD254E50819}";
    const TRegistryDump Before = DumpClassesRoot();
    ASSERT_EQ(Regsvr32(L"/s", OcxPath()), 0u);
    EXPECT_EQ(ClassesString(PageKey), L"TVantrelFPrtXPage property page");
    EXPECT_EQ(ClassesString(PageKey + L"\\InprocServer32"), OcxPath());
    TRegKey Server;
    ASSERT_EQ(Server.Open(HKEY_CLASSES_ROOT, PageKey + L"\\InprocServer32"), ERROR_SUCCESS);
    EXPECT_NE(RegQueryValueExW(Server.Get(), L"ThreadingModel", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    for (const wchar_t* Absent : {L"\\ProgID", L"\\Version", L"\\TypeLib"})
        EXPECT_EQ(ClassesString(PageKey + Absent), L"(missing)") << std::wstring(Absent).c_str();
    EXPECT_EQ(Regsvr32(L"/s /u", OcxPath()), 0u);
    EXPECT_EQ(ClassesString(PageKey), L"(missing)");
    EXPECT_EQ(DumpClassesRoot(), Before);
}

// Registered from a folder with a space, the in-process server key names
// the file by its short path, which Wine makes in its own hashed style.
TEST(Ocx, Regsvr32FromAPathWithASpaceWritesItsShortForm)
{
    const std::filesystem::path Folder = L"C:\\Program Files\\Vant server test";
    std::filesystem::create_directories(Folder);
    const std::filesystem::path Copy = Folder / L"VantFPrtX.ocx";
    std::filesystem::copy_file(OcxPath(), Copy, std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(Regsvr32(L"/s", Copy.wstring()), 0u);
    const std::wstring Server = ClassesString(AutomationKey + L"\\InprocServer32");
    EXPECT_EQ(Server.find(L' '), std::wstring::npos) << std::string(Server.begin(), Server.end());
    wchar_t Long[MAX_PATH];
    EXPECT_EQ(std::wstring(Long, GetLongPathNameW(Server.c_str(), Long, MAX_PATH)), Copy.wstring());
    EXPECT_EQ(ClassesString(ControlKey + L"\\ToolboxBitmap32"), Copy.wstring() + L",1000") << "the long form";
    EXPECT_EQ(Regsvr32(L"/s /u", Copy.wstring()), 0u);
    EXPECT_EQ(ClassesString(AutomationKey + L"\\InprocServer32"), L"(missing)");
    std::filesystem::remove_all(Folder);
}

// The version resource, as the about box and the property page read it.
TEST(Ocx, VersionResource)
{
    const std::wstring Path = OcxPath();
    DWORD Handle = 0;
    const DWORD Size = GetFileVersionInfoSizeW(Path.c_str(), &Handle);
    ASSERT_NE(Size, 0u);
    std::vector<BYTE> Block(Size);
    ASSERT_TRUE(GetFileVersionInfoW(Path.c_str(), 0, Size, Block.data()));

    VS_FIXEDFILEINFO* Fixed = nullptr;
    UINT Length = 0;
    ASSERT_TRUE(VerQueryValueW(Block.data(), L"\\", reinterpret_cast<void**>(&Fixed), &Length));
    EXPECT_EQ(Fixed->dwProductVersionMS, 0x00010007u);  // 1.7
    EXPECT_EQ(Fixed->dwProductVersionLS, 0x00000065u);  // 0.101
    EXPECT_EQ(Fixed->dwFileVersionMS, 0x00010007u);
    EXPECT_EQ(Fixed->dwFileVersionLS, 0x00000065u);
    EXPECT_EQ(Fixed->dwFileType, DWORD(VFT_DLL));

    DWORD* Translations = nullptr;
    ASSERT_TRUE(
        VerQueryValueW(Block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&Translations), &Length));
    ASSERT_EQ(Length, 4u) << "one translation";
    EXPECT_EQ(LOWORD(*Translations), 0x0419);  // Russian
    EXPECT_EQ(HIWORD(*Translations), 1251);

    struct TValue {
        const wchar_t* Name;
        const wchar_t* Text;
    };
    const TValue Values[] = {
        {L"ProductName", L"Драйвер фискальных регистраторов Vantrel"},
        {L"LegalCopyright", L"© Kelmora"},
        {L"CompanyName", L"Kelmora"},
        {L"ProductVersion", L"1.7.0.101"},
        {L"FileVersion", L"1.7.0.101"},
        {L"OriginalFilename", L"VantFPrtX.ocx"},
    };
    for (const auto& Value : Values) {
        wchar_t* Text = nullptr;
        const std::wstring SubBlock = std::wstring(L"\\StringFileInfo\\041904E3\\") + Value.Name;
        ASSERT_TRUE(VerQueryValueW(Block.data(), SubBlock.c_str(), reinterpret_cast<void**>(&Text), &Length))
            << Value.Name;
        EXPECT_EQ(std::wstring(Text), Value.Text) << Value.Name;
    }
}

// InprocServer32 names a path without spaces: its 8.3 form where the long
// one has a space.
TEST(Ocx, AServerPathWithASpaceIsItsShortForm)
{
    wchar_t Temp[MAX_PATH];
    const std::filesystem::path Folder =
        std::filesystem::path(std::wstring(Temp, GetTempPathW(MAX_PATH, Temp))) / L"Vant server test";
    std::filesystem::create_directories(Folder);
    const std::filesystem::path Copy = Folder / L"VantFPrtX.ocx";
    std::filesystem::copy_file(OcxPath(), Copy, std::filesystem::copy_options::overwrite_existing);
    {
        const TLoadedOcx Ocx(Copy.wstring());
        ASSERT_NE(Ocx.Module(), nullptr);
        const TComServer Server(Ocx.Module());
        EXPECT_EQ(Server.ModulePath(), Copy.wstring());
        const std::wstring Short = Server.ServerPath();
        EXPECT_EQ(Short.find(L' '), std::wstring::npos) << std::string(Short.begin(), Short.end());
        wchar_t Long[MAX_PATH];
        EXPECT_EQ(std::wstring(Long, GetLongPathNameW(Short.c_str(), Long, MAX_PATH)), Copy.wstring());
        const TLoadedOcx ByShortPath(Short);
        EXPECT_EQ(ByShortPath.Module(), Ocx.Module()) << "the short form names the same file";
    }
    std::filesystem::remove_all(Folder);
}

// Without a space the long path is the server path.
TEST(Ocx, AServerPathWithoutSpaceIsTheLongPath)
{
    const TLoadedOcx Ocx(OcxPath());
    const TComServer Server(Ocx.Module());
    EXPECT_EQ(Server.ServerPath(), Server.ModulePath());
}

}  // namespace
}  // namespace Vant
