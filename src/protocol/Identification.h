#pragma once
// From the model name and firmware text of the identification answer to the
// model, version, sub-version, generation, coding and control-tape support.
// The device's own bytes are compared before anything is decoded: decoding
// first would go wrong where the codings differ.

#include <cstdint>
#include <optional>
#include <string_view>

#include "Device.h"
#include "Field.h"

namespace Vant {

// The bytes of a firmware text up to its NUL (or the end of its field).
std::string_view FieldString(TConstBytes Field);

// The sub-version that follows Prefix in a firmware text: digits, a point,
// digits, as major * 256 + minor; 0 when the text does not start with Prefix.
int32_t DispatchSubVersion(std::string_view AVersion, std::string_view Prefix);

// The device a model name and firmware text identify; none when no row has
// the name or no prefix of its row matches.
std::optional<TEcrDevice> IdentifyDevice(std::string_view ModelName, std::string_view FirmwareVersion);

}  // namespace Vant
