#pragma once
// The type library's registry entries that the system's registration leaves
// out, and the shared ones its unregistration would take from a registration
// of the other bitness.

#include <ole2.h>
#include <windows.h>

#include <oaidl.h>

#include <string>

namespace Vant {

// After RegisterTypeLib of the library at Path: the entries of the neutral
// locale, where the system's type-library marshaler looks a library up
// (RegisterTypeLib writes only the library's own locale, so a client in
// another apartment or process would get no proxy of a dual interface and
// no events). On 64-bit Windows the other platform's entry names this file
// too until the other bitness registers its own: a client of that bitness
// then reaches this library through the surrogate by vtable as well.
void WriteTypeLibEntries(ITypeLib& Library, const std::wstring& Path);

// UnRegisterTypeLib of the library at Path with the neutral locale's
// entries; while the other bitness stays registered, the type library's key
// and the interfaces' marshalling keys of its view stay with it, and the
// neutral entries and the help folder name its file and folder again.
void UnregisterTypeLibEntries(ITypeLib& Library, const std::wstring& Path);

}  // namespace Vant
