#pragma once
// The two frames of the serial protocol and the single bytes that travel
// between them. A request is STX, the header, the command's record, the
// checksum as two hexadecimal digits and ETX; an answer has the same shape
// with its own header.

#include <cstdint>

#include "Field.h"

namespace Vant {

inline constexpr uint8_t SOH = 0x01;   // driver's reply to ENQ: give up the operation
inline constexpr uint8_t STX = 0x02;   // a frame begins
inline constexpr uint8_t ETX = 0x03;   // a frame ends
inline constexpr uint8_t EOT = 0x04;   // driver's reply to ENQ: try again
inline constexpr uint8_t ENQ = 0x05;   // device: the printer or the display needs attention
inline constexpr uint8_t ACK = 0x06;   // device: the command is accepted and still running
inline constexpr uint8_t XON = 0x11;   // flow control: the device takes bytes again
inline constexpr uint8_t XOFF = 0x13;  // flow control: the device holds the line

// The command letters whose frames the link treats apart.
inline constexpr uint8_t CmdSetBaudRate = 'C';  // answered at the new speed: its terminator is not checked
inline constexpr uint8_t CmdRepeatLast = 'O';   // echoes the letter of the operation it repeats
inline constexpr uint8_t CmdDisplay = '^';      // its ENQ concerns the customer display

struct TRequestHeader {
    uint8_t CmdCode = 0;
    TField<4> Password;  // the link password in the device's coding, NUL-padded; its NUL is the separator
};
static_assert(sizeof(TRequestHeader) == 6);

struct TResponseHeader {
    TField<1> CmdCode;    // echo of the command letter
    TField<4> EcrStatus;  // status word, four hexadecimal digits, high byte first
    TField<4> CmdResult;  // result code, four hexadecimal digits, a signed 16-bit number
    TField<2> DevStatus;  // status byte, two hexadecimal digits
};
static_assert(sizeof(TResponseHeader) == 15);

}  // namespace Vant
