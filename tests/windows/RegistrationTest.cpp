#include <gtest/gtest.h>

#include <ole2.h>
#include <windows.h>

#include "ChildProgram.h"
#include "ClassFactory.h"
#include "ClassesString.h"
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
        {Class + L"\\InprocServer32", L"", ProgramFile()},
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
    for (const auto& Row : Rows) EXPECT_EQ(ClassesString(Row.Key, Row.Name), Row.Data) << Row.Key << " " << Row.Name;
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
    EXPECT_EQ(ClassesString(Foreign, L""), L"kept");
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

// The other bitness's registry view and platform, where a registration of
// the other build of the same library would be.
const REGSAM OtherView = sizeof(void*) == 8 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;
const wchar_t* const OtherPlatform = sizeof(void*) == 8 ? L"win32" : L"win64";

bool KeyIn(REGSAM View, const std::wstring& Path)
{
    TRegKey Key;
    return Key.Open(HKEY_CLASSES_ROOT, Path, View) == ERROR_SUCCESS;
}

// The other bitness registered as well: its class key in its own view and
// its type library's entry, as its registration writes them.
class TOtherRegistration {
public:
    TOtherRegistration()
    {
        TRegKey Key;
        EXPECT_EQ(Key.Create(HKEY_CLASSES_ROOT, Server, OtherView), ERROR_SUCCESS);
        EXPECT_EQ(Key.SetString(L"", ProgramFile()), ERROR_SUCCESS);
        EXPECT_EQ(Key.Create(HKEY_CLASSES_ROOT, Entry), ERROR_SUCCESS);
        EXPECT_EQ(Key.SetString(L"", ProgramFile()), ERROR_SUCCESS);
    }
    // Its unregistration, by the system's own and by hand.
    void Remove()
    {
        UnRegisterTypeLib(LibId, 1, 4, LOCALE_NEUTRAL, sizeof(void*) == 8 ? SYS_WIN32 : SYS_WIN64);
        RegDeleteKeyExW(HKEY_CLASSES_ROOT, Server.c_str(), OtherView, 0);
        RegDeleteKeyExW(HKEY_CLASSES_ROOT, (L"CLSID\\" + ThingClass).c_str(), OtherView, 0);
    }

    static constexpr GUID LibId = {0x21588158, 0xC3D4, 0x4F43, {0x82, 0x85, 0x34, 0x65, 0x8E, 0xAA, 0x03, 0xC2}};
    const std::wstring Server = L"CLSID\\" + ThingClass + L"\\InprocServer32";
    const std::wstring Entry = L"TypeLib\\" + Library + L"\\1.4\\0\\" + OtherPlatform;
};

// The rows both bitnesses' registrations share stay while the other's is
// there, and so do the marshalling keys its clients read; the last
// unregistration leaves the registry as it was.
TEST(Registration, WhatTheOtherBitnessSharesStaysWithIt)
{
    const TRegistryDump Before = DumpClassesRoot();
    TTestServer Test;
    Test.Server.RegisterServer();
    TOtherRegistration Other;
    const std::wstring Interface = L"Interface\\{9F1F0F19-B6A3-495B-98EC-76666ECBD5ED}";
    ASSERT_TRUE(KeyIn(OtherView, Interface)) << "the system's registration writes the other view too";

    Test.Server.UnregisterServer();
    EXPECT_FALSE(KeyExists(L"CLSID\\" + ThingClass)) << "the class key of its own view goes";
    const std::wstring Shared[] = {L"Kelmora.ServerTestThing\\Clsid", L"AppID\\" + ThingClass, Other.Entry};
    for (const auto& Key : Shared) EXPECT_TRUE(KeyExists(Key)) << std::string(Key.begin(), Key.end());
    EXPECT_FALSE(KeyExists(Interface)) << "the marshalling keys of its own view go";
    EXPECT_EQ(KeyIn(OtherView, Interface + L"\\TypeLib"), true) << "the other view's stay";

    Other.Remove();
    Test.Server.UnregisterServer();
    EXPECT_EQ(DumpClassesRoot(), Before);
}

}  // namespace
}  // namespace Vant
