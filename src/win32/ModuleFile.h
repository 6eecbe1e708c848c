#pragma once
// The module that holds this code (the library when it is linked into the
// library, the program when into a program) and the file a module was loaded
// from.

#include <windows.h>

#include <string>

namespace Vant {

HMODULE OwnModule();

// The full path; ESystemError when the system cannot give it.
std::wstring ModuleFileName(HMODULE Module);

}  // namespace Vant
