#pragma once
// The rules of the numeric edit that need no window: what the box's text
// means, which characters it takes, and where a step key moves the value.
// The control (POSNumberEdit) applies them; they are tested natively.

#include <cstdint>
#include <optional>

#include "Text.h"

namespace Vant::Ui {

// The value and the settings a step reads.
struct TNumberRange {
    int32_t Position = 0;
    int32_t Min = 0;
    int32_t Max = 100;
};

// Value held within Min .. Max.
int32_t ClampToRange(int64_t Value, int32_t Min, int32_t Max);

// The value the box's text stands for: 0 for an empty box, and for "-"
// alone when Min is below 0; otherwise a "-" (only when Min is below 0)
// and decimal digits within the signed 32-bit range. None for any other
// text, which the box then replaces by the position.
std::optional<int32_t> EnteredValue(TTextView Text, int32_t Min);

// Whether a typed character reaches the box: digits and Backspace, and "-"
// at the start of the box when Min is below 0.
bool CharAccepted(char16_t Char, int32_t Min, int32_t SelStart);

enum class TStepKey { Up, Down, PageUp, PageDown };

struct TStep {
    bool Consumed = false;               // the box does not see the key
    std::optional<int32_t> NewPosition;  // the value to write, if any
};

// A step key: Up and Down move by Increment, PageUp and PageDown by
// PageIncrement, within Min .. Max; with Shift they jump to the end the
// step points at, and a step of 0 leaves the key to the box. A sum beyond
// the signed 32-bit range leaves the value where it is. ReadOnly consumes
// the key and moves nothing.
TStep StepKey(TStepKey Key, bool Shift, const TNumberRange& Range, int32_t Increment, int32_t PageIncrement,
              bool ReadOnly);

// The arrows: Up when the value is below Max, Down when above Min; the
// sum as for the keys. None when the arrow does nothing.
std::optional<int32_t> ArrowStep(bool Up, const TNumberRange& Range, int32_t Increment);

}  // namespace Vant::Ui
