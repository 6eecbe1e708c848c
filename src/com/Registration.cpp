#include "Registration.h"

#include <algorithm>
#include <vector>

#include "KvComUtils.h"
#include "RegistryKey.h"

namespace Vant {

namespace {

const char16_t RegistryEntryError[] = u"Error creating system registry entry";

}  // namespace

std::wstring GuidText(REFGUID Guid)
{
    wchar_t Text[39];
    StringFromGUID2(Guid, Text, int(std::size(Text)));
    return Text;
}

void WriteRegistryRows(std::span<const TRegistryRow> Rows)
{
    for (const auto& Row : Rows) {
        TRegKey Key;
        if (Key.Create(HKEY_CLASSES_ROOT, Row.Key) != ERROR_SUCCESS ||
            Key.SetString(Row.Name, Row.Data) != ERROR_SUCCESS)
            throw EOleError(RegistryEntryError);
    }
}

void DeleteRegistryKeys(std::span<const TRegistryRow> Rows)
{
    std::vector<std::wstring> Keys;
    for (const auto& Row : Rows) {
        if (std::find(Keys.begin(), Keys.end(), Row.Key) == Keys.end()) Keys.push_back(Row.Key);
    }
    // RegDeleteKeyW removes one key, and refuses one that has subkeys.
    for (auto Key = Keys.rbegin(); Key != Keys.rend(); ++Key) RegDeleteKeyW(HKEY_CLASSES_ROOT, Key->c_str());
}

}  // namespace Vant
