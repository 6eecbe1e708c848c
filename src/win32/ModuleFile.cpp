#include "ModuleFile.h"

#include "SystemError.h"

namespace Vant {

HMODULE OwnModule()
{
    HMODULE Module = nullptr;
    // Asked by an address of this code, so the answer is the module it is linked into.
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&OwnModule), &Module)) {
        RaiseLastError("GetModuleHandleExW");
    }
    return Module;
}

std::wstring ModuleFileName(HMODULE Module)
{
    std::wstring Name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD Length = GetModuleFileNameW(Module, Name.data(), DWORD(Name.size()));
        if (Length == 0) RaiseLastError("GetModuleFileNameW");
        if (Length < Name.size()) {
            Name.resize(Length);
            return Name;
        }
        Name.resize(Name.size() * 2);  // cut short: the path is longer than the buffer
    }
}

}  // namespace Vant
