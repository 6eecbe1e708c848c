#pragma once
// The platform of the core tests: the standard library's lock and event, a
// counted yield, a clock the test moves by hand, and serial ports the test
// hands over before the driver opens one.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

    // Hands over the port given to SupplyPort, once; with none the port
    // cannot be opened, as one in use by another program.
    std::unique_ptr<ISerialPort> OpenSerialPort(const std::string& Name) override
    {
        OpenedNames.push_back(Name);
        if (!FNextPort) throw EBaseError(TText(MessageText(TMsg::PortOpenError)));
        return std::move(FNextPort);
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
    std::vector<std::string> OpenedNames;

private:
    std::unique_ptr<ISerialPort> FNextPort;
};

}  // namespace Vant::Test
