#pragma once
// A serial port that plays a script: what each read finds, what each write is
// let through and whether XOFF holds the line after it, and the errors its
// calls fail with. It records every byte written and every timeout set.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SerialPort.h"
#include "TestPlatform.h"

namespace Vant::Test {

inline TConstBytes AsBytes(std::string_view Text)
{
    return {reinterpret_cast<const uint8_t*>(Text.data()), Text.size()};
}

class TScriptedPort final : public ISerialPort {
public:
    explicit TScriptedPort(TTestClock* AClock = nullptr) : FClock(AClock) {}

    // Reads. Bytes that arrive together are taken by as many reads as ask for
    // them; a silence is one read whose timeout runs out with nothing; once
    // the script is over every read times out.
    void Arrive(std::string_view Bytes);
    void Silence();
    // One read that waits until the port is cancelled (ten seconds at most).
    void HangUntilCancelled();

    // Writes. The next write lets at most Accept bytes through, leaves the
    // line held by XOFF or not, and takes ElapsedMs of port time; once the
    // script is over every write goes through whole.
    void AcceptWrite(int32_t Accept, bool HeldAfter = false, uint32_t ElapsedMs = 0);

    // Calls that fail with this system error code.
    std::optional<int32_t> LineSettingsError, TimeoutsError, PurgeError, WriteError, ReadError, FlushError, CloseError;

    // What the link did.
    std::string Output;               // every byte written, in order
    std::vector<std::string> Writes;  // each write call, as far as it went through
    std::vector<TPortTimeouts> TimeoutsSet;
    int32_t BaudRate = 0;
    int32_t Purges = 0;
    int32_t Flushes = 0;
    bool Closed = false;
    bool Cancelled() const;
    std::atomic<bool> Hanging{false};  // a read waits for the cancel
    // Bytes of the script no read has taken.
    size_t Unread() const;

    void SetLineSettings(int32_t ABaudRate) override;
    void SetBaudRate(int32_t ABaudRate) override;
    TPortTimeouts GetTimeouts() override;
    void SetTimeouts(const TPortTimeouts& Timeouts) override;
    void Purge() override;
    int32_t Write(TConstBytes Data) override;
    int32_t Read(TBytes Data) override;
    bool IsHeldByXoff() override { return FHeld; }
    void Flush() override;
    void Close() override;
    void CancelPending() override;
    void ClearCancel() override;

private:
    enum class TReadKind { Bytes, Silence, Hang };
    struct TReadStep {
        TReadKind Kind;
        std::string Bytes;
    };
    struct TWriteStep {
        int32_t Accept;
        bool HeldAfter;
        uint32_t ElapsedMs;
    };

    TTestClock* FClock;
    std::deque<TReadStep> FReads;
    std::deque<TWriteStep> FWrites;
    TPortTimeouts FTimeouts;
    bool FHeld = false;
    mutable std::mutex FCancelLock;
    std::condition_variable FCancelChanged;
    bool FCancelled = false;
};

}  // namespace Vant::Test
