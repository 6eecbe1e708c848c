#pragma once
// A file of the build machine by its path in Wine's view of the machine: the
// Unix root is drive Z.

#include <string>

namespace Vant {

inline std::wstring WinePath(const char* UnixPath)
{
    std::wstring Path = L"Z:";
    for (const char* C = UnixPath; *C; ++C) Path += *C == '/' ? L'\\' : wchar_t(*C);
    return Path;
}

}  // namespace Vant
