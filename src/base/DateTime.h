#pragma once
// Date-time values as the COM boundary's DATE carries them: days since
// 30 December 1899 as a double, the time of day as the fraction. Conversions
// go through whole milliseconds, so 00:13 is 00:13 and never 00:12:59.999.

#include <cstdint>

namespace Vant {

using TDateTime = double;

struct TDateParts {
    int32_t Year = 0;
    int32_t Month = 0;
    int32_t Day = 0;
};

struct TTimeParts {
    int32_t Hour = 0;
    int32_t Minute = 0;
    int32_t Second = 0;
    int32_t Millisecond = 0;
};

bool IsValidDate(int32_t Year, int32_t Month, int32_t Day);  // Gregorian, years 1..9999
// Whether the value names a moment of the years 1..9999: neither NaN, nor an
// infinity, nor beyond the calendar. SplitDate gives zeros otherwise.
bool IsValidDateTime(TDateTime Value);

// The day (midnight) of a valid calendar date; the caller checks validity.
TDateTime DateOf(int32_t Year, int32_t Month, int32_t Day);
// The time of day, day 0; the caller checks the ranges.
TDateTime TimeOf(int32_t Hour, int32_t Minute, int32_t Second = 0, int32_t Millisecond = 0);

TDateParts SplitDate(TDateTime Value);
// The time of day of any finite value, whatever its date; zeros for NaN and
// the infinities.
TTimeParts SplitTime(TDateTime Value);

}  // namespace Vant
