#pragma once
// The server of one library module: its type library, loaded on first need
// from the module file itself; its class factories, newest first; and the
// counts that decide whether the library may be unloaded.

#include <ole2.h>
#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ComPtr.h"

namespace Vant {

class TComObjectFactory;

class TComServer {
public:
    explicit TComServer(HMODULE AModule);
    ~TComServer();
    TComServer(const TComServer&) = delete;
    TComServer& operator=(const TComServer&) = delete;

    // The module file's full path in its long form.
    const std::wstring& ModulePath() const { return FModulePath; }
    // The path a class's in-process server key names: the short 8.3 form
    // when the long path holds a space, else the long path.
    std::wstring ServerPath() const;

    // The type library of the module's TYPELIB 1 resource, loaded once;
    // nullptr when the module carries none; EOleSysError when it cannot be
    // loaded.
    ITypeLib* TypeLib();

    // The new factory goes to the front of the list.
    void AddFactory(std::unique_ptr<TComObjectFactory> Factory);
    // DllGetClassObject: the factory of ClassId, asked for Iid; a NULL out
    // pointer and CLASS_E_CLASSNOTAVAILABLE for a class the server lacks.
    HRESULT GetClassObject(REFCLSID ClassId, REFIID Iid, void** Out);
    // No live object, no server lock and no reference to a factory.
    bool CanUnloadNow() const;

    // The type library (with its entry for the neutral locale), then each
    // factory's entries, newest first; the first failure raises and ends
    // registration there.
    void RegisterServer();
    // The type library's registration, then each factory's keys, one key
    // at a time. A registration of the other bitness keeps what it shares
    // with this one: it goes with the last of the two. It fails only when
    // the type library's attributes cannot be read or what goes back to the
    // other bitness cannot be written, and then after every factory's keys
    // are gone.
    void UnregisterServer();

    // The counts that DllCanUnloadNow reads: objects (a server lock counts
    // as one) and the references clients hold on the factories.
    void ObjectCreated() { ++FObjectCount; }
    void ObjectDestroyed() { --FObjectCount; }
    void FactoryAddRef() { ++FFactoryRefCount; }
    void FactoryRelease() { --FFactoryRefCount; }

private:
    HMODULE FModule;
    std::wstring FModulePath;
    std::mutex FTypeLibLock;
    bool FTypeLibLoaded = false;
    TComPtr<ITypeLib> FTypeLib;
    std::vector<std::unique_ptr<TComObjectFactory>> FFactories;  // newest first
    std::atomic<long> FObjectCount{0};
    std::atomic<long> FFactoryRefCount{0};
};

}  // namespace Vant
