#pragma once
// What the link asks of the driver object that owns it: the notifications
// raised at each step of an exchange, the connection state, the status bytes
// of every answer, and the identity that shapes the frames and the timeouts.

#include <cstdint>

#include "Field.h"
#include "Text.h"
#include "Types.h"

namespace Vant {

class ILinkHost {
public:
    virtual void ChangeConnState(TVantConnState Value) = 0;

    // Each may run a client's handler; each raises EVantConnClosed when the
    // handler closed the connection.
    virtual void DoDataSend(TConstBytes Data) = 0;
    virtual void DoDataReceive(TConstBytes Data) = 0;
    virtual void DoNoResponse() = 0;
    virtual void DoPrinterError() = 0;
    virtual void DoDisplayError() = 0;

    // True while a handler hears the bytes sent: each piece of a request
    // frame is then written, and heard, on its own, and a handler that closes
    // the connection stops the pieces after it. Otherwise the frame goes out
    // in one write, heard as one piece.
    virtual bool HearsDataSend() const = 0;

    // The raw status word and status byte of a well-formed answer, and the
    // status byte of an ENQ; the host decodes them.
    virtual void UpdateStatus(uint16_t EcrCoreStatus, uint8_t DevCoreStatus) = 0;
    virtual void UpdateDevCoreStatus(uint8_t DevCoreStatus) = 0;

    virtual TTextView LinkPassword() const = 0;
    virtual TVantCodingType LinkCodingType() const = 0;
    virtual TVantProtocol LinkProtocol() const = 0;
    virtual int32_t LinkGeneration() const = 0;
    // The two timeouts of the settings, in milliseconds, never negative.
    virtual int32_t LinkInternalTimeout() const = 0;
    virtual int32_t LinkExternalTimeout() const = 0;

protected:
    ~ILinkHost() = default;
};

}  // namespace Vant
