#pragma once
// The owner of one open registry key: it closes what it holds, once.

#include <windows.h>

#include <string>
#include <utility>

namespace Vant {

class TRegKey {
public:
    TRegKey() = default;
    ~TRegKey()
    {
        if (FKey) RegCloseKey(FKey);  // quietly: nothing to tell from a destructor
    }

    TRegKey(TRegKey&& Other) noexcept : FKey(std::exchange(Other.FKey, nullptr)) {}
    TRegKey& operator=(TRegKey&& Other) noexcept
    {
        TRegKey Old(std::move(*this));
        FKey = std::exchange(Other.FKey, nullptr);
        return *this;
    }
    TRegKey(const TRegKey&) = delete;
    TRegKey& operator=(const TRegKey&) = delete;

    // Opens Path below Root, creating it (kept, not volatile) when it is
    // missing, for reading and writing; the system's code on failure. View
    // is 0 for the process's own registry view, or KEY_WOW64_32KEY or
    // KEY_WOW64_64KEY for a chosen one.
    LSTATUS Create(HKEY Root, const std::wstring& Path, REGSAM View = 0);
    // Opens an existing key for reading.
    LSTATUS Open(HKEY Root, const std::wstring& Path, REGSAM View = 0);

    // A string value (REG_SZ); an empty Name is the key's unnamed value.
    LSTATUS SetString(const std::wstring& Name, const std::wstring& Data) const;

    HKEY Get() const noexcept { return FKey; }
    explicit operator bool() const noexcept { return FKey != nullptr; }

private:
    HKEY FKey = nullptr;
};

}  // namespace Vant
