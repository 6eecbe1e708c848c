#include "Link.h"

#include <utility>

#include "VantErrors.h"

namespace Vant {

std::string PortName(int32_t PortNum)
{
    std::string Name = "COM" + std::to_string(PortNum);
    return PortNum >= 10 ? "\\\\.\\" + Name : Name;
}

int32_t PortNumberOfName(TTextView Name)
{
    const auto Upper = [](char16_t C) { return C >= u'a' && C <= u'z' ? char16_t(C - u'a' + u'A') : C; };
    if (Name.size() < 3 || Upper(Name[0]) != u'C' || Upper(Name[1]) != u'O' || Upper(Name[2]) != u'M') return 0;
    return DecimalToInt(Name.substr(3)).value_or(0);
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
    const TPortTimeouts Timeouts{.ReadInterval = 0,
                                 .ReadTotalMultiplier = 50,
                                 .ReadTotalConstant = 0,
                                 .WriteTotalMultiplier = 50,
                                 .WriteTotalConstant = 0};
    try {
        Port->SetLineSettings(BaudRate);
        Port->SetTimeouts(Timeouts);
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
    FTimeouts = Timeouts;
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
    FTimeouts.reset();
    if (!Port) return;
    try {
        Port->Close();
    } catch (const ESystemError&) {
        if (!ForceAbort) throw;
    }
}

void TLink::ClearPort() { Port().Purge(); }

// Commands in a row mostly run with the same timeouts, and setting them is
// one of the costliest calls of an exchange.
void TLink::ApplyTimeouts(const TPortTimeouts& Timeouts)
{
    if (FTimeouts == Timeouts) return;
    FTimeouts.reset();
    Port().SetTimeouts(Timeouts);
    FTimeouts = Timeouts;
}

// Only the read total's constant changes; the interval and the write
// constant keep the old value until the next command sets its own.
void TLink::RetimeRunningRead(bool Internal, int32_t Value)
{
    const bool Running = Internal ? FExchange.FInternalUsing : FExchange.FExternalUsing;
    if (!Running || !FPortHandle) return;
    if (!FTimeouts) FTimeouts = FPortHandle->GetTimeouts();
    TPortTimeouts Timeouts = *FTimeouts;
    Timeouts.ReadTotalConstant = uint32_t(Value);
    ApplyTimeouts(Timeouts);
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
