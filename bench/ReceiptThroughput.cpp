// receipt_throughput BAUD [REPEATS]: the largest sales receipt of the
// connected generation, at BAUD against the simulated printer paced at the
// same speed. The receipt is filled, then closed: one 'J' and one 'K' whose
// request carries the header and every item. For the close, the wall time
// beside the wire time of the bytes that crossed the line both ways, 10 bits
// a byte.
//
// Then the driver's own work on the same receipt, without the line: a second
// driver object talks to a port that answers with the bytes the device sent
// in this run, and fills and closes the receipt REPEATS times (default 200).
// Its time per receipt, against the receipt's wire time, is the share of the
// close that is the driver's and not the line's.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "ReceiptWorkload.h"
#include "TestLine.h"
#include "VantErrors.h"
#include "VantrelFPrt.h"
#include "Win32Platform.h"

using namespace Vant;

namespace {

using TClock = std::chrono::steady_clock;

double MsSince(TClock::time_point Start)
{
    return std::chrono::duration<double, std::milli>(TClock::now() - Start).count();
}

// The bytes one stretch of work moved, as the driver reported them.
struct TTraffic {
    int64_t Sent = 0;
    int64_t Received = 0;
    int32_t Writes = 0;  // port writes that took bytes
    int64_t LongestWrite = 0;
    std::vector<uint8_t> Answers;  // every byte received, in order

    int64_t Bytes() const { return Sent + Received; }
};

// Counts the driver's bytes into whichever stretch is running.
void CountTraffic(TVantrelFPrt& Driver, TTraffic*& Current)
{
    Driver.OnDataSend = [&Current](TVantrelFPrt&, const void*, int32_t Size) {
        Current->Sent += Size;
        ++Current->Writes;
        Current->LongestWrite = std::max<int64_t>(Current->LongestWrite, Size);
    };
    Driver.OnDataReceive = [&Current](TVantrelFPrt&, const void* Data, int32_t Size) {
        Current->Received += Size;
        const auto* Bytes = static_cast<const uint8_t*>(Data);
        Current->Answers.insert(Current->Answers.end(), Bytes, Bytes + Size);
    };
}

// A port with the device's answers of this run: those of the opening once,
// then those of one receipt for every receipt rung. A read takes what is left
// of the answers of its stretch and never runs into the next; writes go
// nowhere.
class TReplayPort final : public ISerialPort {
public:
    TReplayPort(std::vector<uint8_t> OpenAnswers, std::vector<uint8_t> ReceiptAnswers)
        : FOpen(std::move(OpenAnswers)), FReceipt(std::move(ReceiptAnswers))
    {
    }

    void SetLineSettings(int32_t) override {}
    void SetBaudRate(int32_t) override {}
    TPortTimeouts GetTimeouts() override { return FTimeouts; }
    void SetTimeouts(const TPortTimeouts& Timeouts) override { FTimeouts = Timeouts; }
    void Purge() override {}  // nothing stray to drop: the answers are the device's own
    int32_t Write(TConstBytes Data) override { return int32_t(Data.size()); }
    int32_t Read(TBytes Data) override
    {
        if (FInOpen && FAt == FOpen.size()) {
            FInOpen = false;
            FAt = 0;
        }
        if (!FInOpen && FAt == FReceipt.size()) FAt = 0;
        const std::vector<uint8_t>& Answers = FInOpen ? FOpen : FReceipt;
        const size_t Count = std::min(Data.size(), Answers.size() - FAt);
        std::memcpy(Data.data(), Answers.data() + FAt, Count);
        FAt += Count;
        return int32_t(Count);
    }
    bool IsHeldByXoff() override { return false; }
    void Flush() override {}
    void Close() override {}
    void CancelPending() override {}
    void ClearCancel() override {}

private:
    std::vector<uint8_t> FOpen, FReceipt;
    bool FInOpen = true;
    size_t FAt = 0;
    TPortTimeouts FTimeouts;
};

// The Windows platform, with the replay as its one serial port.
class TReplayPlatform final : public IPlatform {
public:
    explicit TReplayPlatform(std::unique_ptr<ISerialPort> Port) : FPort(std::move(Port)) {}

    std::unique_ptr<ICriticalSection> NewCriticalSection() override { return FBase.NewCriticalSection(); }
    std::unique_ptr<IManualResetEvent> NewManualResetEvent(bool Signalled) override
    {
        return FBase.NewManualResetEvent(Signalled);
    }
    void YieldThread() override { FBase.YieldThread(); }
    uint64_t TickCountMs() override { return FBase.TickCountMs(); }
    TDateTime Now() override { return FBase.Now(); }
    std::unique_ptr<ISerialPort> OpenSerialPort(const std::string& Name) override
    {
        if (!FPort) return FBase.OpenSerialPort(Name);
        return std::move(FPort);
    }
    std::vector<uint8_t> ProtectSecret(TConstBytes Clear) override { return FBase.ProtectSecret(Clear); }
    std::optional<std::vector<uint8_t>> UnprotectSecret(TConstBytes Protected) override
    {
        return FBase.UnprotectSecret(Protected);
    }

private:
    IPlatform& FBase = Win32Platform();
    std::unique_ptr<ISerialPort> FPort;
};

// The 'K' request frame: STX, command and password, the header and the
// items, checksum and ETX.
int64_t FrameBytes(int32_t Count) { return 1 + 5 + 75 + 82LL * Count + 2 + 1; }

struct TOwnWork {
    double FillMs = 0;   // per receipt
    double CloseMs = 0;  // per receipt
    TTraffic Close;      // of the last receipt
};

// REPEATS receipts against the replay of the line's answers.
TOwnWork MeasureOwnWork(int Baud, const TTraffic& Open, const TTraffic& Close, int Repeats)
{
    TReplayPlatform Platform(std::make_unique<TReplayPort>(Open.Answers, Close.Answers));
    TVantrelFPrt Driver(nullptr, Platform);
    TTraffic Discarded;
    TTraffic* Current = &Discarded;
    CountTraffic(Driver, Current);
    Driver.SetBaudRate(Baud);
    Driver.Open();

    TOwnWork Work;
    for (int Round = 0; Round < Repeats; ++Round) {
        auto Start = TClock::now();
        const int32_t Count = Test::FillLargestReceipt(Driver);
        Work.FillMs += MsSince(Start);
        Work.Close = {};
        Current = &Work.Close;
        Start = TClock::now();
        Test::CloseLargestReceipt(Driver, Count);
        Work.CloseMs += MsSince(Start);
        Current = &Discarded;
        Discarded = {};
    }
    Driver.Close(false);
    Work.FillMs /= Repeats;
    Work.CloseMs /= Repeats;
    return Work;
}

}  // namespace

int main(int argc, char** argv)
{
    const int Baud = argc >= 2 && argc <= 3 ? std::atoi(argv[1]) : 0;
    const int Repeats = argc == 3 ? std::atoi(argv[2]) : 200;
    const auto PortNum = TestPortNum();
    if (Baud <= 0 || Repeats <= 0 || !PortNum) {
        std::fprintf(stderr, "usage: receipt_throughput BAUD [REPEATS], with the port in VANT_TEST_COM\n");
        return 2;
    }

    TVantrelFPrt Driver(nullptr, Win32Platform());
    TTraffic Open, Fill, Close;
    TTraffic* Current = &Open;
    CountTraffic(Driver, Current);
    int32_t Count = 0, Generation = 0;
    double FillMs = 0, CloseMs = 0;
    try {
        Driver.SetPortNum(*PortNum);
        Driver.SetBaudRate(Baud);  // closed: only stored for the opening
        Driver.Open();
        Generation = Driver.Generation();
        Current = &Fill;
        auto Start = TClock::now();
        Count = Test::FillLargestReceipt(Driver);
        FillMs = MsSince(Start);
        // The pseudo-terminal takes the whole 'K' frame the moment it is
        // written, where a serial port's write returns once the bytes are on
        // the wire; the wait for the answer, which starts there, has to
        // cover the time the device still needs to take the frame in.
        const int32_t FrameMs = int32_t(FrameBytes(Count) * 10LL * 1000 / Baud) + 1;
        Driver.SetInternalTimeout(Driver.InternalTimeout() + FrameMs);
        Driver.SetExternalTimeout(Driver.ExternalTimeout() + FrameMs);
        Current = &Close;
        Start = TClock::now();
        Test::CloseLargestReceipt(Driver, Count);
        CloseMs = MsSince(Start);
        Current = &Open;
        Driver.Close(false);
    } catch (const EBaseError& E) {
        std::fprintf(stderr, "failed on the line: %s (error %d.%d)\n", TextToUtf8(E.Message()).c_str(),
                     int(Driver.ErrCode()), int(Driver.ErrCodeEx()));
        return 1;
    }
    if (Fill.Bytes() != 0) {
        std::fprintf(stderr, "the fill talked to the device: %lld bytes\n", (long long)Fill.Bytes());
        return 1;
    }

    TOwnWork Own;
    try {
        Own = MeasureOwnWork(Baud, Open, Close, Repeats);
    } catch (const EBaseError& E) {
        std::fprintf(stderr, "failed against the replay: %s\n", TextToUtf8(E.Message()).c_str());
        return 1;
    }
    // The same frames as on the line, or the replay measured something else.
    if (Own.Close.Sent != Close.Sent || Own.Close.Received != Close.Received) {
        std::fprintf(stderr, "the replay moved %lld/%lld bytes, the line %lld/%lld\n", (long long)Own.Close.Sent,
                     (long long)Own.Close.Received, (long long)Close.Sent, (long long)Close.Received);
        return 1;
    }

    const double WireMs = Close.Bytes() * 10.0 * 1000.0 / Baud;
    std::printf("%6d baud  receipt of %d items, generation %d: close %lld bytes out in %d writes (longest %lld), "
                "%lld in\n",
                Baud, int(Count), int(Generation), (long long)Close.Sent, int(Close.Writes),
                (long long)Close.LongestWrite, (long long)Close.Received);
    std::printf("%6d baud  on the line   fill wall %8.2f ms   close wall %9.1f ms  wire %9.1f ms  ratio %.3f\n", Baud,
                FillMs, CloseMs, WireMs, CloseMs / WireMs);
    std::printf("%6d baud  driver alone  fill %8.3f ms   close %8.3f ms   (mean of %d)  "
                "fill + close %.4f%% of the wire time\n",
                Baud, Own.FillMs, Own.CloseMs, Repeats, 100.0 * (Own.FillMs + Own.CloseMs) / WireMs);
    return 0;
}
