#pragma once
// The two synchronisation objects a driver owns: the request lock that an
// abort holds while it waits, and the manual-reset event that is signalled
// while no command runs. The platform layer supplies them.

#include <memory>

namespace Vant {

class ICriticalSection {
public:
    virtual ~ICriticalSection() = default;
    virtual void Enter() = 0;
    virtual void Leave() = 0;
};

class IManualResetEvent {
public:
    virtual ~IManualResetEvent() = default;
    virtual void Set() = 0;
    virtual void Reset() = 0;
    virtual void Wait() = 0;  // without limit, until signalled
};

class TLockGuard {
public:
    explicit TLockGuard(ICriticalSection& Lock) : FLock(Lock) { FLock.Enter(); }
    ~TLockGuard() { FLock.Leave(); }
    TLockGuard(const TLockGuard&) = delete;
    TLockGuard& operator=(const TLockGuard&) = delete;

private:
    ICriticalSection& FLock;
};

// The standard library's primitives, for builds with no Win32 underneath.
std::unique_ptr<ICriticalSection> NewStdCriticalSection();
std::unique_ptr<IManualResetEvent> NewStdManualResetEvent(bool Signalled);

}  // namespace Vant
