#include <gtest/gtest.h>

#include <iomanip>
#include <limits>

#include "DateTime.h"

// Splitting date-time values, against days counted by hand from 30 December
// 1899 (day 0). A value before day 0 keeps its time of day as the fraction's
// magnitude: -1.25 is 29 December 1899 at 06:00.

namespace Vant {
namespace {

TEST(DateTime, SplitsValuesThroughWholeMilliseconds)
{
    struct TCase {
        double Value;
        TDateParts Date;
        TTimeParts Time;
    };
    const TCase Cases[] = {
        {0, {1899, 12, 30}, {0, 0, 0, 0}},
        {13.0 / 1440, {1899, 12, 30}, {0, 13, 0, 0}},
        {45'356 + 0.5, {2024, 3, 5}, {12, 0, 0, 0}},
        {45'351, {2024, 2, 29}, {0, 0, 0, 0}},
        {-1.25, {1899, 12, 29}, {6, 0, 0, 0}},
        {-693'593, {1, 1, 1}, {0, 0, 0, 0}},
        {2'958'465.999, {9999, 12, 31}, {23, 58, 33, 600}},
        // Within half a millisecond of the next midnight: the next day.
        {36'525.9999999999, {2000, 1, 1}, {0, 0, 0, 0}},
        {-1.9999999999, {1899, 12, 30}, {0, 0, 0, 0}},
        {-0.9999999999, {1899, 12, 31}, {0, 0, 0, 0}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << std::setprecision(17) << Case.Value);
        EXPECT_TRUE(IsValidDateTime(Case.Value));
        const TDateParts D = SplitDate(Case.Value);
        EXPECT_EQ(D.Year, Case.Date.Year);
        EXPECT_EQ(D.Month, Case.Date.Month);
        EXPECT_EQ(D.Day, Case.Date.Day);
        const TTimeParts T = SplitTime(Case.Value);
        EXPECT_EQ(T.Hour, Case.Time.Hour);
        EXPECT_EQ(T.Minute, Case.Time.Minute);
        EXPECT_EQ(T.Second, Case.Time.Second);
        EXPECT_EQ(T.Millisecond, Case.Time.Millisecond);
    }
}

TEST(DateTime, ValuesBeyondTheCalendarNameNoDay)
{
    const double Cases[] = {
        2'958'466,             // 1 January 10000
        2'958'465.9999999999,  // rounds up to it
        -693'594,              // 31 December of year 0
        1e300,
        std::numeric_limits<double>::quiet_NaN(),
        -std::numeric_limits<double>::infinity(),
    };
    for (const double Value : Cases) {
        SCOPED_TRACE(Value);
        EXPECT_FALSE(IsValidDateTime(Value));
        EXPECT_EQ(SplitDate(Value).Year, 0);
    }
}

TEST(DateTime, TimeOfDayNeedsNoCalendarDay)
{
    struct TCase {
        double Value;
        TTimeParts Time;
    };
    const TCase Cases[] = {
        {2'958'466.75, {18, 0, 0, 0}},         // 1 January 10000
        {-693'600.25, {6, 0, 0, 0}},           // before year 1, counting forwards
        {2'958'465.9999999999, {0, 0, 0, 0}},  // rounds up to the next midnight
        {1e300, {0, 0, 0, 0}},
        {std::numeric_limits<double>::quiet_NaN(), {0, 0, 0, 0}},
        {std::numeric_limits<double>::infinity(), {0, 0, 0, 0}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << std::setprecision(17) << Case.Value);
        const TTimeParts T = SplitTime(Case.Value);
        EXPECT_EQ(T.Hour, Case.Time.Hour);
        EXPECT_EQ(T.Minute, Case.Time.Minute);
        EXPECT_EQ(T.Second, Case.Time.Second);
        EXPECT_EQ(T.Millisecond, Case.Time.Millisecond);
    }
}

}  // namespace
}  // namespace Vant
