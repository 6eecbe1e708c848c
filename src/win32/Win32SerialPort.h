#pragma once
// A serial port opened for overlapped I/O, so that a read or write blocked on
// the line can be cut short from another thread: each call starts the
// transfer and waits both for its end and for the port's cancel event. The
// port's timeouts bound every call as they would on a synchronous port.
//
// Reads and writes come from one thread at a time (the running command's);
// only CancelPending and ClearCancel come from another.

#include <windows.h>

#include <string>

#include "SerialPort.h"
#include "WinHandle.h"

namespace Vant {

// The device control block the driver always runs the line with: binary, 8N1,
// XON/XOFF on output only, no hardware flow control, DTR and RTS held off, no
// replacement or stripping of bytes, no abort on a line error.
DCB DriverLineSettings(int32_t BaudRate);

class TWin32SerialPort final : public ISerialPort {
public:
    // Opens the named port ("COM3", "\\.\COM12") for reading and writing, not
    // shared, only when it exists. A port that cannot be opened raises
    // EBaseError with the port-opening message.
    explicit TWin32SerialPort(const std::string& Name);

    void SetLineSettings(int32_t BaudRate) override;
    void SetBaudRate(int32_t BaudRate) override;
    TPortTimeouts GetTimeouts() override;
    void SetTimeouts(const TPortTimeouts& Timeouts) override;
    void Purge() override;
    int32_t Write(TConstBytes Data) override;
    int32_t Read(TBytes Data) override;
    bool IsHeldByXoff() override;
    void Flush() override;
    // Raises when the system refuses; the destructor closes quietly instead.
    void Close() override;
    void CancelPending() override;
    void ClearCancel() override;

    // The device control block as the system holds it now.
    DCB LineSettings();

private:
    // Waits for the transfer begun with Io, or cuts it short when the port is
    // cancelled; either way the transfer has ended when this returns.
    int32_t Complete(OVERLAPPED& Io);
    int32_t Completed(OVERLAPPED& Io);
    bool IsCancelled() const;

    TWinHandle FPort;
    TWinHandle FTransferDone;  // the event of the one transfer in progress
    TWinHandle FCancelled;     // set by CancelPending, reset by ClearCancel
};

}  // namespace Vant
