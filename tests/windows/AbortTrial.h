#pragma once
// Abort trials on the line: the driver runs a command on one thread while a
// second thread cuts it short with AbortRequest at a chosen moment of the
// exchange. The tests check every outcome; the benchmark also times them.
//
// The device on the other end is the simulated printer, told how to behave
// for each kind of trial (its first answer, to Open, is always healthy):
//   read     --healthy 1 --silent                  a read waits for nothing
//   write    --xoff-after 1                        every write is held by XOFF
//   ack      --healthy 1 --ack 20 --ack-interval 20   an ACK every 20 ms
//   enquiry  --healthy 1 --enq 41                  the handler of an ENQ round runs

#include <windows.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <typeinfo>

#include "Frame.h"
#include "VantErrors.h"
#include "VantrelFPrt.h"
#include "Win32Platform.h"

namespace Vant::Trial {

using TClock = std::chrono::steady_clock;
using namespace std::chrono_literals;

enum class TKind { Read, Write, Ack, Enquiry };

inline std::optional<TKind> KindNamed(const std::string& Name)
{
    if (Name == "read") return TKind::Read;
    if (Name == "write") return TKind::Write;
    if (Name == "ack") return TKind::Ack;
    if (Name == "enquiry") return TKind::Enquiry;
    return std::nullopt;
}

// Ends the process when a trial has not finished in time: a hang fails the
// run instead of stopping it.
class TWatchdog {
public:
    TWatchdog(std::chrono::milliseconds Limit, const char* What)
        : FThread([this, Limit, What] {
              std::unique_lock Lock(FMutex);
              if (FWake.wait_for(Lock, Limit, [this] { return FDone; })) return;
              std::fprintf(stderr, "hung: %s did not end within %lld ms\n", What, (long long)Limit.count());
              std::fflush(stderr);
              ExitProcess(3);
          })
    {
    }
    ~TWatchdog()
    {
        {
            std::lock_guard Lock(FMutex);
            FDone = true;
        }
        FWake.notify_one();
        FThread.join();
    }
    TWatchdog(const TWatchdog&) = delete;
    TWatchdog& operator=(const TWatchdog&) = delete;

private:
    std::mutex FMutex;
    std::condition_variable FWake;
    bool FDone = false;
    std::thread FThread;  // last: it starts once the rest is ready
};

// A one-shot signal from the command's thread to the aborting one.
class TSignal {
public:
    void Set()
    {
        {
            std::lock_guard Lock(FMutex);
            FSet = true;
        }
        FWake.notify_all();
    }
    bool WaitFor(std::chrono::milliseconds Limit)
    {
        std::unique_lock Lock(FMutex);
        return FWake.wait_for(Lock, Limit, [this] { return FSet; });
    }

private:
    std::mutex FMutex;
    std::condition_variable FWake;
    bool FSet = false;
};

// The driver, with a look at the abort in progress and a way to take in what
// the device still sends for a command that was cut short.
class TTrialFPrt : public TVantrelFPrt {
public:
    TTrialFPrt() : TVantrelFPrt(nullptr, Win32Platform()) {}

    bool AbortPending() const { return FLink.Exchange().FRequestAborted; }

    // The rest of the device's answer to Cmd: its remaining ACKs and its
    // frame. After an ENQ round the device still waits for the host's reply,
    // which the aborted command never sent: the host gives the round up, and
    // the device answers with the interrupted command's frame.
    void TakeRestOfAnswer(uint8_t Cmd, bool GiveUpEnquiry)
    {
        Command([&] {
            FLink.CorrectTimeouts(Cmd, vctInternal);
            try {
                if (GiveUpEnquiry) FLink.SendData(TConstBytes(&SOH, 1));
                while (!FLink.WaitResponse(Cmd)) {}
                FLink.ReceiveResponse(Cmd, ReadToEtx);
            } catch (const EVantEcrError&) {
                // the answer to a given-up round reports it
            } catch (...) {
                FLink.ReleaseTimeouts();
                throw;
            }
            FLink.ReleaseTimeouts();
        });
    }
};

struct TOutcome {
    bool Aborted = false;  // EVantRequestAborted, and the last error says so
    std::string What;      // otherwise, what happened instead
    double LatencyMs = 0;  // from the AbortRequest call to the command's exception
};

// A driver connected to the device, set for trials of one kind: reads and
// writes wait half a minute unless cut short.
class TTrials {
public:
    TTrials(int32_t PortNum, TKind Kind) : FKind(Kind)
    {
        FDriver.SetPortNum(PortNum);
        FDriver.SetInternalTimeout(30000);
        FDriver.Open();
        FDriver.OnConnStateUpdate = [this](TVantrelFPrt& D) {
            if ((FKind == TKind::Read && D.ConnState() == vcsReading) ||
                (FKind == TKind::Write && D.ConnState() == vcsWriting))
                FMoment->Set();
        };
        FDriver.OnDataReceive = [this](TVantrelFPrt&, const void* Data, int32_t Size) {
            if (FKind == TKind::Ack && Size == 1 && *static_cast<const uint8_t*>(Data) == ACK) FMoment->Set();
        };
        FDriver.OnPrinterError = [this](TVantrelFPrt& D) {
            FMoment->Set();
            // The handler returns once the abort has begun on the other thread.
            const auto Until = TClock::now() + 10s;
            while (!static_cast<TTrialFPrt&>(D).AbortPending() && TClock::now() < Until)
                std::this_thread::sleep_for(1ms);
        };
        // The device stops the line right after its answer to Open.
        if (FKind == TKind::Write) std::this_thread::sleep_for(200ms);
    }

    // One command cut short. Delay, after the moment of the exchange the
    // kind is about, places the abort inside or between the port's calls.
    TOutcome Run(std::chrono::microseconds Delay)
    {
        TSignal Moment;
        FMoment = &Moment;
        TOutcome Outcome;
        TClock::time_point AbortCalled{};
        std::atomic<bool> AbortReturned{false};
        TWatchdog Guard(20s, "an aborted command");
        std::thread Aborter([&] {
            if (!Moment.WaitFor(10s)) return;
            if (FKind != TKind::Enquiry) std::this_thread::sleep_for(Delay);
            AbortCalled = TClock::now();
            FDriver.AbortRequest();
            AbortReturned = true;
        });
        try {
            FDriver.QueryFirmwareInfo();
            Outcome.What = "the command ended well";
        } catch (const EVantRequestAborted&) {
            const auto Ended = TClock::now();
            Outcome.Aborted = FDriver.ErrCode() == -1 && FDriver.ErrMessage() == u"Выполнение запроса было прервано";
            Outcome.What = "aborted, ErrCode " + std::to_string(FDriver.ErrCode());
            Outcome.LatencyMs = std::chrono::duration<double, std::milli>(Ended - AbortCalled).count();
        } catch (const EBaseError& E) {
            Outcome.What = std::string(typeid(E).name()) + ", ErrCode " + std::to_string(FDriver.ErrCode());
        }
        Aborter.join();
        FMoment = &FNoMoment;
        if (!AbortReturned) {
            Outcome.Aborted = false;
            Outcome.What += "; the abort was never called";
        }
        if (Outcome.Aborted && (FKind == TKind::Ack || FKind == TKind::Enquiry))
            FDriver.TakeRestOfAnswer('E', FKind == TKind::Enquiry);
        return Outcome;
    }

    TTrialFPrt& Driver() { return FDriver; }

private:
    TKind FKind;
    TTrialFPrt FDriver;
    TSignal FNoMoment;
    TSignal* FMoment = &FNoMoment;
};

}  // namespace Vant::Trial
