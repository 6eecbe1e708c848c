#include "ComServer.h"

#include <exception>

#include "ClassFactory.h"
#include "ComFrame.h"
#include "ModuleFile.h"
#include "Registration.h"
#include "SystemError.h"
#include "TypeLibRegistration.h"

namespace Vant {

namespace {

// A path as GetLongPathNameW or GetShortPathNameW gives it.
std::wstring PathForm(DWORD(WINAPI* Convert)(LPCWSTR, LPWSTR, DWORD), const char* Name, const std::wstring& Path)
{
    const DWORD Size = Convert(Path.c_str(), nullptr, 0);
    if (Size == 0) RaiseLastError(Name);
    std::wstring Result(Size, L'\0');
    const DWORD Length = Convert(Path.c_str(), Result.data(), Size);
    if (Length == 0 || Length >= Size) RaiseLastError(Name);
    Result.resize(Length);
    return Result;
}

}  // namespace

TComServer::TComServer(HMODULE AModule)
    : FModule(AModule), FModulePath(PathForm(GetLongPathNameW, "GetLongPathNameW", ModuleFileName(AModule)))
{
}

TComServer::~TComServer() = default;

std::wstring TComServer::ServerPath() const
{
    if (FModulePath.find(L' ') == std::wstring::npos) return FModulePath;
    return PathForm(GetShortPathNameW, "GetShortPathNameW", FModulePath);
}

ITypeLib* TComServer::TypeLib()
{
    const std::lock_guard Guard(FTypeLibLock);
    if (!FTypeLibLoaded) {
        if (FindResourceW(FModule, MAKEINTRESOURCEW(1), L"TYPELIB")) {
            OleCheck(LoadTypeLibEx(FModulePath.c_str(), REGKIND_NONE, FTypeLib.Out()));
        }
        FTypeLibLoaded = true;
    }
    return FTypeLib.Get();
}

void TComServer::AddFactory(std::unique_ptr<TComObjectFactory> Factory)
{
    FFactories.insert(FFactories.begin(), std::move(Factory));
}

HRESULT TComServer::GetClassObject(REFCLSID ClassId, REFIID Iid, void** Out)
{
    if (!ResetOut(Out)) return E_POINTER;
    for (const auto& Factory : FFactories) {
        if (IsEqualCLSID(Factory->ClassId(), ClassId)) return Factory->QueryInterface(Iid, Out);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

bool TComServer::CanUnloadNow() const { return FObjectCount == 0 && FFactoryRefCount == 0; }

void TComServer::RegisterServer()
{
    if (ITypeLib* Library = TypeLib()) {
        std::wstring Path = FModulePath;  // the system's declaration wants writable strings
        std::wstring HelpDir = Path.substr(0, Path.find_last_of(L'\\') + 1);
        OleCheck(RegisterTypeLib(Library, Path.data(), HelpDir.data()));
        WriteTypeLibEntries(*Library, FModulePath);
    }
    for (const auto& Factory : FFactories) Factory->UpdateRegistry(true);
}

void TComServer::UnregisterServer()
{
    // Every class's rows go even when the type library's entries, or their
    // hand-over to the other bitness, fail: that failure is answered after.
    std::exception_ptr Failure;
    try {
        if (ITypeLib* Library = TypeLib()) UnregisterTypeLibEntries(*Library, FModulePath);
    } catch (...) {
        Failure = std::current_exception();
    }
    for (const auto& Factory : FFactories) Factory->UpdateRegistry(false);
    if (Failure) std::rethrow_exception(Failure);
}

}  // namespace Vant
