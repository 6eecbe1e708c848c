#pragma once
// What a registration wrote below HKEY_CLASSES_ROOT, read back as a client
// of the registry reads it.

#include <windows.h>

#include <string>

#include "RegistryKey.h"

namespace Vant {

// The string of the value Name (the unnamed one by default) of a key below
// HKEY_CLASSES_ROOT, in a view of the registry, or "(missing)".
inline std::wstring ClassesString(const std::wstring& Path, const std::wstring& Name = L"", REGSAM View = 0)
{
    TRegKey Key;
    wchar_t Data[1024];
    DWORD Size = sizeof(Data);
    DWORD Type = 0;
    if (Key.Open(HKEY_CLASSES_ROOT, Path, View) != ERROR_SUCCESS ||
        RegQueryValueExW(Key.Get(), Name.c_str(), nullptr, &Type, reinterpret_cast<BYTE*>(Data), &Size) !=
            ERROR_SUCCESS ||
        Type != REG_SZ)
        return L"(missing)";
    return std::wstring(Data, Size / sizeof(wchar_t) - 1);
}

}  // namespace Vant
