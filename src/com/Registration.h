#pragma once
// The registry entries of a class, as rows under HKEY_CLASSES_ROOT. They are
// written in order and removed one key at a time, deepest first, never as a
// tree: a subkey that another program put below one of ours survives, and so
// does the key that holds it.

#include <ole2.h>
#include <windows.h>

#include <span>
#include <string>

namespace Vant {

struct TRegistryRow {
    std::wstring Key;   // below HKEY_CLASSES_ROOT
    std::wstring Name;  // empty: the key's unnamed value
    std::wstring Data;  // a string (REG_SZ)
};

// {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}, as the registry spells a class id.
std::wstring GuidText(REFGUID Guid);

// EOleError "Error creating system registry entry" when a key cannot be
// created or a value written; what was written before stays.
void WriteRegistryRows(std::span<const TRegistryRow> Rows);

// Every key of Rows, in the reverse order of their first rows; a key that is
// missing or still has subkeys is left, silently.
void DeleteRegistryKeys(std::span<const TRegistryRow> Rows);

}  // namespace Vant
