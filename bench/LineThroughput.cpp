// line_throughput BAUD COUNT: the driver at BAUD against the simulated
// printer paced at the same speed, COUNT short exchanges (the link password
// set back and forth, command '7') and COUNT long ones (QueryFirmwareInfo,
// command 'E' with its 101-byte record). For each, the wall time beside the
// wire time of the bytes that crossed the line both ways, 10 bits a byte:
// for the whole run, and for its median exchange, which a burst of work of
// other programs on the machine does not move.
//
// The driver runs as a COM client drives it, with no handler of the bytes
// sent, so that each request frame is one write; the short exchanges run
// once more with such a handler, which hears every piece of the frame
// written on its own.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "CountedLine.h"
#include "TestLine.h"
#include "VantErrors.h"
#include "VantrelFPrt.h"

using namespace Vant;

namespace {

using TClock = std::chrono::steady_clock;

struct TRun {
    int64_t Bytes = 0;
    double WallMs = 0;
    double MedianMs = 0;  // of one exchange
};

double MsBetween(TClock::time_point Start, TClock::time_point End)
{
    return std::chrono::duration<double, std::milli>(End - Start).count();
}

// Exchanges of one size each.
TRun Measure(int64_t& Bytes, int Count, const std::function<void(int)>& Exchange)
{
    Bytes = 0;
    std::vector<double> Each;
    const auto Start = TClock::now();
    auto Before = Start;
    for (int Round = 0; Round < Count; ++Round) {
        Exchange(Round);
        const auto After = TClock::now();
        Each.push_back(MsBetween(Before, After));
        Before = After;
    }
    std::nth_element(Each.begin(), Each.begin() + ptrdiff_t(Each.size() / 2), Each.end());
    return {Bytes, MsBetween(Start, Before), Each[Each.size() / 2]};
}

void Report(int Baud, const char* What, int Count, const TRun& Run)
{
    const double WireMs = Run.Bytes * 10.0 * 1000.0 / Baud;
    std::printf("%6d baud  %-29s %3d x %6lld bytes  wall %7.1f ms  wire %7.1f ms  ratio %.3f  median exchange "
                "%6.3f ms, ratio %.3f\n",
                Baud, What, Count, (long long)Run.Bytes, Run.WallMs, WireMs, Run.WallMs / WireMs, Run.MedianMs,
                Run.MedianMs * Count / WireMs);
}

}  // namespace

int main(int argc, char** argv)
{
    const int Baud = argc == 3 ? std::atoi(argv[1]) : 0;
    const int Count = argc == 3 ? std::atoi(argv[2]) : 0;
    const auto PortNum = TestPortNum();
    if (Baud <= 0 || Count <= 0 || !PortNum) {
        std::fprintf(stderr, "usage: line_throughput BAUD COUNT, with the port in VANT_TEST_COM\n");
        return 2;
    }

    Bench::TCountingPlatform Line;
    TVantrelFPrt Driver(nullptr, Line);
    int64_t& Bytes = Line.Bytes;
    const auto SetPasswords = [&](int Round) { Driver.SetPassword(Round % 2 ? u"8536" : u"1234"); };
    try {
        Driver.SetPortNum(*PortNum);
        Driver.SetBaudRate(Baud);  // closed: only stored for the opening
        Driver.Open();
        const TRun Short = Measure(Bytes, Count, SetPasswords);
        Driver.SetPassword(u"8536");
        const TRun Long = Measure(Bytes, Count, [&](int) { Driver.QueryFirmwareInfo(); });
        int32_t Pieces = 0;
        Driver.OnDataSend = [&](TVantrelFPrt&, const void*, int32_t) { ++Pieces; };
        const TRun Heard = Measure(Bytes, Count, SetPasswords);
        // STX, command and password, the new password, checksum, ETX.
        if (Pieces != 5 * Count) {
            std::fprintf(stderr, "the handler heard %d pieces, not 5 a frame\n", int(Pieces));
            return 1;
        }
        Driver.OnDataSend = nullptr;
        Driver.SetPassword(u"8536");
        Driver.Close(false);
        Report(Baud, "short: password, '7'", Count, Short);
        Report(Baud, "long: QueryFirmwareInfo, 'E'", Count, Long);
        Report(Baud, "short, OnDataSend heard", Count, Heard);
    } catch (const EBaseError& E) {
        std::fprintf(stderr, "failed: %s (error %d.%d)\n", TextToUtf8(E.Message()).c_str(), int(Driver.ErrCode()),
                     int(Driver.ErrCodeEx()));
        return 1;
    }
    return 0;
}
