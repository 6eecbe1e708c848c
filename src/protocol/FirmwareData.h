#pragma once
// The answer record of the identification command 'E': four texts in the
// device's code page, each followed by its separator.

#include "Field.h"

namespace Vant {

struct TCoreFirmwareData {
    TField<7> SerialNum;
    TField<30> ModelName;
    TField<30> Manufacturer;
    TField<30> FirmwareVersion;

    auto Separators() const { return SeparatorsOf(SerialNum, ModelName, Manufacturer, FirmwareVersion); }
};
static_assert(sizeof(TCoreFirmwareData) == 101);

}  // namespace Vant
