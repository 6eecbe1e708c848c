#include "RegistryKey.h"

namespace Vant {

LSTATUS TRegKey::Create(HKEY Root, const std::wstring& Path, REGSAM View)
{
    *this = TRegKey();
    return RegCreateKeyExW(Root, Path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE | View,
                           nullptr, &FKey, nullptr);
}

LSTATUS TRegKey::Open(HKEY Root, const std::wstring& Path, REGSAM View)
{
    *this = TRegKey();
    return RegOpenKeyExW(Root, Path.c_str(), 0, KEY_READ | View, &FKey);
}

LSTATUS TRegKey::SetString(const std::wstring& Name, const std::wstring& Data) const
{
    const DWORD Bytes = DWORD((Data.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(FKey, Name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(Data.c_str()), Bytes);
}

}  // namespace Vant
