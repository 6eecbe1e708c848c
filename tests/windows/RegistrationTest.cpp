#include <gtest/gtest.h>

#include <ole2.h>
#include <windows.h>

#include "ClassFactory.h"
#include "ComServer.h"
#include "RegistryDump.h"
#include "RegistryKey.h"
#include "ServerTest.h"

namespace Vant {
namespace {

// {1A84B8B7-FC4D-4525-8032-FC6CB0AE721C} and the library of ServerTest.idl.
const std::wstring ThingClass = L"{1A84B8B7-FC4D-4525-8032-FC6CB0AE721C}";
const std::wstring Library = L"{21588158-C3D4-4F43-8285-34658EAA03C2}";
constexpr CLSID ThingClassId = {0x1A84B8B7, 0xFC4D, 0x4525, {0x80, 0x32, 0xFC, 0x6C, 0xB0, 0xAE, 0x72, 0x1C}};

bool KeyExists(const std::wstring& Path)
{
    TRegKey Key;
    return Key.Open(HKEY_CLASSES_ROOT, Path) == ERROR_SUCCESS;
}

// The string of a value, or "(missing)".
std::wstring ValueOf(const std::wstring& Path, const std::wstring& Name)
{
    TRegKey Key;
    if (Key.Open(HKEY_CLASSES_ROOT, Path) != ERROR_SUCCESS) return L"(missing)";
    wchar_t Data[1024];
    DWORD Size = sizeof(Data);
    DWORD Type = 0;
    if (RegQueryValueExW(Key.Get(), Name.c_str(), nullptr, &Type, reinterpret_cast<BYTE*>(Data), &Size) !=
            ERROR_SUCCESS ||
        Type != REG_SZ)
        return L"(missing)";
    return std::wstring(Data, Size / sizeof(wchar_t) - 1);
}

std::wstring ProgramPath()
{
    wchar_t Path[MAX_PATH];
    return std::wstring(Path, GetModuleFileNameW(nullptr, Path, MAX_PATH));
}

class TThingFactory : public TTypedComObjectFactory {
public:
    explicit TThingFactory(TComServer& AServer)
        : TTypedComObjectFactory(AServer,
                                 {ThingClassId, L"TServerTestThing", TThreadingModel::Apartment, Interfaces, true})
    {
    }

protected:
    TComPtr<IUnknown> CreateObject(IUnknown*) override { return {}; }

private:
    static constexpr const IID* Interfaces[] = {&IID_IServerTestThing};
};

// The server of this program, with the test class's factory.
struct TTestServer {
    TComServer Server{GetModuleHandleW(nullptr)};
    TTestServer() { Server.AddFactory(std::make_unique<TThingFactory>(Server)); }
};

TEST(Registration, WritesEveryRowOfTheClassAndTheTypeLibrary)
{
    TTestServer Test;
    Test.Server.RegisterServer();
    const std::wstring Class = L"CLSID\\" + ThingClass;
    struct TRow {
        std::wstring Key, Name, Data;
    };
    const TRow Rows[] = {
        {Class, L"", L"Server test thing"},
        {Class + L"\\InprocServer32", L"", ProgramPath()},
        {Class + L"\\InprocServer32", L"ThreadingModel", L"Apartment"},
        {L"Kelmora.ServerTestThing", L"", L"Server test thing"},
        {L"Kelmora.ServerTestThing\\Clsid", L"", ThingClass},
        {Class + L"\\ProgID", L"", L"Kelmora.ServerTestThing"},
        {Class + L"\\Version", L"", L"1.4"},
        {Class + L"\\TypeLib", L"", Library},
        {L"AppID\\" + ThingClass, L"", L"Server test thing"},
        {L"AppID\\" + ThingClass, L"DllSurrogate", L""},
        {Class, L"AppID", ThingClass},
    };
    for (const auto& Row : Rows) EXPECT_EQ(ValueOf(Row.Key, Row.Name), Row.Data) << Row.Key << " " << Row.Name;
    EXPECT_TRUE(KeyExists(L"TypeLib\\" + Library + L"\\1.4"));

    Test.Server.UnregisterServer();
    EXPECT_FALSE(KeyExists(Class));
    EXPECT_FALSE(KeyExists(L"AppID\\" + ThingClass));
    EXPECT_FALSE(KeyExists(L"TypeLib\\" + Library));
}

TEST(Registration, UnregisteringRemovesOneKeyAtATime)
{
    const TRegistryDump Before = DumpClassesRoot();
    TTestServer Test;
    Test.Server.RegisterServer();
    EXPECT_NE(DumpClassesRoot(), Before);

    // Another program's key below one of ours.
    const std::wstring Class = L"CLSID\\" + ThingClass;
    const std::wstring Foreign = Class + L"\\InprocServer32\\Foreign";
    {
        TRegKey Key;
        ASSERT_EQ(Key.Create(HKEY_CLASSES_ROOT, Foreign), ERROR_SUCCESS);
        ASSERT_EQ(Key.SetString(L"", L"kept"), ERROR_SUCCESS);
    }
    Test.Server.UnregisterServer();
    EXPECT_EQ(ValueOf(Foreign, L""), L"kept");
    EXPECT_TRUE(KeyExists(Class + L"\\InprocServer32")) << "the key that holds it survives";
    EXPECT_FALSE(KeyExists(Class + L"\\ProgID"));
    EXPECT_FALSE(KeyExists(Class + L"\\TypeLib"));
    EXPECT_FALSE(KeyExists(L"Kelmora.ServerTestThing"));
    EXPECT_FALSE(KeyExists(L"AppID\\" + ThingClass));

    // Once the foreign key is gone, a second unregistration succeeds and
    // leaves the registry as it found it.
    ASSERT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, Foreign.c_str()), ERROR_SUCCESS);
    Test.Server.UnregisterServer();
    EXPECT_EQ(DumpClassesRoot(), Before);
}

}  // namespace
}  // namespace Vant
