#include "TypeLibRegistration.h"

#include <cwchar>
#include <iterator>
#include <vector>

#include "ComFrame.h"
#include "ComPtr.h"
#include "Registration.h"

namespace Vant {

namespace {

// The type library's key of one version, TypeLib\{L}\1.4, with the version
// in hexadecimal as the system writes it.
std::wstring VersionKey(const TLIBATTR& Attr)
{
    wchar_t Version[16];
    swprintf(Version, std::size(Version), L"%x.%x", Attr.wMajorVerNum, Attr.wMinorVerNum);
    return L"TypeLib\\" + GuidText(Attr.guid) + L"\\" + Version;
}

// A locale's entry below the version key, with the platform of one bitness:
// 409\win64.
std::wstring PlatformKey(const TLIBATTR& Attr, LCID Locale, SYSKIND Kind)
{
    wchar_t Text[32];
    swprintf(Text, std::size(Text), L"\\%lx\\%ls", static_cast<unsigned long>(Locale),
             Kind == SYS_WIN64 ? L"win64" : L"win32");
    return VersionKey(Attr) + Text;
}

TLIBATTR LibAttr(ITypeLib& Library)
{
    TLIBATTR* Attr = nullptr;
    OleCheck(Library.GetLibAttr(&Attr));
    const TLIBATTR Result = *Attr;
    Library.ReleaseTLibAttr(Attr);
    return Result;
}

// The keys below Interface of the library's interfaces, as the other
// bitness's view holds them.
std::vector<TRegistryRow> InterfaceRowsOfOtherView(ITypeLib& Library)
{
    std::vector<TRegistryRow> Rows;
    for (UINT Index = 0, Count = Library.GetTypeInfoCount(); Index < Count; ++Index) {
        TYPEKIND Kind{};
        TComPtr<ITypeInfo> Info;
        TYPEATTR* Attr = nullptr;
        if (FAILED(Library.GetTypeInfoType(Index, &Kind)) || (Kind != TKIND_INTERFACE && Kind != TKIND_DISPATCH) ||
            FAILED(Library.GetTypeInfo(Index, Info.Out())) || FAILED(Info->GetTypeAttr(&Attr)))
            continue;
        const std::wstring Key = L"Interface\\" + GuidText(Attr->guid);
        Info->ReleaseTypeAttr(Attr);
        for (auto& Row : ReadRegistryRows(Key, OtherView())) Rows.push_back(std::move(Row));
    }
    return Rows;
}

SYSKIND OtherPlatform(SYSKIND Kind) { return Kind == SYS_WIN64 ? SYS_WIN32 : SYS_WIN64; }

// The unnamed string of a key, or empty.
std::wstring DefaultValue(const std::wstring& Path)
{
    for (const auto& Row : ReadRegistryRows(Path, 0))
        if (Row.Key == Path && Row.Name.empty()) return Row.Data;
    return {};
}

// The file a platform's own registration names, or empty where it has none.
std::wstring RegisteredFile(const TLIBATTR& Attr, SYSKIND Kind)
{
    return DefaultValue(PlatformKey(Attr, Attr.lcid, Kind));
}

bool SameFile(const std::wstring& A, const std::wstring& B) { return _wcsicmp(A.c_str(), B.c_str()) == 0; }

// The type library's shared key after this bitness's registration is gone:
// its help folder is the other library's again, and the other library
// serves the proxies of both bitnesses.
void HandOver(const TLIBATTR& Attr, const std::wstring& OtherFile)
{
    std::vector<TRegistryRow> Rows = {
        {VersionKey(Attr) + L"\\HELPDIR", L"", OtherFile.substr(0, OtherFile.find_last_of(L'\\') + 1)}};
    if (Attr.lcid != LOCALE_NEUTRAL) {
        for (const SYSKIND Kind : {SYS_WIN32, SYS_WIN64})
            Rows.push_back({PlatformKey(Attr, LOCALE_NEUTRAL, Kind), L"", OtherFile});
    }
    WriteRegistryRows(Rows);
}

}  // namespace

void WriteTypeLibEntries(ITypeLib& Library, const std::wstring& Path)
{
    const TLIBATTR Attr = LibAttr(Library);
    if (Attr.lcid == LOCALE_NEUTRAL) return;  // the system's registration wrote its entry
    std::vector<TRegistryRow> Rows = {{PlatformKey(Attr, LOCALE_NEUTRAL, Attr.syskind), L"", Path}};
    const SYSKIND Other = OtherPlatform(Attr.syskind);
    if (OtherView() && RegisteredFile(Attr, Other).empty())
        Rows.push_back({PlatformKey(Attr, LOCALE_NEUTRAL, Other), L"", Path});
    WriteRegistryRows(Rows);
}

void UnregisterTypeLibEntries(ITypeLib& Library, const std::wstring& Path)
{
    const TLIBATTR Attr = LibAttr(Library);
    const SYSKIND Other = OtherPlatform(Attr.syskind);
    const std::wstring OtherFile = OtherView() ? RegisteredFile(Attr, Other) : std::wstring();
    const bool OwnLocale = Attr.lcid != LOCALE_NEUTRAL;
    if (OwnLocale) {
        // The neutral entries that name this file go; the other bitness's own stays.
        for (const SYSKIND Kind : {Attr.syskind, Other}) {
            const std::wstring Key = PlatformKey(Attr, LOCALE_NEUTRAL, Kind);
            if (SameFile(DefaultValue(Key), Path)) RegDeleteKeyW(HKEY_CLASSES_ROOT, Key.c_str());
        }
        RegDeleteKeyW(HKEY_CLASSES_ROOT, (VersionKey(Attr) + L"\\0").c_str());
    }

    // The system's unregistration keeps the type library's key while the
    // other platform's entry is there, but may take the interfaces'
    // marshalling keys from both views (Wine does): what the other
    // bitness's clients read is put back.
    const std::vector<TRegistryRow> Kept =
        OtherFile.empty() ? std::vector<TRegistryRow>() : InterfaceRowsOfOtherView(Library);
    // A library that was never registered is no failure.
    UnRegisterTypeLib(Attr.guid, Attr.wMajorVerNum, Attr.wMinorVerNum, Attr.lcid, Attr.syskind);
    WriteRegistryRows(Kept, OtherView());
    if (!OtherFile.empty()) HandOver(Attr, OtherFile);
}

}  // namespace Vant
