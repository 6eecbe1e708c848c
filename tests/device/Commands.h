#pragma once
// The commands the simulated printer carries out. Teaching it a command is one
// handler in the file of its family under commands/ and one row in the table
// of Commands.cpp.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Sim {

class TSimPrinter;

// Result codes of the device that the simulation itself produces.
namespace Result {
inline constexpr int16_t UserBreak = 10;      // the operator gave up after ENQ
inline constexpr int16_t Forbidden = 11;      // nothing to do in the device's state
inline constexpr int16_t InputOverflow = 14;  // a request longer than the receive buffer
inline constexpr int16_t BadFieldFormat = 5;
inline constexpr int16_t BadPassword = 18;
inline constexpr int16_t FieldOutOfRange = 21;
inline constexpr int16_t BadCommandFormat = 25;  // the record has the wrong size
inline constexpr int16_t NoSuchCommand = 29;
inline constexpr int16_t BadChecksum = 30;  // any damaged request frame
}  // namespace Result

struct TReply {
    int16_t Result = 0;
    std::vector<uint8_t> Record;  // sent only when Result is 0
};

using TCommandHandler = TReply (*)(TSimPrinter& Printer, std::span<const uint8_t> Record);

struct TCommand {
    uint8_t Letter;
    // The size of the request record; a frame that runs past it without ETX
    // has lost its ETX. Negative: the record ends where ETX comes.
    int RecordSize;
    TCommandHandler Handler;
};

// The command of this letter, or nullptr when the device has none.
const TCommand* FindCommand(uint8_t Letter);

}  // namespace Sim
