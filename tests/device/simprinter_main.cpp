// simprinter: the simulated printer on a pseudo-terminal, for the driver
// running under Wine. It prints the path of the terminal's slave side on one
// line, keeps that side open itself so the terminal outlives every client, and
// serves the printer on the master side until SIGTERM or SIGINT.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "SimPrinter.h"
#include "Wire.h"

namespace {

constexpr const char Usage[] =
    "usage: simprinter [--row N] [--baud B] [--log FILE] [--tick MS] [fault...] [--count N]\n"
    "  --row N          identify as row N of the identification table (default 2)\n"
    "  --baud B         let bytes cross the line, either way, no faster than B baud\n"
    "                   carries them, 10 bits a byte; a speed change by the host\n"
    "                   changes it too (0: unpaced)\n"
    "  --log FILE       append the bytes of each direction as hex lines ('>' host, '<' device)\n"
    "  --tick MS        how long one silent read lasts for --stall (default 100)\n"
    "  --xoff-after N   once the N-th answer is out, stop the host's line with XOFF for good\n"
    "  --every N        beyond the planned faults, every N-th answer is lost, damaged (a\n"
    "                   flipped result digit), late or busy (3 ACKs), in turn\n"
    "faults, for the first --count answers after the --healthy ones (default every answer):\n"
    "  --healthy N      the first N answers are healthy (default 0)\n"
    "  --ack N          N ACKs before the answer\n"
    "  --ack-interval MS  the line is quiet for MS after each ACK\n"
    "  --enq HH         an ENQ round with status byte HH, waiting for EOT or SOH (repeatable)\n"
    "  --give-up N      the result after SOH (default 10)\n"
    "  --silent         no answer at all\n"
    "  --late           the answer waits for the host's next request, and leaves ahead of its answer\n"
    "  --result N       refuse every command with result N\n"
    "  --echo C         echo the letter C\n"
    "  --stray HEX      send these bytes before the answer, e.g. FF15\n"
    "  --stall K,M      after K bytes of the answer frame, M silent reads\n"
    "  --damage I:KIND[:HH]  flip (XOR HH), drop, dup or replace (by HH) byte I of the frame\n"
    "  --cut N          send only the first N bytes of the frame\n";

volatile sig_atomic_t StopRequested = 0;
void RequestStop(int) { StopRequested = 1; }

struct TUsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

template <typename T>
T Number(std::string_view Text, int Base = 10)
{
    T Value{};
    const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value, Base);
    if (Error != std::errc() || End != Text.data() + Text.size())
        throw TUsageError("not a number: " + std::string(Text));
    return Value;
}

std::vector<uint8_t> HexBytes(std::string_view Text)
{
    if (Text.size() % 2 != 0) throw TUsageError("odd count of hex digits: " + std::string(Text));
    std::vector<uint8_t> Bytes;
    for (size_t At = 0; At < Text.size(); At += 2) Bytes.push_back(Number<uint8_t>(Text.substr(At, 2), 16));
    return Bytes;
}

Sim::TDamage Damage(std::string_view Text)
{
    const size_t First = Text.find(':');
    if (First == std::string_view::npos) throw TUsageError("--damage needs I:KIND");
    const size_t Second = Text.find(':', First + 1);
    const std::string_view Kind =
        Text.substr(First + 1, Second == std::string_view::npos ? Text.npos : Second - First - 1);
    Sim::TDamage Damage;
    Damage.Index = Number<size_t>(Text.substr(0, First));
    if (Second != std::string_view::npos) Damage.Value = Number<uint8_t>(Text.substr(Second + 1), 16);
    if (Kind == "flip")
        Damage.Kind = Sim::TDamageKind::Flip;
    else if (Kind == "drop")
        Damage.Kind = Sim::TDamageKind::Drop;
    else if (Kind == "dup")
        Damage.Kind = Sim::TDamageKind::Duplicate;
    else if (Kind == "replace")
        Damage.Kind = Sim::TDamageKind::Replace;
    else
        throw TUsageError("no such damage: " + std::string(Kind));
    return Damage;
}

struct TOptions {
    int Row = 2;
    int Baud = 0;
    std::string LogPath;
    int TickMs = 100;
    Sim::TFault Fault;
    bool Faulty = false;
    size_t Healthy = 0;
    size_t Count = SIZE_MAX;
    int AckIntervalMs = 0;
    size_t XoffAfter = 0;  // 0: never
    size_t Every = 0;      // 0: no periodic faults
};

TOptions ParseOptions(int Argc, char** Argv)
{
    TOptions Options;
    for (int At = 1; At < Argc; ++At) {
        const std::string_view Name = Argv[At];
        auto Value = [&]() -> std::string_view {
            if (At + 1 >= Argc) throw TUsageError(std::string(Name) + " needs a value");
            return Argv[++At];
        };
        Sim::TFault& Fault = Options.Fault;
        const bool IsFault = Name != "--row" && Name != "--baud" && Name != "--log" && Name != "--tick" &&
                             Name != "--count" && Name != "--give-up" && Name != "--healthy" &&
                             Name != "--xoff-after" && Name != "--every";
        if (Name == "--row")
            Options.Row = Number<int>(Value());
        else if (Name == "--baud")
            Options.Baud = Number<int>(Value());
        else if (Name == "--log")
            Options.LogPath = Value();
        else if (Name == "--tick")
            Options.TickMs = Number<int>(Value());
        else if (Name == "--count")
            Options.Count = Number<size_t>(Value());
        else if (Name == "--healthy")
            Options.Healthy = Number<size_t>(Value());
        else if (Name == "--xoff-after")
            Options.XoffAfter = Number<size_t>(Value());
        else if (Name == "--every")
            Options.Every = Number<size_t>(Value());
        else if (Name == "--ack-interval")
            Options.AckIntervalMs = Number<int>(Value());
        else if (Name == "--give-up")
            Fault.GiveUpResult = Number<int16_t>(Value());
        else if (Name == "--ack")
            Fault.Acks = Number<int>(Value());
        else if (Name == "--enq")
            Fault.Enquiries.push_back(Number<uint8_t>(Value(), 16));
        else if (Name == "--silent")
            Fault.Silent = true;
        else if (Name == "--late")
            Fault.Late = true;
        else if (Name == "--result")
            Fault.Result = Number<int16_t>(Value());
        else if (Name == "--echo") {
            const std::string_view Letter = Value();
            if (Letter.size() != 1) throw TUsageError("--echo takes one letter");
            Fault.Echo = static_cast<uint8_t>(Letter[0]);
        } else if (Name == "--stray")
            Fault.Stray = HexBytes(Value());
        else if (Name == "--stall") {
            const std::string_view Text = Value();
            const size_t Comma = Text.find(',');
            if (Comma == std::string_view::npos) throw TUsageError("--stall takes K,M");
            Fault.Stall = Sim::TStall{Number<size_t>(Text.substr(0, Comma)), Number<int>(Text.substr(Comma + 1))};
        } else if (Name == "--damage")
            Fault.Damages.push_back(Damage(Value()));
        else if (Name == "--cut")
            Fault.CutAfter = Number<size_t>(Value());
        else
            throw TUsageError("unknown option: " + std::string(Name));
        Options.Faulty = Options.Faulty || IsFault;
    }
    if (Options.Baud < 0 || Options.TickMs < 0 || Options.AckIntervalMs < 0)
        throw TUsageError("--baud, --tick and --ack-interval cannot be negative");
    return Options;
}

// The faults of --every, in turn.
std::vector<Sim::TFault> LineFaults()
{
    Sim::TFault Lost;
    Lost.Silent = true;
    Sim::TFault Damaged;
    Damaged.Damages.push_back({3, Sim::TDamageKind::Flip, 0x01});
    Sim::TFault Late;
    Late.Late = true;
    Sim::TFault Busy;
    Busy.Acks = 3;
    return {Lost, Damaged, Late, Busy};
}

// Hex lines, one per run of bytes in one direction. Each byte is in the file
// before it is on the line: a host that has read an answer finds it logged,
// and everything it sent before it, however late this process runs again.
class TTrafficLog {
public:
    explicit TTrafficLog(const std::string& Path)
    {
        if (!Path.empty() && (FFile = std::fopen(Path.c_str(), "a")) == nullptr)
            throw std::runtime_error("cannot open the log " + Path + ": " + std::strerror(errno));
    }
    ~TTrafficLog()
    {
        if (FFile == nullptr) return;
        EndLine();
        std::fclose(FFile);
    }
    TTrafficLog(const TTrafficLog&) = delete;
    TTrafficLog& operator=(const TTrafficLog&) = delete;

    void Add(char Direction, const uint8_t* Data, size_t Size)
    {
        if (FFile == nullptr || Size == 0) return;
        if (Direction != FDirection) {
            EndLine();
            std::fputc(Direction, FFile);
            FDirection = Direction;
        }
        for (size_t At = 0; At < Size; ++At) std::fprintf(FFile, " %02X", Data[At]);
        std::fflush(FFile);
    }
    void EndLine()
    {
        if (FFile == nullptr || FDirection == 0) return;
        std::fputc('\n', FFile);
        std::fflush(FFile);
        FDirection = 0;
    }

private:
    std::FILE* FFile = nullptr;
    char FDirection = 0;
};

class TFd {
public:
    explicit TFd(int Fd) : FFd(Fd)
    {
        if (Fd < 0) throw std::runtime_error(std::string("pseudo-terminal: ") + std::strerror(errno));
    }
    ~TFd() { ::close(FFd); }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return FFd; }

private:
    int FFd;
};

void Check(int Result, const char* What)
{
    if (Result < 0) throw std::runtime_error(std::string(What) + ": " + std::strerror(errno));
}

// The line is busy for each byte's 10 bits, in each direction on its own: a
// byte is handed over, or taken in, only once it would have arrived whole.
class TLinePacer {
public:
    using TClock = std::chrono::steady_clock;

    explicit TLinePacer(int Baud) : FBaud(Baud) {}
    bool Paced() const { return FBaud > 0; }
    void SetBaud(int Baud) { FBaud = Baud; }
    // Continued: the bytes were ready while the ones before were still on
    // the line, so they follow them without a gap however late this loop
    // woke up to pass them on; the oversleeping of each wait must not add up.
    void Carry(size_t Bytes, bool Continued)
    {
        if (FBaud <= 0) return;
        FFree = Start(FFree, Continued) + Duration(Bytes);
        std::this_thread::sleep_until(FFree);
    }
    // The host's bytes come through the terminal all at once, the moment they
    // are written; on the line they would still be arriving.
    void Arrive(size_t Bytes, bool Continued)
    {
        if (FBaud <= 0) return;
        FArrived = Start(FArrived, Continued) + Duration(Bytes);
        std::this_thread::sleep_until(FArrived);
    }
    // One byte at a time on a paced line, so that the host can read the
    // first bytes of an answer while the last are still coming.
    size_t Chunk() const { return FBaud <= 0 ? 256 : 1; }

private:
    static TClock::time_point Start(TClock::time_point Free, bool Continued)
    {
        return Continued ? Free : std::max(Free, TClock::now());
    }
    TClock::duration Duration(size_t Bytes) const
    {
        return std::chrono::duration_cast<TClock::duration>(std::chrono::duration<double>(10.0 * Bytes / FBaud));
    }

    int FBaud;
    TClock::time_point FFree = TClock::now();
    TClock::time_point FArrived = TClock::now();
};

char SpeedCodeOf(int Baud)
{
    switch (Baud) {
    case 9600:
        return '0';
    case 19200:
        return '1';
    case 57600:
        return '2';
    case 115200:
        return '3';
    default:
        return 0;
    }
}

void WriteAll(int Fd, const uint8_t* Data, size_t Size)
{
    while (Size > 0 && !StopRequested) {
        const ssize_t Written = ::write(Fd, Data, Size);
        if (Written < 0 && errno == EINTR) continue;
        Check(static_cast<int>(Written), "write");
        Data += Written;
        Size -= static_cast<size_t>(Written);
    }
}

int Serve(const TOptions& Options)
{
    Sim::TSimPrinter Printer;
    Printer.SetIdentity(Options.Row);
    if (const char Code = SpeedCodeOf(Options.Baud)) Printer.SetSpeedCode(Code);
    if (Options.Faulty) {
        Printer.Plan({}, Options.Healthy);
        Printer.Plan(Options.Fault, Options.Count);
    }
    if (Options.Every > 0) Printer.PlanEvery(Options.Every, LineFaults());

    TFd Master(::posix_openpt(O_RDWR | O_NOCTTY));
    Check(::grantpt(Master.Get()), "grantpt");
    Check(::unlockpt(Master.Get()), "unlockpt");
    const std::string SlavePath = ::ptsname(Master.Get());
    // Held open so that the terminal stays up while clients come and go.
    TFd Slave(::open(SlavePath.c_str(), O_RDWR | O_NOCTTY));
    termios Raw{};
    Check(::tcgetattr(Slave.Get(), &Raw), "tcgetattr");
    ::cfmakeraw(&Raw);
    Check(::tcsetattr(Slave.Get(), TCSANOW, &Raw), "tcsetattr");

    TTrafficLog Log(Options.LogPath);
    TLinePacer Pacer(Options.Baud);
    // The kernel lets a sleep end late by the thread's timer slack, 50 microseconds
    // unless told otherwise: every paced byte that ends an answer or a
    // request would come that much late, and the host be charged for it.
    if (Pacer.Paced()) ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    std::printf("%s\n", SlavePath.c_str());
    std::fflush(stdout);

    bool XoffSent = false;
    bool TakingIn = false;  // the last thing the device did was to take in host bytes
    std::vector<uint8_t> Buffer(4096);
    while (!StopRequested) {
        // With --ack-interval the bytes go one by one, so that each ACK can
        // be followed by its quiet time.
        const size_t Chunk = Options.AckIntervalMs > 0 ? 1 : Pacer.Chunk();
        bool Continued = false;
        while (const size_t Count = Printer.Send(Buffer.data(), std::min(Chunk, Buffer.size()))) {
            Pacer.Carry(Count, Continued);
            Continued = Options.AckIntervalMs == 0;
            TakingIn = false;
            Log.Add('<', Buffer.data(), Count);
            WriteAll(Master.Get(), Buffer.data(), Count);
            if (Options.AckIntervalMs > 0 && Buffer[0] == Sim::ACK)
                std::this_thread::sleep_for(std::chrono::milliseconds(Options.AckIntervalMs));
        }
        // A speed change takes effect once its answer is out.
        if (Pacer.Paced() && Printer.BaudRate() > 0) Pacer.SetBaud(Printer.BaudRate());
        if (Options.XoffAfter > 0 && !XoffSent && Printer.Requests().size() >= Options.XoffAfter) {
            const uint8_t Xoff = 0x13;
            Pacer.Carry(1, false);
            Log.Add('<', &Xoff, 1);
            WriteAll(Master.Get(), &Xoff, 1);
            XoffSent = true;
        }

        // Host bytes that are waiting right after the device took in the
        // ones before came while it was taking them in.
        pollfd Wait{Master.Get(), POLLIN, 0};
        int Ready = ::poll(&Wait, 1, 0);
        bool Waiting = Ready > 0 && TakingIn;
        if (Ready == 0) Ready = ::poll(&Wait, 1, Options.TickMs);
        TakingIn = false;
        if (Ready < 0 && errno == EINTR) continue;
        Check(Ready, "poll");
        if (Ready == 0) {
            Log.EndLine();
            continue;
        }
        const ssize_t Count = ::read(Master.Get(), Buffer.data(), Buffer.size());
        if (Count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        Check(static_cast<int>(Count), "read");
        Pacer.Arrive(static_cast<size_t>(Count), Waiting);
        TakingIn = true;
        Printer.Receive(Buffer.data(), static_cast<size_t>(Count));
        Log.Add('>', Buffer.data(), static_cast<size_t>(Count));
    }
    return 0;
}

}  // namespace

int main(int Argc, char** Argv)
{
    struct sigaction Stop {};
    Stop.sa_handler = RequestStop;  // no SA_RESTART: a blocked poll or write returns
    sigemptyset(&Stop.sa_mask);
    sigaction(SIGTERM, &Stop, nullptr);
    sigaction(SIGINT, &Stop, nullptr);
    try {
        return Serve(ParseOptions(Argc, Argv));
    } catch (const TUsageError& Error) {
        std::fprintf(stderr, "simprinter: %s\n%s", Error.what(), Usage);
        return 2;
    } catch (const std::exception& Error) {
        std::fprintf(stderr, "simprinter: %s\n", Error.what());
        return 1;
    }
}
