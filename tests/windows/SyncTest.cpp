#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <thread>

#include "Win32Platform.h"
#include "Win32Sync.h"

namespace Vant {
namespace {

// Long enough for a thread that should not get through to have got through.
constexpr DWORD SettleMs = 100;

TEST(Win32Sync, CriticalSectionIsReentrantAndShutsOutOtherThreads)
{
    TWin32CriticalSection Section;
    Section.Enter();
    Section.Enter();
    Section.Leave();  // still held once

    std::atomic<bool> Entered = false;
    std::thread Other([&] {
        Section.Enter();
        Entered = true;
        Section.Leave();
    });
    Sleep(SettleMs);
    EXPECT_FALSE(Entered);
    Section.Leave();
    Other.join();
    EXPECT_TRUE(Entered);
}

TEST(Win32Sync, EventHoldsWaitersUntilSetAndStaysSet)
{
    TWin32ManualResetEvent Event(true);
    Event.Wait();  // signalled from the start: returns at once
    Event.Wait();  // manual reset: a wait does not consume it

    Event.Reset();
    std::atomic<bool> Woken = false;
    std::thread Waiter([&] {
        Event.Wait();
        Woken = true;
    });
    Sleep(SettleMs);
    EXPECT_FALSE(Woken);
    Event.Set();
    Waiter.join();
    EXPECT_TRUE(Woken);

    TWin32ManualResetEvent Unsignalled(false);
    EXPECT_EQ(WaitForSingleObject(Unsignalled.Handle(), 0), DWORD(WAIT_TIMEOUT));
}

TEST(Win32Platform, IsOneObjectWithWorkingParts)
{
    IPlatform& Platform = Win32Platform();
    EXPECT_EQ(&Platform, &Win32Platform());

    auto Event = Platform.NewManualResetEvent(true);
    Event->Wait();
    auto Section = Platform.NewCriticalSection();
    TLockGuard Lock(*Section);

    const uint64_t Before = Platform.TickCountMs();
    Sleep(200);
    Platform.YieldThread();
    const uint64_t Elapsed = Platform.TickCountMs() - Before;  // milliseconds, coarse ones
    EXPECT_GE(Elapsed, 150u);
    EXPECT_LT(Elapsed, 1000u);
}

}  // namespace
}  // namespace Vant
