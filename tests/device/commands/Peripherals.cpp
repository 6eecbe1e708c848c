// The peripherals and the streamed texts: the paper feed ('R'), the pulse
// ('8'), the non-fiscal document ('6'), the customer display ('^') and the
// header printed ahead ('a').

#include "Handlers.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "Fields.h"
#include "SimPrinter.h"
#include "Wire.h"

namespace Sim {
namespace {

// Two upper-case hexadecimal digits at Offset and the NUL after them; -1 when malformed.
int HexField(std::span<const uint8_t> Record, size_t Offset)
{
    if (Offset + 2 >= Record.size() || Record[Offset + 2] != 0) return -1;
    const std::optional<uint8_t> Value = ParseHexByte(Record[Offset], Record[Offset + 1]);
    return Value ? *Value : -1;
}

}  // namespace

// 'R': the line count and the flags (1 cut, 2 backwards), two hexadecimal
// digits each. Generation 1 has no such command; the newer generations
// feed forwards only.
TReply Feed(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    const int Generation = Printer.Identity().Generation;
    if (Generation == 1) return {Result::NoSuchCommand, {}};
    const int Lines = HexField(Record, 0), Flags = HexField(Record, 3);
    if (Lines < 0 || Flags < 0) return {Result::BadFieldFormat, {}};
    if (Lines > 127 || Flags > 3 || ((Flags & 2) != 0 && IsNewerGeneration(Generation)))
        return {Result::FieldOutOfRange, {}};
    return {};
}

// '8': the channel less one as a digit, then the pulse, the pause and the
// count in two hexadecimal digits each.
TReply Pulse(TSimPrinter&, std::span<const uint8_t> Record)
{
    if (Record[1] != 0 || HexField(Record, 2) < 0 || HexField(Record, 5) < 0 || HexField(Record, 8) < 0)
        return {Result::BadFieldFormat, {}};
    if (Record[0] != '0' && Record[0] != '1') return {Result::FieldOutOfRange, {}};
    return {};
}

// '6': opens a non-fiscal document; the text follows as raw bytes.
TReply OpenNonFiscal(TSimPrinter& Printer, std::span<const uint8_t>)
{
    Printer.BeginText('6');
    return {};
}

// '^': opens the customer display of the newer generations for text.
TReply OpenDisplay(TSimPrinter& Printer, std::span<const uint8_t>)
{
    if (!IsNewerGeneration(Printer.Identity().Generation)) return {Result::NoSuchCommand, {}};
    Printer.BeginText('^');
    return {};
}

// 'a': prints the next receipt's header ahead, on the quick-info devices.
TReply PrintHeaderAhead(TSimPrinter& Printer, std::span<const uint8_t>)
{
    if (!IsQuickInfo(Printer.Identity())) return {Result::NoSuchCommand, {}};
    return {};
}

}  // namespace Sim
