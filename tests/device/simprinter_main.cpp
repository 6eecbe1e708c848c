// simprinter: the simulated printer on a pseudo-terminal, for the driver
// running under Wine. It prints the path of the terminal's slave side on one
// line, keeps that side open itself so the terminal outlives every client, and
// serves the printer on the master side until SIGTERM or SIGINT.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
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

namespace {

constexpr const char Usage[] =
    "usage: simprinter [--row N] [--baud B] [--log FILE] [--tick MS] [fault...] [--count N]\n"
    "  --row N          identify as row N of the identification table (default 2)\n"
    "  --baud B         let bytes leave no faster than B baud carries them, 10 bits\n"
    "                   a byte; a speed change by the host changes it too (0: unpaced)\n"
    "  --log FILE       append the bytes of each direction as hex lines ('>' host, '<' device)\n"
    "  --tick MS        how long one silent read lasts for --stall (default 100)\n"
    "faults, for the first --count answers (default every answer):\n"
    "  --ack N          N ACKs before the answer\n"
    "  --enq HH         an ENQ round with status byte HH, waiting for EOT or SOH (repeatable)\n"
    "  --give-up N      the result after SOH (default 10)\n"
    "  --silent         no answer at all\n"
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
T Number(std::string_view Text, int Base = 10) {
    T Value{};
    const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value, Base);
    if (Error != std::errc() || End != Text.data() + Text.size())
        throw TUsageError("not a number: " + std::string(Text));
    return Value;
}

std::vector<uint8_t> HexBytes(std::string_view Text) {
    if (Text.size() % 2 != 0) throw TUsageError("odd count of hex digits: " + std::string(Text));
    std::vector<uint8_t> Bytes;
    for (size_t At = 0; At < Text.size(); At += 2) Bytes.push_back(Number<uint8_t>(Text.substr(At, 2), 16));
    return Bytes;
}

Sim::TDamage Damage(std::string_view Text) {
    const size_t First = Text.find(':');
    if (First == std::string_view::npos) throw TUsageError("--damage needs I:KIND");
    const size_t Second = Text.find(':', First + 1);
    const std::string_view Kind = Text.substr(First + 1, Second == std::string_view::npos ? Text.npos : Second - First - 1);
    Sim::TDamage Damage;
    Damage.Index = Number<size_t>(Text.substr(0, First));
    if (Second != std::string_view::npos) Damage.Value = Number<uint8_t>(Text.substr(Second + 1), 16);
    if (Kind == "flip") Damage.Kind = Sim::TDamageKind::Flip;
    else if (Kind == "drop") Damage.Kind = Sim::TDamageKind::Drop;
    else if (Kind == "dup") Damage.Kind = Sim::TDamageKind::Duplicate;
    else if (Kind == "replace") Damage.Kind = Sim::TDamageKind::Replace;
    else throw TUsageError("no such damage: " + std::string(Kind));
    return Damage;
}

struct TOptions {
    int Row = 2;
    int Baud = 0;
    std::string LogPath;
    int TickMs = 100;
    Sim::TFault Fault;
    bool Faulty = false;
    size_t Count = SIZE_MAX;
};

TOptions ParseOptions(int Argc, char** Argv) {
    TOptions Options;
    for (int At = 1; At < Argc; ++At) {
        const std::string_view Name = Argv[At];
        auto Value = [&]() -> std::string_view {
            if (At + 1 >= Argc) throw TUsageError(std::string(Name) + " needs a value");
            return Argv[++At];
        };
        Sim::TFault& Fault = Options.Fault;
        const bool IsFault = Name != "--row" && Name != "--baud" && Name != "--log" && Name != "--tick" &&
                             Name != "--count" && Name != "--give-up";
        if (Name == "--row") Options.Row = Number<int>(Value());
        else if (Name == "--baud") Options.Baud = Number<int>(Value());
        else if (Name == "--log") Options.LogPath = Value();
        else if (Name == "--tick") Options.TickMs = Number<int>(Value());
        else if (Name == "--count") Options.Count = Number<size_t>(Value());
        else if (Name == "--give-up") Fault.GiveUpResult = Number<int16_t>(Value());
        else if (Name == "--ack") Fault.Acks = Number<int>(Value());
        else if (Name == "--enq") Fault.Enquiries.push_back(Number<uint8_t>(Value(), 16));
        else if (Name == "--silent") Fault.Silent = true;
        else if (Name == "--result") Fault.Result = Number<int16_t>(Value());
        else if (Name == "--echo") {
            const std::string_view Letter = Value();
            if (Letter.size() != 1) throw TUsageError("--echo takes one letter");
            Fault.Echo = static_cast<uint8_t>(Letter[0]);
        } else if (Name == "--stray") Fault.Stray = HexBytes(Value());
        else if (Name == "--stall") {
            const std::string_view Text = Value();
            const size_t Comma = Text.find(',');
            if (Comma == std::string_view::npos) throw TUsageError("--stall takes K,M");
            Fault.Stall = Sim::TStall{Number<size_t>(Text.substr(0, Comma)), Number<int>(Text.substr(Comma + 1))};
        } else if (Name == "--damage") Fault.Damages.push_back(Damage(Value()));
        else if (Name == "--cut") Fault.CutAfter = Number<size_t>(Value());
        else throw TUsageError("unknown option: " + std::string(Name));
        Options.Faulty = Options.Faulty || IsFault;
    }
    if (Options.Baud < 0 || Options.TickMs < 0) throw TUsageError("--baud and --tick cannot be negative");
    return Options;
}

// Hex lines, one per run of bytes in one direction.
class TTrafficLog {
public:
    explicit TTrafficLog(const std::string& Path) {
        if (!Path.empty() && (FFile = std::fopen(Path.c_str(), "a")) == nullptr)
            throw std::runtime_error("cannot open the log " + Path + ": " + std::strerror(errno));
    }
    ~TTrafficLog() {
        if (FFile == nullptr) return;
        EndLine();
        std::fclose(FFile);
    }
    TTrafficLog(const TTrafficLog&) = delete;
    TTrafficLog& operator=(const TTrafficLog&) = delete;

    void Add(char Direction, const uint8_t* Data, size_t Size) {
        if (FFile == nullptr || Size == 0) return;
        if (Direction != FDirection) {
            EndLine();
            std::fputc(Direction, FFile);
            FDirection = Direction;
        }
        for (size_t At = 0; At < Size; ++At) std::fprintf(FFile, " %02X", Data[At]);
    }
    void EndLine() {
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
    explicit TFd(int Fd) : FFd(Fd) {
        if (Fd < 0) throw std::runtime_error(std::string("pseudo-terminal: ") + std::strerror(errno));
    }
    ~TFd() { ::close(FFd); }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return FFd; }

private:
    int FFd;
};

void Check(int Result, const char* What) {
    if (Result < 0) throw std::runtime_error(std::string(What) + ": " + std::strerror(errno));
}

// The line is busy for each byte's 10 bits; a byte is handed over only once
// it would have arrived whole.
class TLinePacer {
public:
    using TClock = std::chrono::steady_clock;

    explicit TLinePacer(int Baud) : FBaud(Baud) {}
    bool Paced() const { return FBaud > 0; }
    void SetBaud(int Baud) { FBaud = Baud; }
    void Carry(size_t Bytes) {
        if (FBaud <= 0) return;
        FFree = std::max(FFree, TClock::now()) +
                std::chrono::duration_cast<TClock::duration>(std::chrono::duration<double>(10.0 * Bytes / FBaud));
        std::this_thread::sleep_until(FFree);
    }
    // About a millisecond of bytes at a time, at least one.
    size_t Chunk() const { return FBaud <= 0 ? 256 : std::max<size_t>(1, static_cast<size_t>(FBaud) / 10000); }

private:
    int FBaud;
    TClock::time_point FFree = TClock::now();
};

char SpeedCodeOf(int Baud) {
    switch (Baud) {
        case 9600: return '0';
        case 19200: return '1';
        case 57600: return '2';
        case 115200: return '3';
        default: return 0;
    }
}

void WriteAll(int Fd, const uint8_t* Data, size_t Size) {
    while (Size > 0 && !StopRequested) {
        const ssize_t Written = ::write(Fd, Data, Size);
        if (Written < 0 && errno == EINTR) continue;
        Check(static_cast<int>(Written), "write");
        Data += Written;
        Size -= static_cast<size_t>(Written);
    }
}

int Serve(const TOptions& Options) {
    Sim::TSimPrinter Printer;
    Printer.SetIdentity(Options.Row);
    if (const char Code = SpeedCodeOf(Options.Baud)) Printer.SetSpeedCode(Code);
    if (Options.Faulty) Printer.Plan(Options.Fault, Options.Count);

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
    std::printf("%s\n", SlavePath.c_str());
    std::fflush(stdout);

    std::vector<uint8_t> Buffer(4096);
    while (!StopRequested) {
        while (const size_t Count = Printer.Send(Buffer.data(), std::min(Pacer.Chunk(), Buffer.size()))) {
            Pacer.Carry(Count);
            WriteAll(Master.Get(), Buffer.data(), Count);
            Log.Add('<', Buffer.data(), Count);
        }
        // A speed change takes effect once its answer is out.
        if (Pacer.Paced() && Printer.BaudRate() > 0) Pacer.SetBaud(Printer.BaudRate());

        pollfd Wait{Master.Get(), POLLIN, 0};
        const int Ready = ::poll(&Wait, 1, Options.TickMs);
        if (Ready < 0 && errno == EINTR) continue;
        Check(Ready, "poll");
        if (Ready == 0) {
            Log.EndLine();
            continue;
        }
        const ssize_t Count = ::read(Master.Get(), Buffer.data(), Buffer.size());
        if (Count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        Check(static_cast<int>(Count), "read");
        Printer.Receive(Buffer.data(), static_cast<size_t>(Count));
        Log.Add('>', Buffer.data(), static_cast<size_t>(Count));
    }
    return 0;
}

}  // namespace

int main(int Argc, char** Argv) {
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
