#include "KvSerialUtils.h"

#include <algorithm>
#include <optional>
#include <string>

#include "Exceptions.h"
#include "Link.h"
#include "RegistryKey.h"
#include "SystemError.h"

namespace Vant {

namespace {

constexpr wchar_t SerialCommKey[] = L"HARDWARE\\DEVICEMAP\\SERIALCOMM";
// The longest value name the registry allows, 16383 characters, and its NUL.
constexpr DWORD MaxValueName = 16384;

TText TextOf(std::wstring_view Name) { return TText(Name.begin(), Name.end()); }

// The names of the key's values, in the registry's order, read before any
// value is, as the list is made of them.
std::vector<std::wstring> ValueNames(HKEY Key)
{
    std::vector<std::wstring> Names;
    std::wstring Name(MaxValueName, L'\0');
    for (DWORD Index = 0;; ++Index) {
        DWORD Length = MaxValueName;
        const LSTATUS Status = RegEnumValueW(Key, Index, Name.data(), &Length, nullptr, nullptr, nullptr, nullptr);
        if (Status == ERROR_NO_MORE_ITEMS) return Names;
        if (Status != ERROR_SUCCESS) RaiseSystemError(Status, "RegEnumValueW");
        Names.emplace_back(Name.data(), Length);
    }
}

// The text of a string value. The data is read into a buffer of the size the
// registry gives and one NUL more, whatever it holds, and the text ends at its
// first NUL: a value written without one, or with text after one, still reads
// as the port's name. Nothing when the value went away after it was listed
// (its port with it).
std::optional<TText> StringValue(HKEY Key, const std::wstring& Name)
{
    for (;;) {
        DWORD Bytes = 0;
        LSTATUS Status = RegQueryValueExW(Key, Name.c_str(), nullptr, nullptr, nullptr, &Bytes);
        if (Status == ERROR_FILE_NOT_FOUND) return std::nullopt;
        if (Status != ERROR_SUCCESS) RaiseSystemError(Status, "RegQueryValueExW");

        std::vector<wchar_t> Data(Bytes / sizeof(wchar_t) + 1, L'\0');
        DWORD Type = REG_NONE;
        DWORD Read = Bytes;
        Status = RegQueryValueExW(Key, Name.c_str(), nullptr, &Type, reinterpret_cast<BYTE*>(Data.data()), &Read);
        if (Status == ERROR_MORE_DATA) continue;  // it grew in between: read it again at its new size
        if (Status == ERROR_FILE_NOT_FOUND) return std::nullopt;
        if (Status != ERROR_SUCCESS) RaiseSystemError(Status, "RegQueryValueExW");
        if (Type != REG_SZ && Type != REG_EXPAND_SZ) throw ERegistryError(TextOf(Name));

        const wchar_t* Begin = Data.data();
        const wchar_t* End = std::find(Begin, Begin + Read / sizeof(wchar_t), L'\0');
        return TText(Begin, End);
    }
}

}  // namespace

void KvGetSerialPortsList(TSerialPortsList& PortsList)
{
    TRegKey Key;
    if (Key.Open(HKEY_LOCAL_MACHINE, SerialCommKey) != ERROR_SUCCESS) return;
    for (const std::wstring& Name : ValueNames(Key.Get())) {
        std::optional<TText> Port = StringValue(Key.Get(), Name);
        if (!Port) continue;
        const int32_t Number = PortNumberOfName(*Port);
        PortsList.push_back({std::move(*Port), Number});
    }
}

}  // namespace Vant
