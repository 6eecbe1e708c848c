#pragma once
// The owner of one kernel handle: it closes what it holds, once. Both of the
// system's "no handle" values (NULL from CreateEventW, INVALID_HANDLE_VALUE
// from CreateFileW) are held as empty.

#include <windows.h>

#include <utility>

namespace Vant {

class TWinHandle {
public:
    TWinHandle() = default;
    explicit TWinHandle(HANDLE AHandle) : FHandle(AHandle == INVALID_HANDLE_VALUE ? nullptr : AHandle) {}
    ~TWinHandle()
    {
        if (FHandle) CloseHandle(FHandle);  // quietly: nothing to tell from a destructor
    }

    TWinHandle(TWinHandle&& Other) noexcept : FHandle(std::exchange(Other.FHandle, nullptr)) {}
    TWinHandle& operator=(TWinHandle&& Other) noexcept
    {
        TWinHandle Old(std::move(*this));
        FHandle = std::exchange(Other.FHandle, nullptr);
        return *this;
    }
    TWinHandle(const TWinHandle&) = delete;
    TWinHandle& operator=(const TWinHandle&) = delete;

    HANDLE Get() const noexcept { return FHandle; }
    explicit operator bool() const noexcept { return FHandle != nullptr; }

    // Closes now and raises ESystemError when the system refuses; the handle
    // is given up either way, so a failed close is never tried twice.
    void Close();

private:
    HANDLE FHandle = nullptr;
};

}  // namespace Vant
