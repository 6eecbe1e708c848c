#include "NumberEditRules.h"

#include <algorithm>
#include <limits>

namespace Vant::Ui {

namespace {

// Position + Step, or none when the sum leaves the signed 32-bit range.
std::optional<int64_t> Sum(int32_t Position, int64_t Step)
{
    const int64_t Value = int64_t(Position) + Step;
    if (Value < std::numeric_limits<int32_t>::min() || Value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return Value;
}

}  // namespace

int32_t ClampToRange(int64_t Value, int32_t Min, int32_t Max)
{
    return int32_t(std::max<int64_t>(Min, std::min<int64_t>(Max, Value)));
}

std::optional<int32_t> EnteredValue(TTextView Text, int32_t Min)
{
    if (Text.empty()) return 0;
    const bool Negative = Text.front() == u'-';
    if (Negative && Min >= 0) return std::nullopt;
    const TTextView Digits = Negative ? Text.substr(1) : Text;
    if (Digits.empty()) return 0;  // "-" alone, with Min below 0
    int64_t Value = 0;
    for (const char16_t C : Digits) {
        if (C < u'0' || C > u'9') return std::nullopt;
        Value = Value * 10 + (C - u'0');
        if (Value > int64_t(std::numeric_limits<int32_t>::max()) + 1) return std::nullopt;
    }
    if (Negative) Value = -Value;
    if (Value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return int32_t(Value);
}

bool CharAccepted(char16_t Char, int32_t Min, int32_t SelStart)
{
    if ((Char >= u'0' && Char <= u'9') || Char == u'\b') return true;
    return Char == u'-' && Min < 0 && SelStart == 0;
}

TStep StepKey(TStepKey Key, bool Shift, const TNumberRange& Range, int32_t Increment, int32_t PageIncrement,
              bool ReadOnly)
{
    const bool Page = Key == TStepKey::PageUp || Key == TStepKey::PageDown;
    const bool Upward = Key == TStepKey::Up || Key == TStepKey::PageUp;
    const int32_t Step = Page ? PageIncrement : Increment;
    std::optional<int64_t> Target;
    if (Shift) {
        if (Step == 0) return {};  // the box has the key
        // Up goes to the end the step points at, Down to the other.
        Target = (Step > 0) == Upward ? Range.Max : Range.Min;
    } else {
        Target = Sum(Range.Position, Upward ? int64_t(Step) : -int64_t(Step));
    }
    TStep Result;
    Result.Consumed = true;
    if (Target && !ReadOnly) Result.NewPosition = ClampToRange(*Target, Range.Min, Range.Max);
    return Result;
}

std::optional<int32_t> ArrowStep(bool Up, const TNumberRange& Range, int32_t Increment)
{
    if (Up ? Range.Position >= Range.Max : Range.Position <= Range.Min) return std::nullopt;
    const std::optional<int64_t> Value = Sum(Range.Position, Up ? int64_t(Increment) : -int64_t(Increment));
    if (!Value) return std::nullopt;
    return ClampToRange(*Value, Range.Min, Range.Max);
}

}  // namespace Vant::Ui
