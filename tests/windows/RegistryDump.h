#pragma once
// An export of the registry below HKEY_CLASSES_ROOT, in both views of 64-bit
// Windows, for comparing the registry before a registration with the
// registry after its removal: a registration writes in the view of its own
// bitness, and the system's type-library registration may write in both.

#include <windows.h>

#include <map>
#include <memory>
#include <string>

#include "RegistryKey.h"

namespace Vant {

// Every key and value below HKEY_CLASSES_ROOT, as an export of the registry
// writes them: the view and the key's path, then each value's name, type and
// bytes.
using TRegistryDump = std::map<std::wstring, std::wstring>;

// Each call is done with the buffers before it descends, so one pair serves
// every level.
struct TDumpBuffers {
    wchar_t Name[16384];
    BYTE Data[65536];
};

inline void DumpKey(HKEY Key, const std::wstring& Path, REGSAM View, TRegistryDump& Dump, TDumpBuffers& Buffers)
{
    std::wstring& Values = Dump[Path];
    auto& [Name, Data] = Buffers;
    for (DWORD Index = 0;; ++Index) {
        DWORD NameLength = DWORD(std::size(Name));
        DWORD Type = 0;
        DWORD Size = sizeof(Data);
        if (RegEnumValueW(Key, Index, Name, &NameLength, nullptr, &Type, Data, &Size) != ERROR_SUCCESS) break;
        Values += std::wstring(Name, NameLength) + L"=" + std::to_wstring(Type) + L":";
        for (DWORD Byte = 0; Byte < Size; ++Byte)
            Values += wchar_t(L'A' + (Data[Byte] >> 4)), Values += wchar_t(L'A' + (Data[Byte] & 15));
        Values += L";";
    }
    for (DWORD Index = 0;; ++Index) {
        DWORD NameLength = DWORD(std::size(Name));
        if (RegEnumKeyExW(Key, Index, Name, &NameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        const std::wstring Child(Name, NameLength);
        TRegKey Sub;
        if (Sub.Open(Key, Child, View) == ERROR_SUCCESS) DumpKey(Sub.Get(), Path + L"\\" + Child, View, Dump, Buffers);
    }
}

inline TRegistryDump DumpClassesRoot()
{
    TRegistryDump Dump;
    const auto Buffers = std::make_unique<TDumpBuffers>();
    DumpKey(HKEY_CLASSES_ROOT, L"32-bit", KEY_WOW64_32KEY, Dump, *Buffers);
    DumpKey(HKEY_CLASSES_ROOT, L"64-bit", KEY_WOW64_64KEY, Dump, *Buffers);
    return Dump;
}

}  // namespace Vant
