#pragma once
// The fields of the device's records: how a command handler reads a request's
// fields and writes its answer's.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Sim {

// Copies Text into a field of Size bytes, NUL-padded and cut to fit, then
// writes the separator NUL after it.
void AppendField(std::vector<uint8_t>& Out, const std::string& Text, size_t Size);

// A count or number of the device in a field of Size digits. The device's
// counters wrap within their fields, so a number too wide for its field is
// a fault of the simulation, never cut to fit.
void AppendNumber(std::vector<uint8_t>& Out, int Value, size_t Size);

// The text of a field that starts at Offset and ends with its NUL.
std::string FieldText(std::span<const uint8_t> Record, size_t Offset);

// The sum of two amounts written with two decimals, as a device adds its
// day's sales; an amount it cannot read adds nothing.
std::string AddSums(const std::string& A, const std::string& B);

// A number of at most Width digits, written without leading zeros, in the
// field at Offset; -1 when the field holds anything else.
int FieldNumber(std::span<const uint8_t> Record, size_t Offset, size_t Width);

// The text of a field of Width bytes at Offset: its characters, then only
// NULs up to and including the separator after it; none when anything else
// follows the text.
std::optional<std::string> PaddedText(std::span<const uint8_t> Record, size_t Offset, size_t Width);

// A padded field of decimal digits without leading zeros; -1 otherwise.
int PaddedNumber(std::span<const uint8_t> Record, size_t Offset, size_t Width);

bool AllDigits(const std::string& Text);

// DDMMYYYY of a day the calendar has, from 2000 on.
bool IsDate(const std::string& Text);

// HHMM of a time of day.
bool IsTime(const std::string& Text);

}  // namespace Sim
