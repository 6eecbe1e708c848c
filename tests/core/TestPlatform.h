#pragma once
// The platform of the core tests: the standard library's lock and event, a
// counted yield, a clock the test moves by hand, a local date and time the
// test sets, serial ports the test hands
// over before the driver opens one, and a protection of secrets that anyone
// can undo but nobody mistakes for the clear text.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DateTime.h"
#include "Exceptions.h"
#include "MessageTable.h"
#include "Platform.h"
#include "Sync.h"

namespace Vant::Test {

// Milliseconds of port time gone by, moved on by the scripted ports.
struct TTestClock {
    std::atomic<uint64_t> Ms{0};
};

class TTestPlatform final : public IPlatform {
public:
    std::unique_ptr<ICriticalSection> NewCriticalSection() override { return NewStdCriticalSection(); }
    std::unique_ptr<IManualResetEvent> NewManualResetEvent(bool Signalled) override
    {
        return NewStdManualResetEvent(Signalled);
    }
    void YieldThread() override { ++Yields; }
    uint64_t TickCountMs() override { return Clock.Ms; }
    // Each reading takes the next of LocalTimes; the last one stays.
    TDateTime Now() override
    {
        ++LocalTimeReadings;
        const TDateTime Value = LocalTimes.front();
        if (LocalTimes.size() > 1) LocalTimes.erase(LocalTimes.begin());
        return Value;
    }

    // Hands over the port given to SupplyPort, once; with none the port
    // cannot be opened, as one in use by another program.
    std::unique_ptr<ISerialPort> OpenSerialPort(const std::string& Name) override
    {
        OpenedNames.push_back(Name);
        if (!FNextPort) throw EBaseError(TText(MessageText(TMsg::PortOpenError)));
        return std::move(FNextPort);
    }

    // "TS", then each byte of the secret with its bits 1, 3, 4 and 6 flipped
    // (XOR 5Ah): "8536" becomes 54 53 62 6F 69 6C. What does not start with
    // "TS" cannot be turned back.
    std::vector<uint8_t> ProtectSecret(TConstBytes Clear) override
    {
        std::vector<uint8_t> Protected{'T', 'S'};
        for (uint8_t B : Clear) Protected.push_back(B ^ 0x5A);
        return Protected;
    }
    std::optional<std::vector<uint8_t>> UnprotectSecret(TConstBytes Protected) override
    {
        if (Protected.size() < 2 || Protected[0] != 'T' || Protected[1] != 'S') return std::nullopt;
        std::vector<uint8_t> Clear;
        for (uint8_t B : Protected.subspan(2)) Clear.push_back(B ^ 0x5A);
        return Clear;
    }

    template <typename TPort>
    TPort& SupplyPort(std::unique_ptr<TPort> Port)
    {
        TPort& Ref = *Port;
        FNextPort = std::move(Port);
        return Ref;
    }

    std::atomic<int32_t> Yields{0};
    TTestClock Clock;
    std::vector<TDateTime> LocalTimes{DateOf(2026, 3, 14) + TimeOf(9, 26, 53)};
    int32_t LocalTimeReadings = 0;
    std::vector<std::string> OpenedNames;

private:
    std::unique_ptr<ISerialPort> FNextPort;
};

}  // namespace Vant::Test
