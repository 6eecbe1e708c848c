#include "Win32Sync.h"

#include "Exceptions.h"
#include "SystemError.h"

namespace Vant {

TWin32CriticalSection::TWin32CriticalSection()
{
    if (!InitializeCriticalSectionAndSpinCount(&FSection, 0)) throw EOutOfMemory();
}

TWin32CriticalSection::~TWin32CriticalSection() { DeleteCriticalSection(&FSection); }

void TWin32CriticalSection::Enter() { EnterCriticalSection(&FSection); }

void TWin32CriticalSection::Leave() { LeaveCriticalSection(&FSection); }

TWinHandle NewEventHandle(bool Signalled)
{
    TWinHandle Event(CreateEventW(nullptr, TRUE, Signalled ? TRUE : FALSE, nullptr));
    if (!Event) RaiseLastError("CreateEventW");
    return Event;
}

TWin32ManualResetEvent::TWin32ManualResetEvent(bool Signalled) : FEvent(NewEventHandle(Signalled)) {}

void TWin32ManualResetEvent::Set()
{
    if (!SetEvent(FEvent.Get())) RaiseLastError("SetEvent");
}

void TWin32ManualResetEvent::Reset()
{
    if (!ResetEvent(FEvent.Get())) RaiseLastError("ResetEvent");
}

void TWin32ManualResetEvent::Wait()
{
    if (WaitForSingleObject(FEvent.Get(), INFINITE) == WAIT_FAILED) RaiseLastError("WaitForSingleObject");
}

}  // namespace Vant
