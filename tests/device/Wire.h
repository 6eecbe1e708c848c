#pragma once
// How bytes look on the device's line: the control bytes, the frame checksum
// and the hexadecimal digits the device writes and reads.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Sim {

inline constexpr uint8_t SOH = 0x01;  // host: give up the operation
inline constexpr uint8_t STX = 0x02;  // starts a request or an answer
inline constexpr uint8_t ETX = 0x03;  // ends a request or an answer
inline constexpr uint8_t EOT = 0x04;  // host: try again
inline constexpr uint8_t ENQ = 0x05;  // device: the printer needs attention
inline constexpr uint8_t ACK = 0x06;  // device: accepted, still working
// Host, during an ENQ round: the extended status, please.
inline constexpr uint8_t ExStatusEnquiry = 0x07;
// Twice: the end of a streamed text.
inline constexpr uint8_t ESC = 0x1B;

// Sum of the bytes modulo 256.
inline uint8_t Checksum(std::span<const uint8_t> Bytes)
{
    uint8_t Sum = 0;
    for (uint8_t Byte : Bytes) Sum = static_cast<uint8_t>(Sum + Byte);
    return Sum;
}

// Appends Value as Digits upper-case hexadecimal digits, most significant first.
inline void AppendHex(std::vector<uint8_t>& Out, uint32_t Value, int Digits)
{
    static constexpr char HexDigits[] = "0123456789ABCDEF";
    for (int Shift = 4 * (Digits - 1); Shift >= 0; Shift -= 4)
        Out.push_back(static_cast<uint8_t>(HexDigits[(Value >> Shift) & 0xF]));
}

// The device takes only upper-case digits in a request: the host never
// writes anything else, so a lower-case one is a damaged frame.
inline std::optional<uint8_t> ParseHexByte(uint8_t High, uint8_t Low)
{
    auto Nibble = [](uint8_t Digit) -> int {
        if (Digit >= '0' && Digit <= '9') return Digit - '0';
        if (Digit >= 'A' && Digit <= 'F') return Digit - 'A' + 10;
        return -1;
    };
    const int H = Nibble(High), L = Nibble(Low);
    if (H < 0 || L < 0) return std::nullopt;
    return static_cast<uint8_t>(H * 16 + L);
}

}  // namespace Sim
