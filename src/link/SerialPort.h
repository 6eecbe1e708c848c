#pragma once
// The operations the driver needs of a serial port. The Win32 port lives in
// the platform layer; the tests give the link ports of their own.

#include <cstdint>

#include "Field.h"

namespace Vant {

// The five timeouts of a port, in milliseconds. Zero means "not used"; a read
// asked for n bytes may take ReadTotalMultiplier * n + ReadTotalConstant.
struct TPortTimeouts {
    uint32_t ReadInterval = 0;
    uint32_t ReadTotalMultiplier = 0;
    uint32_t ReadTotalConstant = 0;
    uint32_t WriteTotalMultiplier = 0;
    uint32_t WriteTotalConstant = 0;

    bool operator==(const TPortTimeouts&) const = default;
};

// Every failing call raises ESystemError with the system's code.
class ISerialPort {
public:
    virtual ~ISerialPort() = default;

    // Binary mode, 8 data bits, no parity, one stop bit, XON/XOFF on output
    // only, DTR and RTS off, at the given speed.
    virtual void SetLineSettings(int32_t BaudRate) = 0;
    // Reads the line settings, changes their speed alone and writes them back.
    virtual void SetBaudRate(int32_t BaudRate) = 0;
    virtual TPortTimeouts GetTimeouts() = 0;
    virtual void SetTimeouts(const TPortTimeouts& Timeouts) = 0;
    // Aborts pending writes and reads and empties both buffers.
    virtual void Purge() = 0;
    // One write or one read within the timeouts: the count that went through.
    virtual int32_t Write(TConstBytes Data) = 0;
    virtual int32_t Read(TBytes Data) = 0;
    // True while transmission waits because the device sent XOFF.
    virtual bool IsHeldByXoff() = 0;
    virtual void Flush() = 0;
    virtual void Close() = 0;
    // Called from another thread while an abort runs: the read or write in
    // progress, and any begun until ClearCancel, returns at once with what it has.
    virtual void CancelPending() = 0;
    virtual void ClearCancel() = 0;
};

}  // namespace Vant
