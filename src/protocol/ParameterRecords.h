#pragma once
// The records of the programmable parameters: read one by its parameter
// number with '\', write one by its write index with 'W'. The two numberings
// differ.

#include <cstdint>

#include "Field.h"

namespace Vant {

// The request of '\': the parameter number in decimal.
struct TCoreIndex {
    TField<3> Index;
};
static_assert(sizeof(TCoreIndex) == 4);

// The answer of '\': the number echoed, and the value as the device's text
// (decimal digits, hexadecimal digits of a status word, or a name).
struct TParamData {
    TField<3> Index;
    TField<40> Value;

    auto Separators() const { return SeparatorsOf(Index, Value); }
};
static_assert(sizeof(TParamData) == 45);

// The value of parameter Number in its answer, once the separators have
// passed and the number echoed is Number.
const TField<40>& DecodeParameter(const TParamData& Answer, int32_t Number);

// The request of 'W': the new value in decimal, the write index in four
// hexadecimal digits.
struct TParamWriteData {
    TField<3> Value;
    TField<4> Index;
};
static_assert(sizeof(TParamWriteData) == 9);

// The 'W' of generations 1, 2 and 6, which have no write by index: the
// printer timeout in decimal and the link flags in four hexadecimal digits.
struct TLegacyParamData {
    TField<3> PrnTimeout;
    TField<4> Flags;
};
static_assert(sizeof(TLegacyParamData) == 9);

// The largest parameter number and value the records carry.
inline constexpr int32_t MaxParameterNumber = 999;
inline constexpr int32_t MaxParameterValue = 999;

}  // namespace Vant
