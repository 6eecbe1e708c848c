#include "Commands.h"

#include <algorithm>
#include <string>

#include "SimPrinter.h"

namespace Sim {
namespace {

// Copies Text into a field of Size bytes, NUL-padded and cut to fit, then
// writes the separator NUL after it.
void AppendField(std::vector<uint8_t>& Out, const std::string& Text, size_t Size) {
    const size_t Length = std::min(Text.size(), Size);
    Out.insert(Out.end(), Text.begin(), Text.begin() + static_cast<std::ptrdiff_t>(Length));
    Out.insert(Out.end(), Size - Length + 1, 0);
}

// 'E': who the device is, a record of 101 bytes.
TReply Identify(TSimPrinter& Printer, std::span<const uint8_t>) {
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
// byte of this answer; a test that wants it garbled damages it.
TReply ChangeSpeed(TSimPrinter& Printer, std::span<const uint8_t> Record) {
    if (Record[1] != 0) return {Result::BadFieldFormat, {}};
    if (Record[0] < '0' || Record[0] > '3') return {Result::FieldOutOfRange, {}};
    Printer.SetSpeedCode(static_cast<char>(Record[0]));
    return {};
}

// '7': the new link password in four bytes, NUL-padded, and NUL. The request
// itself still carried the old one.
TReply ChangePassword(TSimPrinter& Printer, std::span<const uint8_t> Record) {
    if (Record[4] != 0) return {Result::BadFieldFormat, {}};
    Printer.SetPassword({Record[0], Record[1], Record[2], Record[3]});
    return {};
}

constexpr TCommand Commands[] = {
    {'E', 0, Identify},
    {'C', 2, ChangeSpeed},
    {'7', 5, ChangePassword},
};

}  // namespace

const TCommand* FindCommand(uint8_t Letter) {
    for (const TCommand& Command : Commands)
        if (Command.Letter == Letter) return &Command;
    return nullptr;
}

}  // namespace Sim
