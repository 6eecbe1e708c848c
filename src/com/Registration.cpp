#include "Registration.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "KvComUtils.h"
#include "RegistryKey.h"

namespace Vant {

namespace {

const char16_t RegistryEntryError[] = u"Error creating system registry entry";

bool KeyExists(const std::wstring& Path, REGSAM View)
{
    TRegKey Key;
    return Key.Open(HKEY_CLASSES_ROOT, Path, View) == ERROR_SUCCESS;
}

void ReadKey(const TRegKey& Key, const std::wstring& Path, REGSAM View, std::vector<TRegistryRow>& Rows)
{
    wchar_t Name[256];
    for (DWORD Index = 0;; ++Index) {
        DWORD NameLength = DWORD(std::size(Name));
        DWORD Type = 0;
        DWORD Size = 0;
        if (RegEnumValueW(Key.Get(), Index, Name, &NameLength, nullptr, &Type, nullptr, &Size) != ERROR_SUCCESS) break;
        if (Type != REG_SZ) continue;
        std::wstring Data(Size / sizeof(wchar_t) + 1, L'\0');
        Size = DWORD(Data.size() * sizeof(wchar_t));
        NameLength = DWORD(std::size(Name));
        if (RegEnumValueW(Key.Get(), Index, Name, &NameLength, nullptr, &Type, reinterpret_cast<BYTE*>(Data.data()),
                          &Size) != ERROR_SUCCESS)
            continue;
        Data.resize(wcsnlen(Data.c_str(), Size / sizeof(wchar_t)));
        Rows.push_back({Path, std::wstring(Name, NameLength), Data});
    }
    for (DWORD Index = 0;; ++Index) {
        DWORD NameLength = DWORD(std::size(Name));
        if (RegEnumKeyExW(Key.Get(), Index, Name, &NameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        const std::wstring Child(Name, NameLength);
        TRegKey Sub;
        if (Sub.Open(Key.Get(), Child, View) == ERROR_SUCCESS) ReadKey(Sub, Path + L"\\" + Child, View, Rows);
    }
}

}  // namespace

std::wstring GuidText(REFGUID Guid)
{
    wchar_t Text[39];
    StringFromGUID2(Guid, Text, int(std::size(Text)));
    return Text;
}

REGSAM OtherView()
{
    if constexpr (sizeof(void*) == 8) {
        return KEY_WOW64_32KEY;
    } else {
        BOOL Wow64 = FALSE;
        return IsWow64Process(GetCurrentProcess(), &Wow64) && Wow64 ? KEY_WOW64_64KEY : 0;
    }
}

bool RegisteredInOtherView(REFCLSID ClassId)
{
    const REGSAM View = OtherView();
    return View && KeyExists(L"CLSID\\" + GuidText(ClassId) + L"\\InprocServer32", View);
}

void WriteRegistryRows(std::span<const TRegistryRow> Rows, REGSAM View)
{
    for (const auto& Row : Rows) {
        TRegKey Key;
        if (Key.Create(HKEY_CLASSES_ROOT, Row.Key, View) != ERROR_SUCCESS ||
            Key.SetString(Row.Name, Row.Data) != ERROR_SUCCESS)
            throw EOleError(RegistryEntryError);
    }
}

void DeleteRegistryKeys(std::span<const TRegistryRow> Rows, bool KeepShared)
{
    std::vector<std::wstring> Keys;
    for (const auto& Row : Rows) {
        if (KeepShared && Row.Shared) continue;
        if (std::find(Keys.begin(), Keys.end(), Row.Key) == Keys.end()) Keys.push_back(Row.Key);
    }
    // RegDeleteKeyW removes one key, and refuses one that has subkeys.
    for (auto Key = Keys.rbegin(); Key != Keys.rend(); ++Key) RegDeleteKeyW(HKEY_CLASSES_ROOT, Key->c_str());
}

std::vector<TRegistryRow> ReadRegistryRows(const std::wstring& Key, REGSAM View)
{
    std::vector<TRegistryRow> Rows;
    TRegKey Root;
    if (Root.Open(HKEY_CLASSES_ROOT, Key, View) == ERROR_SUCCESS) ReadKey(Root, Key, View, Rows);
    return Rows;
}

}  // namespace Vant
