#pragma once
// Text is UTF-16 in the driver and one byte a character on the device, in one
// of six code pages chosen by identification.

#include <cstdint>

#include "Field.h"
#include "Text.h"
#include "Types.h"

namespace Vant {

// Fills the whole buffer: at most Buffer.size() - 1 bytes of text, then NULs.
// Unescape (non-fiscal and customer-display text only) turns \XX into raw
// bytes and lets control characters through. Returns the bytes of text.
int32_t EncodeString(TTextView S, TBytes Buffer, TVantCodingType ACodingType, bool Unescape);

// The bytes up to the first NUL or the end of the buffer.
TText DecodeString(TConstBytes Buffer, TVantCodingType ACodingType, bool SpecialDecoding);

}  // namespace Vant
