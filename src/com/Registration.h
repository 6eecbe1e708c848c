#pragma once
// The registry entries of a class, as rows under HKEY_CLASSES_ROOT. They are
// written in order and removed one key at a time, deepest first, never as a
// tree: a subkey that another program put below one of ours survives, and so
// does the key that holds it.
//
// On 64-bit Windows the library may be registered twice, once for 32-bit and
// once for 64-bit hosts. Each registration's class keys live in the registry
// view of its own bitness, but some keys are one key seen from both views
// (a ProgID, an AppID, the type library's key): such a key is Shared, and
// goes only with the last of the two registrations.

#include <ole2.h>
#include <windows.h>

#include <span>
#include <string>
#include <vector>

namespace Vant {

struct TRegistryRow {
    std::wstring Key;     // below HKEY_CLASSES_ROOT
    std::wstring Name;    // empty: the key's unnamed value
    std::wstring Data;    // a string (REG_SZ)
    bool Shared = false;  // one key for both bitnesses' registrations
};

// {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}, as the registry spells a class id.
std::wstring GuidText(REFGUID Guid);

// The registry view of the library's other bitness: the 32-bit view for a
// 64-bit library, the 64-bit view for a 32-bit one on 64-bit Windows, and 0
// on 32-bit Windows, which has no other view.
REGSAM OtherView();

// Whether the class has an in-process server in the other bitness's view.
bool RegisteredInOtherView(REFCLSID ClassId);

// EOleError "Error creating system registry entry" when a key cannot be
// created or a value written; what was written before stays. View as for
// TRegKey: 0 is the library's own.
void WriteRegistryRows(std::span<const TRegistryRow> Rows, REGSAM View = 0);

// Every key of Rows, in the reverse order of their first rows; a key that is
// missing or still has subkeys is left, silently. With KeepShared the keys
// of shared rows stay: the other bitness's registration still needs them.
void DeleteRegistryKeys(std::span<const TRegistryRow> Rows, bool KeepShared = false);

// The string values of Key and of every key below it in View, as rows that
// WriteRegistryRows puts back (a key without a string value has none); none
// when Key is missing.
std::vector<TRegistryRow> ReadRegistryRows(const std::wstring& Key, REGSAM View);

}  // namespace Vant
