#pragma once
// The class factories of the server. TComObjectFactory is the class-factory
// interface with the registry entries of a class; TTypedComObjectFactory adds
// what a class described by the type library takes from it. A factory lives
// as long as its server; the references clients hold on it are counted
// there.

#include <ole2.h>
#include <windows.h>

#include <atomic>
#include <span>
#include <string>
#include <vector>

#include "ComFrame.h"
#include "ComPtr.h"
#include "Registration.h"

namespace Vant {

class TComServer;

enum class TThreadingModel { Single, Apartment };

class TComObjectFactory : public IClassFactory {
public:
    TComObjectFactory(TComServer& AServer, const CLSID& AClassId, TThreadingModel AThreadingModel);
    virtual ~TComObjectFactory() = default;
    TComObjectFactory(const TComObjectFactory&) = delete;
    TComObjectFactory& operator=(const TComObjectFactory&) = delete;

    STDMETHODIMP QueryInterface(REFIID Iid, void** Out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // An outer object only with IID_IUnknown; a failure to build the object
    // is shown in a message box and answered E_UNEXPECTED.
    STDMETHODIMP CreateInstance(IUnknown* Outer, REFIID Iid, void** Out) override;
    // Each lock counts as a live object; an unlock without a lock does nothing.
    STDMETHODIMP LockServer(BOOL Lock) override;

    const CLSID& ClassId() const { return FClassId; }
    const std::wstring& ClassName() const { return FClassName; }
    const std::wstring& Description() const { return FDescription; }
    // The maker's prefix and the class name; none without a class name.
    std::wstring ProgId() const;

    // Writes the class's registry entries, or removes them one key at a time.
    virtual void UpdateRegistry(bool Register);

protected:
    // The new object's own IUnknown, its one reference held by the result;
    // Outer is the controlling object when the new one is aggregated.
    virtual TComPtr<IUnknown> CreateObject(IUnknown* Outer) = 0;
    // The entries of the class, in the order they are written.
    virtual std::vector<TRegistryRow> RegistryRows() const;

    TComServer& Server() const { return FServer; }
    void SetNames(std::wstring AClassName, std::wstring ADescription);

private:
    TComServer& FServer;
    CLSID FClassId;
    TThreadingModel FThreadingModel;
    std::wstring FClassName;
    std::wstring FDescription;
    std::atomic<long> FLockCount{0};
};

// A class of the type library: its name and description are the coclass's,
// and its default interface serves IDispatch and is the GUID of its error
// information. Built only when the type library describes the class as the
// object implements it; otherwise EOleError with the start-up texts.
class TTypedComObjectFactory : public TComObjectFactory {
public:
    struct TSettings {
        CLSID ClassId;
        const wchar_t* ObjectClassName;  // the C++ class, for the start-up texts
        TThreadingModel ThreadingModel;
        // The interfaces the objects of the class answer.
        std::span<const IID* const> ObjectInterfaces;
        // The AppID entries with an empty DllSurrogate, so that COM may run
        // the library in the system's surrogate process.
        bool Surrogate;
    };
    TTypedComObjectFactory(TComServer& AServer, const TSettings& Settings);

    const IID& DefaultInterface() const { return FDefaultInterface; }
    // The default source interface (the events), or GUID_NULL.
    const IID& EventInterface() const { return FEventInterface; }
    // What the error information of the class's objects says of a failure.
    const TErrorOrigin& ErrorOrigin() const { return FErrorOrigin; }
    // The type information of the class (IProvideClassInfo) and of its
    // default interface (IDispatch), valid while the server lives.
    ITypeInfo* ClassInfo() const { return FClassInfo.Get(); }
    ITypeInfo* DefaultInterfaceInfo() const { return FDefaultInterfaceInfo.Get(); }

    void UpdateRegistry(bool Register) override;

protected:
    std::vector<TRegistryRow> RegistryRows() const override;

private:
    void ReadClassInfo(const TSettings& Settings);
    std::vector<TRegistryRow> SurrogateRows() const;

    bool FSurrogate;
    IID FDefaultInterface = GUID_NULL;
    IID FEventInterface = GUID_NULL;
    TErrorOrigin FErrorOrigin;
    TComPtr<ITypeInfo> FClassInfo;
    TComPtr<ITypeInfo> FDefaultInterfaceInfo;
    std::wstring FLibVersion;  // major.minor
    GUID FLibId = GUID_NULL;
};

}  // namespace Vant
