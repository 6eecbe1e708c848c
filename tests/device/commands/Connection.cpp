// The link commands: who the device is ('E'), the line speed ('C') and the
// link password ('7').

#include "Handlers.h"

#include <cstdint>
#include <span>

#include "Fields.h"
#include "SimPrinter.h"

namespace Sim {
namespace {

// '7': the new link password in four bytes, NUL-padded, and NUL. The request
// itself still carried the old one.
TReply ChangePassword(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    if (Record[4] != 0) return {Result::BadFieldFormat, {}};
    Printer.SetPassword({Record[0], Record[1], Record[2], Record[3]});
    return {};
}

}  // namespace

// 'E': who the device is, a record of 101 bytes.
TReply Identify(TSimPrinter& Printer, std::span<const uint8_t>)
{
    const TIdentity& Identity = Printer.Identity();
    TReply Reply;
    AppendField(Reply.Record, Identity.SerialNumber, 7);
    AppendField(Reply.Record, Identity.ModelName, 30);
    AppendField(Reply.Record, Identity.Manufacturer, 30);
    AppendField(Reply.Record, Identity.FirmwareVersion, 30);
    return Reply;
}

// 'C': the speed code character and NUL. The device answers at the old speed
// and changes over right after it, so the host does not insist on the last
// byte of this answer; a test that wants it garbled damages it. Codes '4' to
// '7' set the customer display's speed instead.
TReply ChangeSpeed(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    if (Record[1] != 0) return {Result::BadFieldFormat, {}};
    if (Record[0] >= '4' && Record[0] <= '7') {
        Printer.SetDisplaySpeedCode(static_cast<char>(Record[0]));
        return {};
    }
    if (Record[0] < '0' || Record[0] > '3') return {Result::FieldOutOfRange, {}};
    Printer.SetSpeedCode(static_cast<char>(Record[0]));
    return {};
}

// '7' carries either record: the link password, or an operator's entry.
TReply SetPassword(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    if (Record.size() == 5) return ChangePassword(Printer, Record);
    if (Record.size() == 49) return SetOperator(Printer, Record);
    return {Result::BadCommandFormat, {}};
}

}  // namespace Sim
