#include "DateTime.h"

#include <cmath>

namespace Vant {

namespace {

constexpr int64_t MsPerDay = 86'400'000;
// Day 0 is 30 December 1899; this is its distance from 1 March of year 0.
constexpr int64_t DaysFromEpochBase = 693'899;

bool IsLeap(int32_t Year) { return (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0; }

int32_t DaysInMonth(int32_t Year, int32_t Month)
{
    static constexpr int32_t Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return Month == 2 && IsLeap(Year) ? 29 : Days[Month - 1];
}

// Day count from 1 March of year 0 in the proleptic Gregorian calendar, with
// the year starting in March so that the leap day falls at its end.
constexpr int64_t DaysFromCivil(int64_t Y, int64_t M, int64_t D)
{
    Y -= M <= 2;
    const int64_t Era = Y / 400;
    const int64_t YearOfEra = Y - Era * 400;
    const int64_t DayOfYear = (153 * (M + (M > 2 ? -3 : 9)) + 2) / 5 + D - 1;
    const int64_t DayOfEra = YearOfEra * 365 + YearOfEra / 4 - YearOfEra / 100 + DayOfYear;
    return Era * 146'097 + DayOfEra;
}

TDateParts CivilFromDays(int64_t Z)
{
    const int64_t Era = Z / 146'097;
    const int64_t DayOfEra = Z - Era * 146'097;
    const int64_t YearOfEra = (DayOfEra - DayOfEra / 1460 + DayOfEra / 36'524 - DayOfEra / 146'096) / 365;
    const int64_t DayOfYear = DayOfEra - (365 * YearOfEra + YearOfEra / 4 - YearOfEra / 100);
    const int64_t MonthIndex = (5 * DayOfYear + 2) / 153;
    const int64_t Day = DayOfYear - (153 * MonthIndex + 2) / 5 + 1;
    const int64_t Month = MonthIndex < 10 ? MonthIndex + 3 : MonthIndex - 9;
    const int64_t Year = YearOfEra + Era * 400 + (Month <= 2);
    return {int32_t(Year), int32_t(Month), int32_t(Day)};
}

// 1 January 1 and 31 December 9999, the first and last days a value can name.
constexpr int64_t FirstDay = DaysFromCivil(1, 1, 1) - DaysFromEpochBase;
constexpr int64_t LastDay = DaysFromCivil(9999, 12, 31) - DaysFromEpochBase;

// The milliseconds of a finite value's time of day. The time of a value before
// day 0 counts forwards from midnight, as the fraction's magnitude (-1.25 is
// 29 December 1899, 06:00). Returns whether the time rounds up to the next
// midnight, which then begins the following day whatever the sign.
bool TimeOfDay(TDateTime Value, int64_t& Ms)
{
    Ms = std::llround(std::fabs(Value - std::trunc(Value)) * MsPerDay);
    if (Ms < MsPerDay) return false;
    Ms -= MsPerDay;
    return true;
}

// Splits a value into its day number and the milliseconds of its time of day.
// Values outside years 1..9999 give no day at all.
bool SplitValue(TDateTime Value, int64_t& Day, int64_t& Ms)
{
    // Also keeps the conversion to an integer defined.
    if (!std::isfinite(Value) || std::fabs(Value) > double(LastDay + 1)) return false;
    Day = int64_t(std::trunc(Value));
    if (TimeOfDay(Value, Ms)) ++Day;
    return Day >= FirstDay && Day <= LastDay;
}

}  // namespace

bool IsValidDate(int32_t Year, int32_t Month, int32_t Day)
{
    return Year >= 1 && Year <= 9999 && Month >= 1 && Month <= 12 && Day >= 1 && Day <= DaysInMonth(Year, Month);
}

bool IsValidDateTime(TDateTime Value)
{
    int64_t Day = 0, Ms = 0;
    return SplitValue(Value, Day, Ms);
}

TDateTime DateOf(int32_t Year, int32_t Month, int32_t Day)
{
    return double(DaysFromCivil(Year, Month, Day) - DaysFromEpochBase);
}

TDateTime TimeOf(int32_t Hour, int32_t Minute, int32_t Second, int32_t Millisecond)
{
    const int64_t Ms = ((int64_t(Hour) * 60 + Minute) * 60 + Second) * 1000 + Millisecond;
    return double(Ms) / double(MsPerDay);
}

TDateParts SplitDate(TDateTime Value)
{
    int64_t Day = 0, Ms = 0;
    if (!SplitValue(Value, Day, Ms)) return {};
    return CivilFromDays(Day + DaysFromEpochBase);
}

TTimeParts SplitTime(TDateTime Value)
{
    int64_t Ms = 0;
    if (!std::isfinite(Value)) return {};
    TimeOfDay(Value, Ms);
    return {int32_t(Ms / 3'600'000), int32_t(Ms / 60'000 % 60), int32_t(Ms / 1000 % 60), int32_t(Ms % 1000)};
}

}  // namespace Vant
