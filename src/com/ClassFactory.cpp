/*
 * Creates the COM objects of a class, counts the locks on its server and writes or removes the
 * class's registry entries. The typed factory reads the class's names, default interface, event
 * interface and version from the type library while it is constructed, and throws if the class or
 * its default interface can't be found there. Registration then works from rows built out of those
 * values, the same rows serving to write and to delete. The factories keep a reference to the
 * server and pass their reference counting on to it.
 */
#include "ClassFactory.h"

#include <algorithm>

#include "BStr.h"
#include "ComFrame.h"
#include "ComServer.h"

namespace Vant {

namespace {

const wchar_t CreateErrorCaption[] = L"DAX Error";
// The maker of the automation object and of the control.
const wchar_t ProgIdPrefix[] = L"Kelmora.";

// The text of the failure being handled, with a full stop after it when its
// last character sorts after one; an empty text stays empty.
std::wstring CreateErrorText()
{
    const TText Message = ComFailureOf(std::current_exception()).Description;
    std::wstring Text(Message.begin(), Message.end());
    if (!Text.empty() && Text.back() > L'.') Text += L'.';
    return Text;
}

// The start-up texts name the object's class.
[[noreturn]] void RaiseClassInfoError(const wchar_t* Format, const wchar_t* ObjectClassName)
{
    std::wstring Text(Format);
    // Format must contain "%s": without it find gives npos and replace throws std::out_of_range in
    // place of the intended error.
    Text.replace(Text.find(L"%s"), 2, ObjectClassName);
    throw EOleError(TText(Text.begin(), Text.end()));
}

std::wstring TakeBStr(BSTR String)
{
    const TBStr Owned(String);
    // The length comes from the BSTR itself, so embedded null characters are kept; a null BSTR
    // becomes an empty string.
    return String ? std::wstring(String, SysStringLen(String)) : std::wstring();
}

}  // namespace

TComObjectFactory::TComObjectFactory(TComServer& AServer, const CLSID& AClassId, TThreadingModel AThreadingModel)
    : FServer(AServer), FClassId(AClassId), FThreadingModel(AThreadingModel)
{
}

STDMETHODIMP TComObjectFactory::QueryInterface(REFIID Iid, void** Out)
{
    if (!ResetOut(Out)) return E_POINTER;
    if (!IsEqualIID(Iid, IID_IUnknown) && !IsEqualIID(Iid, IID_IClassFactory)) return E_NOINTERFACE;
    *Out = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) TComObjectFactory::AddRef()
{
    FServer.FactoryAddRef();
    return 2;  // the factory lives as long as the server: its count is the server's
}

STDMETHODIMP_(ULONG) TComObjectFactory::Release()
{
    FServer.FactoryRelease();
    // A constant, not a count: nothing here frees the factory when a client lets go of it.
    return 1;
}

STDMETHODIMP TComObjectFactory::CreateInstance(IUnknown* Outer, REFIID Iid, void** Out)
{
    return ComCall(nullptr, [&]() -> HRESULT {
        if (!ResetOut(Out)) return E_POINTER;
        // COM's rule for aggregation: the outer object must ask for IUnknown, as it needs the
        // inner object's own one to control its lifetime.
        if (Outer && !IsEqualIID(Iid, IID_IUnknown)) return CLASS_E_NOAGGREGATION;
        TComPtr<IUnknown> Object;
        // Catches a failed construction here, ahead of the frame around the lambda, so that it
        // ends in a message box and E_UNEXPECTED. The box holds up the call until the user closes
        // it.
        try {
            Object = CreateObject(Outer);
        } catch (...) {
            // Clears the thread's error object, so the caller doesn't take an older one for this
            // failure. The text below comes from the exception and is not lost.
            SetErrorInfo(0, nullptr);
            const std::wstring Text = CreateErrorText();
            MessageBoxW(nullptr, Text.c_str(), CreateErrorCaption, MB_OK | MB_ICONSTOP | MB_SETFOREGROUND | MB_TOPMOST);
            return E_UNEXPECTED;
        }
        // A refused interface frees the object with its last reference.
        return Object->QueryInterface(Iid, Out);
    });
}

STDMETHODIMP TComObjectFactory::LockServer(BOOL Lock)
{
    if (Lock) {
        // Comes before the counting, so a refused lock leaves both counts as they were.
        const HRESULT Result = CoLockObjectExternal(this, TRUE, TRUE);
        if (FAILED(Result)) return Result;
        ++FLockCount;
        FServer.ObjectCreated();
        return S_OK;
    }
    // The count stops at 0: an unlock without its lock must not take the
    // live count below zero, where DllCanUnloadNow would never see 0 again.
    long Count = FLockCount;
    // A failed exchange reloads Count, and the test for 0 is repeated with the new value. If two
    // threads unlock at a count of 1, one takes it to 0 and goes on, the other then sees 0 and
    // returns.
    do {
        if (Count == 0) return S_OK;
    } while (!FLockCount.compare_exchange_weak(Count, Count - 1));
    FServer.ObjectDestroyed();
    CoLockObjectExternal(this, FALSE, TRUE);
    return S_OK;
}

// An empty class name gives an empty ProgId, and RegistryRows then leaves out the rows that depend
// on it.
std::wstring TComObjectFactory::ProgId() const
{
    return FClassName.empty() ? std::wstring() : ProgIdPrefix + FClassName;
}

void TComObjectFactory::SetNames(std::wstring AClassName, std::wstring ADescription)
{
    FClassName = std::move(AClassName);
    FDescription = std::move(ADescription);
}

std::vector<TRegistryRow> TComObjectFactory::RegistryRows() const
{
    const std::wstring ClassKey = L"CLSID\\" + GuidText(FClassId);
    std::vector<TRegistryRow> Rows = {
        {ClassKey, L"", FDescription},
        {ClassKey + L"\\InprocServer32", L"", FServer.ServerPath()},
    };
    // For the other models no ThreadingModel value is written, which COM reads as a class for the
    // main single-threaded apartment.
    if (FThreadingModel == TThreadingModel::Apartment)
        Rows.push_back({ClassKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment"});
    if (const std::wstring Id = ProgId(); !Id.empty()) {
        Rows.push_back({Id, L"", FDescription, true});
        Rows.push_back({Id + L"\\Clsid", L"", GuidText(FClassId), true});
        Rows.push_back({ClassKey + L"\\ProgID", L"", Id});
    }
    return Rows;
}

void TComObjectFactory::UpdateRegistry(bool Register)
{
    const std::vector<TRegistryRow> Rows = RegistryRows();
    if (Register) {
        WriteRegistryRows(Rows);
    } else {
        DeleteRegistryKeys(Rows, RegisteredInOtherView(FClassId));
    }
}

TTypedComObjectFactory::TTypedComObjectFactory(TComServer& AServer, const TSettings& Settings)
    : TComObjectFactory(AServer, Settings.ClassId, Settings.ThreadingModel), FSurrogate(Settings.Surrogate)
{
    ReadClassInfo(Settings);
}

void TTypedComObjectFactory::ReadClassInfo(const TSettings& Settings)
{
    ITypeLib* Library = Server().TypeLib();
    TComPtr<ITypeInfo> ClassInfo;
    if (!Library || FAILED(Library->GetTypeInfoOfGuid(Settings.ClassId, ClassInfo.Out())))
        RaiseClassInfoError(L"Type information missing for class %s", Settings.ObjectClassName);

    TYPEATTR* Attr = nullptr;
    OleCheck(ClassInfo->GetTypeAttr(&Attr));
    // A type that is not a coclass counts as having no interfaces. The loop is then skipped and
    // the check behind it reports the incorrect type information.
    const WORD ImplTypes = Attr->typekind == TKIND_COCLASS ? Attr->cImplTypes : 0;
    ClassInfo->ReleaseTypeAttr(Attr);
    for (UINT Index = 0; Index < ImplTypes; ++Index) {
        INT Flags = 0;
        HREFTYPE Ref = 0;
        TComPtr<ITypeInfo> Interface;
        // Passes over entries that are not a default and those that can't be read. GetTypeAttr
        // stands last, so no attributes are left to release when the loop continues.
        if (FAILED(ClassInfo->GetImplTypeFlags(Index, &Flags)) || !(Flags & IMPLTYPEFLAG_FDEFAULT) ||
            FAILED(ClassInfo->GetRefTypeOfImplType(Index, &Ref)) ||
            FAILED(ClassInfo->GetRefTypeInfo(Ref, Interface.Out())) || FAILED(Interface->GetTypeAttr(&Attr)))
            continue;
        // Copied out first, because Attr is no longer valid after the release.
        const IID Guid = Attr->guid;
        Interface->ReleaseTypeAttr(Attr);
        // A coclass can have two defaults. Flags of 1 mark the incoming interface, and 3, default
        // and source together, the outgoing one for events.
        if (Flags & IMPLTYPEFLAG_FSOURCE) {
            FEventInterface = Guid;
        } else {
            FDefaultInterface = Guid;
            FDefaultInterfaceInfo = std::move(Interface);
        }
    }
    // Only the incoming default is required; a class without an event interface passes.
    if (IsEqualIID(FDefaultInterface, GUID_NULL))
        RaiseClassInfoError(L"Incorrect type information for class %s", Settings.ObjectClassName);
    // Calls by name or number go through this interface's type information, so the object has to
    // implement it.
    if (std::none_of(Settings.ObjectInterfaces.begin(), Settings.ObjectInterfaces.end(),
                     [&](const IID* Iid) { return IsEqualIID(*Iid, FDefaultInterface); }))
        RaiseClassInfoError(L"Dispatch interface missing from class %s", Settings.ObjectClassName);

    BSTR Name = nullptr;
    BSTR Doc = nullptr;
    OleCheck(ClassInfo->GetDocumentation(MEMBERID_NIL, &Name, &Doc, nullptr, nullptr));
    // Moved only after GetDocumentation, since ClassInfo is empty from here on.
    FClassInfo = std::move(ClassInfo);
    SetNames(TakeBStr(Name), TakeBStr(Doc));
    // Needs SetNames before it: ProgId is built from the class name.
    FErrorOrigin = {FDefaultInterface, ProgId()};

    TLIBATTR* LibAttr = nullptr;
    OleCheck(Library->GetLibAttr(&LibAttr));
    FLibId = LibAttr->guid;
    // Decimal numbers joined by a point, so major 1 and minor 0 give "1.0".
    FLibVersion = std::to_wstring(LibAttr->wMajorVerNum) + L"." + std::to_wstring(LibAttr->wMinorVerNum);
    Library->ReleaseTLibAttr(LibAttr);
}

std::vector<TRegistryRow> TTypedComObjectFactory::RegistryRows() const
{
    std::vector<TRegistryRow> Rows = TComObjectFactory::RegistryRows();
    const std::wstring ClassKey = L"CLSID\\" + GuidText(ClassId());
    Rows.push_back({ClassKey + L"\\Version", L"", FLibVersion});
    Rows.push_back({ClassKey + L"\\TypeLib", L"", GuidText(FLibId)});
    return Rows;
}

// The class identifier doubles as the AppID. The two AppID rows must stay first, because
// UpdateRegistry picks them by position when it unregisters.
std::vector<TRegistryRow> TTypedComObjectFactory::SurrogateRows() const
{
    const std::wstring AppId = GuidText(ClassId());
    return {
        {L"AppID\\" + AppId, L"", Description(), true},
        {L"AppID\\" + AppId, L"DllSurrogate", L"", true},
        {L"CLSID\\" + AppId, L"AppID", AppId},
    };
}

void TTypedComObjectFactory::UpdateRegistry(bool Register)
{
    // The class's own entries go first in both directions; the surrogate's row under CLSID adds a
    // value to a key written here.
    TComObjectFactory::UpdateRegistry(Register);
    if (!FSurrogate) return;
    const std::vector<TRegistryRow> Rows = SurrogateRows();
    if (Register) {
        WriteRegistryRows(Rows);
    } else {
        // The class key went with the class's entries: only the AppID key is left.
        DeleteRegistryKeys(std::span(Rows).first(2), RegisteredInOtherView(ClassId()));
    }
}

}  // namespace Vant
