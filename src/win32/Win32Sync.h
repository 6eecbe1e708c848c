#pragma once
// The driver's two synchronisation objects on Win32.

#include <windows.h>

#include "Sync.h"
#include "WinHandle.h"

namespace Vant {

// Re-entrant on its owning thread, as the request lock must be: a notification
// handler may run a command inside the command that raised it.
class TWin32CriticalSection final : public ICriticalSection {
public:
    // A section the system cannot initialise is EOutOfMemory.
    TWin32CriticalSection();
    ~TWin32CriticalSection() override;
    TWin32CriticalSection(const TWin32CriticalSection&) = delete;
    TWin32CriticalSection& operator=(const TWin32CriticalSection&) = delete;

    void Enter() override;
    void Leave() override;

private:
    CRITICAL_SECTION FSection;
};

// An unnamed manual-reset event. Every refusal of the system is ESystemError.
class TWin32ManualResetEvent final : public IManualResetEvent {
public:
    explicit TWin32ManualResetEvent(bool Signalled);

    void Set() override;
    void Reset() override;
    void Wait() override;

    HANDLE Handle() const noexcept { return FEvent.Get(); }

private:
    TWinHandle FEvent;
};

// A new unnamed manual-reset event, for the owners that wait on it themselves.
TWinHandle NewEventHandle(bool Signalled);

}  // namespace Vant
