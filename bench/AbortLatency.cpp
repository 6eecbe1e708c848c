// abort_latency KIND COUNT: COUNT abort trials of one kind (read, write, ack,
// enquiry; see AbortTrial.h for the device each needs), then as many
// cancellations of a pending overlapped read with CancelIoEx alone, on the
// same line. Prints the median and worst latency of each. Any trial that does
// not end with EVantRequestAborted fails the run; so does a hang.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "AbortTrial.h"
#include "Link.h"
#include "TestLine.h"
#include "WinHandle.h"

using namespace Vant;
using namespace std::chrono_literals;

namespace {

struct TFigures {
    double Median = 0, Worst = 0;
};

TFigures Summary(std::vector<double> Ms)
{
    std::sort(Ms.begin(), Ms.end());
    return {Ms[Ms.size() / 2], Ms.back()};
}

// A read on the raw port that waits for a silent device, cut short from a
// second thread: the time from the CancelIoEx call to the read's return.
std::vector<double> CancelIoExLatencies(int32_t PortNum, int Count)
{
    const std::string Name = PortName(PortNum);
    TWinHandle Port(CreateFileA(Name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OVERLAPPED, nullptr));
    TWinHandle Done(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!Port || !Done) {
        std::fprintf(stderr, "cannot open %s for the CancelIoEx rounds\n", Name.c_str());
        std::exit(1);
    }
    COMMTIMEOUTS Timeouts{.ReadIntervalTimeout = 0,
                          .ReadTotalTimeoutMultiplier = 0,
                          .ReadTotalTimeoutConstant = 30000,
                          .WriteTotalTimeoutMultiplier = 0,
                          .WriteTotalTimeoutConstant = 0};
    SetCommTimeouts(Port.Get(), &Timeouts);
    PurgeComm(Port.Get(), PURGE_RXCLEAR | PURGE_TXCLEAR);

    std::vector<double> Latencies;
    for (int Round = 0; Round < Count; ++Round) {
        Trial::TWatchdog Guard(20s, "a cancelled read");
        uint8_t Buffer[16];
        OVERLAPPED Io{};
        Io.hEvent = Done.Get();
        if (ReadFile(Port.Get(), Buffer, sizeof Buffer, nullptr, &Io) || GetLastError() != ERROR_IO_PENDING) {
            std::fprintf(stderr, "the read did not wait: the device sent something\n");
            std::exit(1);
        }
        Trial::TClock::time_point Called;
        std::thread Canceller([&] {
            std::this_thread::sleep_for(5ms);
            Called = Trial::TClock::now();
            CancelIoEx(Port.Get(), &Io);
        });
        DWORD Got = 0;
        const bool Ok = GetOverlappedResult(Port.Get(), &Io, &Got, TRUE);
        const auto Returned = Trial::TClock::now();
        const DWORD Error = Ok ? 0 : GetLastError();
        Canceller.join();
        if (Ok || Error != ERROR_OPERATION_ABORTED) {
            std::fprintf(stderr, "the cancelled read ended with error %lu\n", (unsigned long)Error);
            std::exit(1);
        }
        Latencies.push_back(std::chrono::duration<double, std::milli>(Returned - Called).count());
    }
    return Latencies;
}

}  // namespace

int main(int argc, char** argv)
{
    const auto Kind = argc == 3 ? Trial::KindNamed(argv[1]) : std::nullopt;
    const int Count = argc == 3 ? std::atoi(argv[2]) : 0;
    const auto PortNum = TestPortNum();
    if (!Kind || Count <= 0 || !PortNum) {
        std::fprintf(stderr, "usage: abort_latency read|write|ack|enquiry COUNT, with the port in VANT_TEST_COM\n");
        return 2;
    }

    std::vector<double> Aborts;
    int Wrong = 0;
    try {
        Trial::TTrials Trials(*PortNum, *Kind);
        // The abort comes at once after the moment of the exchange, or up to
        // 15 ms later, so that it finds the command inside a port call as
        // well as between two.
        for (int Round = 0; Round < Count; ++Round) {
            const Trial::TOutcome Outcome = Trials.Run(std::chrono::microseconds(Round * 1237 % 15000));
            if (Outcome.Aborted) {
                Aborts.push_back(Outcome.LatencyMs);
            } else {
                ++Wrong;
                std::fprintf(stderr, "trial %d: %s\n", Round, Outcome.What.c_str());
            }
        }
    } catch (const EBaseError& E) {
        std::fprintf(stderr, "the trials stopped: %s\n", TextToUtf8(E.Message()).c_str());
        return 1;
    }
    const std::vector<double> Cancels = CancelIoExLatencies(*PortNum, Count);

    if (!Aborts.empty()) {
        const TFigures A = Summary(Aborts);
        std::printf(
            "%-8s %3zu aborts:        median %7.2f ms, worst %7.2f ms (AbortRequest to the command's exception)\n",
            argv[1], Aborts.size(), A.Median, A.Worst);
    }
    const TFigures C = Summary(Cancels);
    std::printf("%-8s %3zu CancelIoEx:    median %7.2f ms, worst %7.2f ms (pending overlapped read, same line)\n",
                argv[1], Cancels.size(), C.Median, C.Worst);
    if (Wrong > 0) {
        std::printf("%-8s %d of %d trials did not end with the abort\n", argv[1], Wrong, Count);
        return 1;
    }
    return 0;
}
