/*
 * Implements the lock and the event of Sync.h with a recursive mutex and with a flag guarded by a
 * mutex and a condition variable; callers get them through the two factory functions.
 */
#include <condition_variable>
#include <mutex>

#include "Sync.h"

namespace Vant {

namespace {

class TStdCriticalSection final : public ICriticalSection {
public:
    void Enter() override { FMutex.lock(); }
    void Leave() override { FMutex.unlock(); }

private:
    std::recursive_mutex FMutex;  // re-entrant, like the platform's critical section
};

class TStdManualResetEvent final : public IManualResetEvent {
public:
    explicit TStdManualResetEvent(bool Signalled) : FSignalled(Signalled) {}

    void Set() override
    {
        std::lock_guard Lock(FMutex);
        FSignalled = true;
        // Wakes all the waiters, as the flag stays set until Reset.
        FChanged.notify_all();
    }

    void Reset() override
    {
        std::lock_guard Lock(FMutex);
        FSignalled = false;
    }

    void Wait() override
    {
        std::unique_lock Lock(FMutex);
        // The predicate makes an event already set return at once and sends a spurious wake-up
        // back to waiting.
        FChanged.wait(Lock, [this] { return FSignalled; });
    }

private:
    std::mutex FMutex;
    std::condition_variable FChanged;
    bool FSignalled;
};

}  // namespace

std::unique_ptr<ICriticalSection> NewStdCriticalSection() { return std::make_unique<TStdCriticalSection>(); }

std::unique_ptr<IManualResetEvent> NewStdManualResetEvent(bool Signalled)
{
    return std::make_unique<TStdManualResetEvent>(Signalled);
}

}  // namespace Vant
