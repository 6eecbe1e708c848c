/*
 * Plays two queues from the front: reads use up FReads, writes use up FWrites, and an empty queue
 * gives a timeout or a whole write. The error fields are consulted call by call and stay set, so a
 * failure repeats until the test resets it. The mutex guards only the cancel flag; the queues and
 * the records have no lock of their own.
 */
#include "ScriptedPort.h"

#include <algorithm>
#include <chrono>

#include "Exceptions.h"

namespace Vant::Test {

namespace {

void FailWith(const std::optional<int32_t>& Error)
{
    if (Error) throw ESystemError(*Error, u"scripted port failure");
}

}  // namespace

void TScriptedPort::Arrive(std::string_view Bytes)
{
    // An empty step would make Read return 0, just like a silence.
    if (!Bytes.empty()) FReads.push_back({TReadKind::Bytes, std::string(Bytes)});
}

void TScriptedPort::Silence() { FReads.push_back({TReadKind::Silence, {}}); }

void TScriptedPort::HangUntilCancelled() { FReads.push_back({TReadKind::Hang, {}}); }

void TScriptedPort::AcceptWrite(int32_t Accept, bool HeldAfter, uint32_t ElapsedMs)
{
    FWrites.push_back({Accept, HeldAfter, ElapsedMs});
}

bool TScriptedPort::Cancelled() const
{
    std::lock_guard Lock(FCancelLock);
    return FCancelled;
}

size_t TScriptedPort::Unread() const
{
    size_t Count = 0;
    for (const TReadStep& Step : FReads) Count += Step.Bytes.size();
    return Count;
}

void TScriptedPort::SetLineSettings(int32_t ABaudRate)
{
    FailWith(LineSettingsError);
    BaudRate = ABaudRate;
}

void TScriptedPort::SetBaudRate(int32_t ABaudRate)
{
    FailWith(LineSettingsError);
    BaudRate = ABaudRate;
}

TPortTimeouts TScriptedPort::GetTimeouts()
{
    FailWith(TimeoutsError);
    return FTimeouts;
}

void TScriptedPort::SetTimeouts(const TPortTimeouts& Timeouts)
{
    FailWith(TimeoutsError);
    FTimeouts = Timeouts;
    TimeoutsSet.push_back(Timeouts);
}

void TScriptedPort::Purge()
{
    FailWith(PurgeError);
    ++Purges;
}

int32_t TScriptedPort::Write(TConstBytes Data)
{
    // A cancelled write uses up no step and raises no WriteError, so the script resumes after
    // ClearCancel.
    if (Cancelled()) return 0;
    FailWith(WriteError);
    TWriteStep Step{int32_t(Data.size()), false, 0};
    if (!FWrites.empty()) {
        Step = FWrites.front();
        FWrites.pop_front();
    }
    // A negative Accept counts as 0. With 5 bytes offered and Accept 3, three go out and 3 is
    // returned; the rest is the caller's to send again.
    const size_t Count = std::min(Data.size(), size_t(std::max(Step.Accept, 0)));
    const std::string Through(Data.begin(), Data.begin() + ptrdiff_t(Count));
    Output += Through;
    Writes.push_back(Through);
    FHeld = Step.HeldAfter;
    if (FClock) FClock->Ms += Step.ElapsedMs;
    return int32_t(Count);
}

int32_t TScriptedPort::Read(TBytes Data)
{
    FailWith(ReadError);
    if (FReads.empty() || Cancelled()) return 0;
    TReadStep& Step = FReads.front();
    switch (Step.Kind) {
    case TReadKind::Silence:
        FReads.pop_front();
        return 0;
    case TReadKind::Hang: {
        std::unique_lock Lock(FCancelLock);
        // Set under the lock, so a CancelPending prompted by it gets the lock only once wait_for
        // has released it.
        Hanging = true;
        // A port that is never cancelled fails the test rather than hanging it.
        FCancelChanged.wait_for(Lock, std::chrono::seconds(10), [this] { return FCancelled; });
        Hanging = false;
        Lock.unlock();
        FReads.pop_front();
        return 0;
    }
    case TReadKind::Bytes:
        break;
    }
    const size_t Count = std::min(Data.size(), Step.Bytes.size());
    std::copy_n(Step.Bytes.begin(), Count, Data.begin());
    // What did not fit stays at the front: 5 bytes read 2 at a time come as 2, 2 and 1. One read
    // never joins two steps.
    Step.Bytes.erase(0, Count);
    if (Step.Bytes.empty()) FReads.pop_front();
    return int32_t(Count);
}

void TScriptedPort::Flush()
{
    // Counted before the failure, unlike Purge, so a failed flush still shows.
    ++Flushes;
    FailWith(FlushError);
}

void TScriptedPort::Close()
{
    Closed = true;
    FailWith(CloseError);
}

void TScriptedPort::CancelPending()
{
    std::lock_guard Lock(FCancelLock);
    FCancelled = true;
    FCancelChanged.notify_all();
}

void TScriptedPort::ClearCancel()
{
    std::lock_guard Lock(FCancelLock);
    FCancelled = false;
}

}  // namespace Vant::Test
