#pragma once
// Who the simulated printer claims to be: the four texts of its answer to
// command 'E', as raw bytes in the device's own code page.

#include <cstdint>
#include <string>

namespace Sim {

struct TIdentity {
    std::string SerialNumber;     // at most 7 bytes
    std::string ModelName;        // at most 30 bytes
    std::string Manufacturer;     // at most 30 bytes
    std::string FirmwareVersion;  // at most 30 bytes
    // Which family of record layouts and status bits the firmware speaks;
    // 3, 7 and 9 are the newer one.
    int Generation = 0;
};

// The models the driver knows, numbered 1 to 19 as in its identification
// table, each with a firmware text that the table accepts.
inline constexpr int IdentityRowCount = 19;

// Row 1 to IdentityRowCount; throws std::out_of_range for any other number.
TIdentity IdentityOfRow(int Row);

// A healthy, idle printer in the status byte bits of this generation.
uint8_t ReadyStatusByte(int Generation);

// Generations 3, 7 and 9, which share the newer record layouts.
bool IsNewerGeneration(int Generation);
// Generations 1, 2 and 6 know neither the write by index nor one counter at a time.
bool IsOlderWithoutIndex(int Generation);

// The major sub-version of a firmware text such as "1.0 QTK B3.03"; 0 without one.
int SubVersionMajor(const std::string& Firmware);
// Generation 7 from sub-version 3 answers its documents with the
// last-document record.
bool IsQuickInfo(const TIdentity& Identity);
// The Moldavian 731.1F from sub-version 3: a six-digit document number and
// nothing after the receipt number in its last-document record.
bool HasShortLayout(const TIdentity& Identity);
// The digits of the document number in the last-document record.
int DocNumberDigits(const TIdentity& Identity);

}  // namespace Sim
