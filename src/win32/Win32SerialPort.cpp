#include "Win32SerialPort.h"

#include <algorithm>

#include "Exceptions.h"
#include "MessageTable.h"
#include "SystemError.h"
#include "Win32Sync.h"

namespace Vant {

namespace {

constexpr uint8_t XonChar = 0x11;
constexpr uint8_t XoffChar = 0x13;

std::wstring WideName(const std::string& Name)
{
    const TText Text = Utf8ToText(Name);
    return std::wstring(Text.begin(), Text.end());
}

TWinHandle OpenPort(const std::string& Name)
{
    TWinHandle Port(CreateFileW(WideName(Name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OVERLAPPED, nullptr));
    if (!Port) throw EBaseError(TText(MessageText(TMsg::PortOpenError)));
    return Port;
}

// One system call on a span: no transfer asks for more than a DWORD can count.
DWORD TransferSize(size_t Size) { return DWORD(std::min<size_t>(Size, MAXDWORD)); }

}  // namespace

DCB DriverLineSettings(int32_t BaudRate)
{
    DCB Dcb{};
    Dcb.DCBlength = sizeof(Dcb);
    Dcb.BaudRate = DWORD(BaudRate);
    Dcb.fBinary = TRUE;
    Dcb.fParity = FALSE;
    Dcb.fOutxCtsFlow = FALSE;
    Dcb.fOutxDsrFlow = FALSE;
    Dcb.fDtrControl = DTR_CONTROL_DISABLE;
    Dcb.fDsrSensitivity = FALSE;
    Dcb.fTXContinueOnXoff = FALSE;
    Dcb.fOutX = TRUE;
    Dcb.fInX = FALSE;
    Dcb.fErrorChar = FALSE;
    Dcb.fNull = FALSE;
    Dcb.fRtsControl = RTS_CONTROL_DISABLE;
    Dcb.fAbortOnError = FALSE;
    Dcb.XonLim = 0;
    Dcb.XoffLim = 0;
    Dcb.ByteSize = 8;
    Dcb.Parity = NOPARITY;
    Dcb.StopBits = ONESTOPBIT;
    Dcb.XonChar = char(XonChar);
    Dcb.XoffChar = char(XoffChar);
    return Dcb;
}

TWin32SerialPort::TWin32SerialPort(const std::string& Name)
    : FPort(OpenPort(Name)), FTransferDone(NewEventHandle(false)), FCancelled(NewEventHandle(false))
{
}

void TWin32SerialPort::SetLineSettings(int32_t BaudRate)
{
    DCB Dcb = DriverLineSettings(BaudRate);
    if (!SetCommState(FPort.Get(), &Dcb)) RaiseLastError("SetCommState");
}

DCB TWin32SerialPort::LineSettings()
{
    DCB Dcb{};
    Dcb.DCBlength = sizeof(Dcb);
    if (!GetCommState(FPort.Get(), &Dcb)) RaiseLastError("GetCommState");
    return Dcb;
}

void TWin32SerialPort::SetBaudRate(int32_t BaudRate)
{
    DCB Dcb = LineSettings();
    Dcb.BaudRate = DWORD(BaudRate);
    if (!SetCommState(FPort.Get(), &Dcb)) RaiseLastError("SetCommState");
}

TPortTimeouts TWin32SerialPort::GetTimeouts()
{
    COMMTIMEOUTS T{};
    if (!GetCommTimeouts(FPort.Get(), &T)) RaiseLastError("GetCommTimeouts");
    return {.ReadInterval = T.ReadIntervalTimeout,
            .ReadTotalMultiplier = T.ReadTotalTimeoutMultiplier,
            .ReadTotalConstant = T.ReadTotalTimeoutConstant,
            .WriteTotalMultiplier = T.WriteTotalTimeoutMultiplier,
            .WriteTotalConstant = T.WriteTotalTimeoutConstant};
}

void TWin32SerialPort::SetTimeouts(const TPortTimeouts& Timeouts)
{
    COMMTIMEOUTS T{.ReadIntervalTimeout = Timeouts.ReadInterval,
                   .ReadTotalTimeoutMultiplier = Timeouts.ReadTotalMultiplier,
                   .ReadTotalTimeoutConstant = Timeouts.ReadTotalConstant,
                   .WriteTotalTimeoutMultiplier = Timeouts.WriteTotalMultiplier,
                   .WriteTotalTimeoutConstant = Timeouts.WriteTotalConstant};
    if (!SetCommTimeouts(FPort.Get(), &T)) RaiseLastError("SetCommTimeouts");
}

void TWin32SerialPort::Purge()
{
    if (!PurgeComm(FPort.Get(), PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR))
        RaiseLastError("PurgeComm");
}

int32_t TWin32SerialPort::Write(TConstBytes Data)
{
    if (Data.empty()) return 0;
    OVERLAPPED Io{};
    Io.hEvent = FTransferDone.Get();
    if (WriteFile(FPort.Get(), Data.data(), TransferSize(Data.size()), nullptr, &Io)) return Completed(Io);
    if (GetLastError() != ERROR_IO_PENDING) RaiseLastError("WriteFile");
    return Complete(Io);
}

int32_t TWin32SerialPort::Read(TBytes Data)
{
    if (Data.empty()) return 0;
    OVERLAPPED Io{};
    Io.hEvent = FTransferDone.Get();
    if (ReadFile(FPort.Get(), Data.data(), TransferSize(Data.size()), nullptr, &Io)) return Completed(Io);
    if (GetLastError() != ERROR_IO_PENDING) RaiseLastError("ReadFile");
    return Complete(Io);
}

// The transfer must have ended before Io and the caller's buffer go away, so
// a cancelled transfer, and one whose wait failed, is still waited for after
// it has been cancelled. A transfer that ran out of time or was cancelled
// reports what it moved, as a synchronous call on the port would. (Windows
// counts a timeout's status as a success; Wine reports it as ERROR_TIMEOUT.)
int32_t TWin32SerialPort::Complete(OVERLAPPED& Io)
{
    const HANDLE Events[] = {FTransferDone.Get(), FCancelled.Get()};
    const DWORD Woken = WaitForMultipleObjects(DWORD(std::size(Events)), Events, FALSE, INFINITE);
    const DWORD WaitError = Woken == WAIT_FAILED ? GetLastError() : ERROR_SUCCESS;
    if (Woken != WAIT_OBJECT_0) CancelIoEx(FPort.Get(), &Io);

    DWORD Count = 0;
    const bool Done = GetOverlappedResult(FPort.Get(), &Io, &Count, TRUE);
    const DWORD Error = Done ? ERROR_SUCCESS : GetLastError();
    if (WaitError != ERROR_SUCCESS) RaiseSystemError(WaitError, "WaitForMultipleObjects");
    if (!Done && Error != ERROR_TIMEOUT && !(Error == ERROR_OPERATION_ABORTED && IsCancelled()))
        RaiseSystemError(Error, "GetOverlappedResult");
    return int32_t(Count);
}

// A transfer the system finished within the call: there is nothing to wait
// for, and one system call fewer on every read and write that finds its bytes
// ready.
int32_t TWin32SerialPort::Completed(OVERLAPPED& Io)
{
    DWORD Count = 0;
    if (!GetOverlappedResult(FPort.Get(), &Io, &Count, FALSE)) RaiseLastError("GetOverlappedResult");
    return int32_t(Count);
}

bool TWin32SerialPort::IsCancelled() const { return WaitForSingleObject(FCancelled.Get(), 0) == WAIT_OBJECT_0; }

bool TWin32SerialPort::IsHeldByXoff()
{
    DWORD Errors = 0;
    COMSTAT Status{};
    if (!ClearCommError(FPort.Get(), &Errors, &Status)) RaiseLastError("ClearCommError");
    return Status.fXoffHold;
}

void TWin32SerialPort::Flush()
{
    if (!FlushFileBuffers(FPort.Get())) RaiseLastError("FlushFileBuffers");
}

void TWin32SerialPort::Close() { FPort.Close(); }

// The event stops the transfers begun from now on; CancelIoEx stops the one
// in progress, which CancelIo could not: it cancels only the calling thread's.
void TWin32SerialPort::CancelPending()
{
    if (!SetEvent(FCancelled.Get())) RaiseLastError("SetEvent");
    CancelIoEx(FPort.Get(), nullptr);  // nothing pending is no failure
}

void TWin32SerialPort::ClearCancel()
{
    if (!ResetEvent(FCancelled.Get())) RaiseLastError("ResetEvent");
}

}  // namespace Vant
