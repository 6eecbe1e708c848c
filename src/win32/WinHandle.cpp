#include "WinHandle.h"

#include "SystemError.h"

namespace Vant {

void TWinHandle::Close()
{
    const HANDLE Handle = std::exchange(FHandle, nullptr);
    if (Handle && !CloseHandle(Handle)) RaiseLastError("CloseHandle");
}

}  // namespace Vant
