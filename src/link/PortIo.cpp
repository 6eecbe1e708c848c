// Bytes to and from the port: every write and read reported to the host,
// framed by connection states, with the no-response notification and its
// retry when the line stalls.

#include "Frame.h"
#include "Link.h"
#include "VantErrors.h"

namespace Vant {

namespace {

// The platform's "invalid function": a port that cannot flush says so, and
// has nothing waiting to be flushed.
constexpr int32_t ErrorInvalidFunction = 1;

}  // namespace

// An abort that comes while the call runs makes it return at once (the port
// is cancelled), and the flag is looked at again as soon as it has returned.
template <typename TCall>
int32_t TLink::PortCall(TCall&& Call)
{
    if (FExchange.FRequestAborted) throw EVantRequestAborted();
    int32_t Count = Call(Port());
    if (FExchange.FRequestAborted) throw EVantRequestAborted();
    return Count;
}

void TLink::NoResponse()
{
    FHost.ChangeConnState(vcsNoResponse);
    FExchange.FRetryOperation = false;
    FHost.DoNoResponse();
    if (!FExchange.FRetryOperation) throw EVantNoResponse();
}

// A write that takes fewer bytes than it was offered, with more than that
// still to go, is either held by the device's XOFF or stalled. The host hears
// of a hold once, as the XOFF byte, and of its end once, as the XON byte
// before the bytes that get through. A hold that lasts longer than the
// external timeout is a device that no longer answers.
void TLink::SendData(TConstBytes Data)
{
    ThenIdle([&] {
        bool XOffReceived = false;
        uint64_t HoldStart = 0;
        while (!Data.empty()) {
            FHost.ChangeConnState(vcsWriting);
            const int32_t Written = PortCall([&](ISerialPort& P) { return P.Write(Data); });
            if (Written > 0) {
                if (XOffReceived) {
                    XOffReceived = false;
                    FHost.DoDataReceive(TConstBytes(&XON, 1));
                }
                FHost.DoDataSend(Data.first(size_t(Written)));
            }
            Data = Data.subspan(size_t(Written));
            if (size_t(Written) >= Data.size()) continue;
            if (!Port().IsHeldByXoff()) {
                NoResponse();
            } else if (!XOffReceived) {
                XOffReceived = true;
                HoldStart = FPlatform.TickCountMs();
                FHost.DoDataReceive(TConstBytes(&XOFF, 1));
            } else if (FPlatform.TickCountMs() - HoldStart >= uint64_t(FHost.LinkExternalTimeout())) {
                NoResponse();
                HoldStart = FPlatform.TickCountMs();
            }
        }
        Flush();
    });
}

void TLink::Flush()
{
    try {
        Port().Flush();
    } catch (const ESystemError& E) {
        if (E.ErrorCode() != ErrorInvalidFunction) throw;
    }
}

int32_t TLink::ReceiveData(TBytes Data, bool ForceSize)
{
    return ThenIdle([&] {
        size_t FullRead = 0;
        for (;;) {
            FHost.ChangeConnState(vcsReading);
            const TBytes Missing = Data.subspan(FullRead);
            const int32_t Read = PortCall([&](ISerialPort& P) { return P.Read(Missing); });
            if (Read > 0) FHost.DoDataReceive(Missing.first(size_t(Read)));
            FullRead += size_t(Read);
            if (!ForceSize || FullRead >= Data.size()) return int32_t(FullRead);
            NoResponse();
        }
    });
}

void TLink::SendByte(uint8_t Value) { SendData(TConstBytes(&Value, 1)); }

uint8_t TLink::ReceiveByte()
{
    uint8_t Value = 0;
    ReceiveData(TBytes(&Value, 1), true);
    return Value;
}

}  // namespace Vant
