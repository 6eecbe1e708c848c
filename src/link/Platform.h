#pragma once
// Everything a driver asks of the machine it runs on: its two synchronisation
// objects, a yield of the time slice, a clock, the local date and time, serial
// ports by name, and the keeping of a secret out of the clear.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DateTime.h"
#include "SerialPort.h"
#include "Sync.h"

namespace Vant {

class IPlatform {
public:
    virtual ~IPlatform() = default;

    // A failure is the out-of-memory error, as the critical section's own.
    virtual std::unique_ptr<ICriticalSection> NewCriticalSection() = 0;
    // A failure is the operating-system error.
    virtual std::unique_ptr<IManualResetEvent> NewManualResetEvent(bool Signalled) = 0;
    // A zero-length sleep: gives up the rest of the time slice, nothing more.
    virtual void YieldThread() = 0;
    // Milliseconds since some fixed moment, never going back: the link times
    // a write held by XOFF with it.
    virtual uint64_t TickCountMs() = 0;
    // The computer's local date and time: the device clock is set from it,
    // and a new tax rate applies from its day.
    virtual TDateTime Now() = 0;
    // Opens the port for reading and writing, exclusively; a port that cannot
    // be opened raises EBaseError with the text "Ошибка открытия порта.".
    virtual std::unique_ptr<ISerialPort> OpenSerialPort(const std::string& Name) = 0;
    // Clear in a form that only the same user on the same machine turns back
    // into it; the settings stream keeps the link password so. A failure is
    // the operating-system error.
    virtual std::vector<uint8_t> ProtectSecret(TConstBytes Clear) = 0;
    // The clear bytes of what ProtectSecret made; none when Protected cannot
    // be turned back (damaged, or protected for another user or machine).
    virtual std::optional<std::vector<uint8_t>> UnprotectSecret(TConstBytes Protected) = 0;
};

}  // namespace Vant
