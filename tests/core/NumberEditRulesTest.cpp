/*
 * Checks plain functions that turn typed text, step keys and arrow clicks into a new value, with
 * no state kept between calls. A range is written as position, minimum, maximum, so {5, 0, 100}
 * stands at 5. An empty optional means there is no value to set, but the reason differs:
 * unreadable text, a read-only box, a sum outside 32 bits or an arrow already at its end.
 */
#include <gtest/gtest.h>

#include <climits>

#include "NumberEditRules.h"

// The numeric edit's rules without a window: the box's text, the typed
// characters, the step keys and the arrows, with the timeouts' range of the
// property page (0 .. 2147483647, page step 1000) among them.

namespace Vant::Ui {
namespace {

TEST(NumberEditText, ReadsDigitsAndAMinusOnlyBelowZero)
{
    struct TCase {
        const char16_t* Text;
        int32_t Min;
        std::optional<int32_t> Value;
    };
    // Empty text reads as 0 even when Min is 5, so this step does not clamp. A lone minus also
    // reads as 0, but only if Min is below zero. -2147483648 must be accepted although its digits
    // alone exceed INT_MAX.
    const TCase Cases[] = {
        {u"", 5, 0},
        {u"007", 0, 7},
        {u"150", 0, 150},
        {u"-", -10, 0},
        {u"-", 0, std::nullopt},
        {u"-7", -10, -7},
        {u"-7", 0, std::nullopt},
        {u"abc", 0, std::nullopt},
        {u"12a", 0, std::nullopt},
        {u" 12", 0, std::nullopt},
        {u"+12", 0, std::nullopt},
        {u"0x1F", 0, std::nullopt},
        {u"--1", -10, std::nullopt},
        {u"2147483647", 0, INT_MAX},
        {u"2147483648", 0, std::nullopt},
        {u"-2147483648", INT_MIN, INT_MIN},
        {u"-2147483649", INT_MIN, std::nullopt},
        {u"99999999999999999999", 0, std::nullopt},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(EnteredValue(C.Text, C.Min), C.Value) << TextToUtf8(C.Text) << " Min " << C.Min;
}

TEST(NumberEditText, TakesDigitsBackspaceAndALeadingMinus)
{
    // The last argument is the place in the text where the character would go. Backspace arrives
    // as a character too and has to pass for deleting to work.
    EXPECT_TRUE(CharAccepted(u'0', 0, 3));
    EXPECT_TRUE(CharAccepted(u'9', 0, 0));
    EXPECT_TRUE(CharAccepted(u'\b', 0, 0));
    EXPECT_FALSE(CharAccepted(u'a', -10, 0));
    EXPECT_FALSE(CharAccepted(u'+', 0, 0));
    EXPECT_FALSE(CharAccepted(u' ', 0, 0));
    EXPECT_FALSE(CharAccepted(u'-', 0, 0));   // Min 0: never
    EXPECT_TRUE(CharAccepted(u'-', -10, 0));  // at the start only
    EXPECT_FALSE(CharAccepted(u'-', -10, 1));
}

TEST(NumberEditKeys, StepJumpAndRefuse)
{
    constexpr TStepKey Up = TStepKey::Up, Down = TStepKey::Down, PgUp = TStepKey::PageUp, PgDn = TStepKey::PageDown;
    struct TCase {
        const char* Name;
        TStepKey Key;
        bool Shift;
        TNumberRange Range;
        int32_t Increment, PageIncrement;
        bool ReadOnly;
        // Consumed and NewPosition are separate: a read-only box still takes the key but sets
        // nothing.
        bool Consumed;
        std::optional<int32_t> NewPosition;
    };
    // Steps are clamped to the range: page down from 5 by 10 gives -5, then 0. With Shift the
    // value jumps to the end the step points to, so a negative step turns Up into a jump to Min. A
    // step of 0 points nowhere, and the key is not consumed.
    const TCase Cases[] = {
        {"up", Up, false, {5, 0, 100}, 1, 1, false, true, 6},
        {"down", Down, false, {5, 0, 100}, 1, 1, false, true, 4},
        {"page up", PgUp, false, {5, 0, 100}, 1, 10, false, true, 15},
        {"page down clamps", PgDn, false, {5, 0, 100}, 1, 10, false, true, 0},
        {"up at Max", Up, false, {100, 0, 100}, 1, 1, false, true, 100},
        {"negative step", Up, false, {5, 0, 100}, -2, 1, false, true, 3},
        {"read-only", Up, false, {5, 0, 100}, 1, 1, true, true, std::nullopt},
        {"read-only page", PgDn, false, {5, 0, 100}, 1, 1, true, true, std::nullopt},
        {"shift up", Up, true, {5, 0, 100}, 1, 1, false, true, 100},
        {"shift down", Down, true, {5, 0, 100}, 1, 1, false, true, 0},
        {"shift up, step below 0", Up, true, {5, 0, 100}, -1, 1, false, true, 0},
        {"shift down, step below 0", Down, true, {5, 0, 100}, -1, 1, false, true, 100},
        {"shift page down", PgDn, true, {5000, 0, INT_MAX}, 1, 1000, false, true, 0},
        {"shift page up", PgUp, true, {5000, 0, INT_MAX}, 1, 1000, false, true, INT_MAX},
        {"shift with step 0", Up, true, {5, 0, 100}, 0, 1, false, false, std::nullopt},
        {"shift read-only", Up, true, {5, 0, 100}, 1, 1, true, true, std::nullopt},
        // The timeouts' range: a sum past the 32-bit range leaves the value.
        {"page up past 2^31", PgUp, false, {INT_MAX, 0, INT_MAX}, 1, 1000, false, true, std::nullopt},
        {"page up just inside", PgUp, false, {INT_MAX - 1000, 0, INT_MAX}, 1, 1000, false, true, INT_MAX},
        {"page up one past", PgUp, false, {INT_MAX - 999, 0, INT_MAX}, 1, 1000, false, true, std::nullopt},
        {"page down past -2^31", PgDn, false, {INT_MIN, INT_MIN, 0}, 1, 1000, false, true, std::nullopt},
        {"down by INT_MIN", Down, false, {0, INT_MIN, INT_MAX}, INT_MIN, 1, false, true, std::nullopt},
    };
    for (const TCase& C : Cases) {
        const TStep S = StepKey(C.Key, C.Shift, C.Range, C.Increment, C.PageIncrement, C.ReadOnly);
        EXPECT_EQ(S.Consumed, C.Consumed) << C.Name;
        // A sum beyond 32 bits is dropped, not clamped: INT_MAX - 1000 plus 1000 just fits,
        // INT_MAX - 999 plus 1000 does not. Down by INT_MIN from 0 would give 2147483648, which is
        // also too large.
        EXPECT_EQ(S.NewPosition, C.NewPosition) << C.Name;
    }
}

TEST(NumberEditArrows, StepUntilTheEnds)
{
    EXPECT_EQ(ArrowStep(true, {5, 0, 100}, 1), 6);
    EXPECT_EQ(ArrowStep(false, {5, 0, 100}, 1), 4);
    // Unlike the Up key, which reports 100 again here, an arrow at the end reports no value.
    EXPECT_EQ(ArrowStep(true, {100, 0, 100}, 1), std::nullopt);  // at Max: nothing, not even modified
    EXPECT_EQ(ArrowStep(false, {0, 0, 100}, 1), std::nullopt);
    // 99 + 5 = 104 is clamped to 100, while the sum in the next line leaves the 32-bit range and
    // gives nothing.
    EXPECT_EQ(ArrowStep(true, {99, 0, 100}, 5), 100);
    EXPECT_EQ(ArrowStep(true, {INT_MAX - 1, 0, INT_MAX}, 1000), std::nullopt);
}

}  // namespace
}  // namespace Vant::Ui
