#pragma once
// The serial ports the system knows, as the registry's SERIALCOMM key lists
// them: the choice of ports on the property page.

#include <cstdint>
#include <vector>

#include "Text.h"

namespace Vant {

// One port: its name as the system gives it ("COM3", "CNCA0") and its number
// when the name is "COM" and a decimal integer (PortNumberOfName), else 0.
struct TSerialPortItem {
    TText Name;
    int32_t Number = 0;

    bool operator==(const TSerialPortItem&) const = default;
};

using TSerialPortsList = std::vector<TSerialPortItem>;

// Appends the ports to PortsList in the registry's order; the list is neither
// cleared nor sorted, that is for the caller. No key, no ports and no error.
// A value whose data is not text raises ERegistryError naming the value, and
// the ports appended before it stay.
void KvGetSerialPortsList(TSerialPortsList& PortsList);

}  // namespace Vant
