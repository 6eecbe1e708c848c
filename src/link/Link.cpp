#include "Link.h"

#include <utility>

#include "VantErrors.h"

namespace Vant {

std::string PortName(int32_t PortNum)
{
    std::string Name = "COM" + std::to_string(PortNum);
    return PortNum >= 10 ? "\\\\.\\" + Name : Name;
}

TLink::TLink(ILinkHost& AHost, IPlatform& APlatform)
    : FHost(AHost), FPlatform(APlatform), FPortCS(FPlatform.NewCriticalSection())
{
}

ISerialPort& TLink::Port()
{
    if (!FPortHandle) throw EVantConnClosed();
    return *FPortHandle;
}

// The line settings, then 50 ms a byte for reads and writes with no constant
// part; each command sets its own timeouts before it is sent. A port that
// refuses either is closed again, and nothing stays open.
void TLink::OpenPort(int32_t PortNum, int32_t BaudRate)
{
    std::unique_ptr<ISerialPort> Port = FPlatform.OpenSerialPort(PortName(PortNum));
    try {
        Port->SetLineSettings(BaudRate);
        Port->SetTimeouts({.ReadInterval = 0,
                           .ReadTotalMultiplier = 50,
                           .ReadTotalConstant = 0,
                           .WriteTotalMultiplier = 50,
                           .WriteTotalConstant = 0});
    } catch (...) {
        try {
            Port->Close();
        } catch (const ESystemError&) {
            // The refusal is the error to report, not the close after it.
        }
        throw;
    }
    TLockGuard Lock(*FPortCS);
    FPortHandle = std::move(Port);
}

// The port is marked closed before it is closed, so a close that fails
// leaves no handle behind that looks open.
void TLink::ClosePort(bool ForceAbort)
{
    std::unique_ptr<ISerialPort> Port;
    {
        TLockGuard Lock(*FPortCS);
        Port = std::move(FPortHandle);
    }
    if (!Port) return;
    try {
        Port->Close();
    } catch (const ESystemError&) {
        if (!ForceAbort) throw;
    }
}

void TLink::ClearPort() { Port().Purge(); }

// Only the read total's constant changes; the interval and the write
// constant keep the old value until the next command sets its own.
void TLink::RetimeRunningRead(bool Internal, int32_t Value)
{
    const bool Running = Internal ? FExchange.FInternalUsing : FExchange.FExternalUsing;
    if (!Running || !FPortHandle) return;
    TPortTimeouts Timeouts = FPortHandle->GetTimeouts();
    if (Timeouts.ReadTotalConstant == uint32_t(Value)) return;
    Timeouts.ReadTotalConstant = uint32_t(Value);
    FPortHandle->SetTimeouts(Timeouts);
}

void TLink::SetPortBaudRate(int32_t BaudRate) { Port().SetBaudRate(BaudRate); }

bool TLink::BeginAbort()
{
    TLockGuard Lock(*FPortCS);
    if (!FPortHandle) return false;
    FExchange.FRequestAborted = true;
    FPortHandle->CancelPending();
    return true;
}

void TLink::EndAbort()
{
    TLockGuard Lock(*FPortCS);
    FExchange.FRequestAborted = false;
    if (FPortHandle) FPortHandle->ClearCancel();
}

}  // namespace Vant
