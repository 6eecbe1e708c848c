#pragma once
// The records of the device queries: a programmable tax 'M', one counter 'U'
// or the counter block 'L', the remaining resources 'D', a title of
// generation 2 '\' and the clock 'H'.

#include <cstdint>

#include "DateTime.h"
#include "Field.h"
#include "Money.h"
#include "Text.h"
#include "Types.h"

namespace Vant {

// The request of 'M': the tax index as one digit.
struct TCoreTaxOut {
    TField<1> TaxIndex;
};
static_assert(sizeof(TCoreTaxOut) == 2);

struct TCoreTaxData {
    TField<1> TaxIndex;
    TField<5> TaxRate;  // percent with two decimals
    TField<20> TaxName;
    TField<8> TaxDate;  // DDMMYYYY
    TField<4> Reserved;

    auto Separators() const { return SeparatorsOf(TaxIndex, TaxRate, TaxName, TaxDate, Reserved); }
};
static_assert(sizeof(TCoreTaxData) == 43);

// A programmable tax as its answer tells it.
struct TTaxValue {
    TText Name;
    TDateTime Date = 0;
    int32_t Rate = 0;  // hundredths of a percent
};
TTaxValue DecodeTax(const TCoreTaxData& Answer, TVantCodingType CodingType, bool SpecialDecoding);

// The request and answer of 'U' on generations 6 and 8.
struct TCoreCounterOut {
    TField<3> Index;
};
static_assert(sizeof(TCoreCounterOut) == 4);

struct TCoreCounterData {
    TField<3> Index;
    TField<5> Count;
    TField<15> Sum;

    auto Separators() const { return SeparatorsOf(Index, Count, Sum); }
};
static_assert(sizeof(TCoreCounterData) == 26);

// The same on the V03 group, with a four-digit counter number.
struct TCoreCounterOutV03 {
    TField<4> Index;
};
static_assert(sizeof(TCoreCounterOutV03) == 5);

struct TCoreCounterDataV03 {
    TField<4> Index;
    TField<5> Count;
    TField<15> Sum;

    auto Separators() const { return SeparatorsOf(Index, Count, Sum); }
};
static_assert(sizeof(TCoreCounterDataV03) == 27);

struct TCounterValue {
    int32_t Count = 0;
    TMoney Sum;
};
// One counter's answer, which must echo the counter Index.
TCounterValue DecodeCounter(const TCoreCounterData& Answer, int32_t Index);
TCounterValue DecodeCounter(const TCoreCounterDataV03& Answer, int32_t Index);

// A count and its sum in the counter block.
struct TCounterPair {
    TField<5> Count;
    TField<15> Sum;
};

// The answer of 'L' on generations 1 and 2: every counter at once.
struct TVantCountersValues {
    TField<15> TotalSum;
    TField<15> CashSum;
    TCounterPair Sale;
    TCounterPair SaleTare;
    TCounterPair Credit;
    TCounterPair Discount;
    TCounterPair Surcharge;
    TCounterPair Refund;
    TCounterPair Void;
    TCounterPair CashIn;
    TCounterPair CashOut;
    TCounterPair Card;
    TField<15> Reserved1;
    TField<15> Reserved2;
    TField<15> Reserved3;
    TField<15> Reserved4;
    TField<15> Reserved5;

    auto Separators() const
    {
        return SeparatorsOf(TotalSum, CashSum, Sale.Count, Sale.Sum, SaleTare.Count, SaleTare.Sum, Credit.Count,
                            Credit.Sum, Discount.Count, Discount.Sum, Surcharge.Count, Surcharge.Sum, Refund.Count,
                            Refund.Sum, Void.Count, Void.Sum, CashIn.Count, CashIn.Sum, CashOut.Count, CashOut.Sum,
                            Card.Count, Card.Sum, Reserved1, Reserved2, Reserved3, Reserved4, Reserved5);
    }
};
static_assert(sizeof(TVantCountersValues) == 332);

// The counter of public number Index in a block whose separators have
// passed: 0 to 10 with a count, 11 the cash and 12 the grand total without.
TCounterValue BlockCounter(const TVantCountersValues& Block, int32_t Index);

// The request of 'D': the print flag and its NUL.
struct TCoreResourceOut {
    TField<1> PrintInfo;
};
static_assert(sizeof(TCoreResourceOut) == 2);

inline constexpr uint8_t ResourceFlagPrint = '1';
inline constexpr uint8_t ResourceFlagSilent = '0';

// The answer of 'D'. Devices without the EKLZ count leave out Reserved:
// they send the first ResourceDataShortSize bytes.
struct TCoreResourceData {
    TField<4> RewritesRemain;
    TField<4> DaysRemain;
    TField<5> LastFiscalReport;
    TField<5> LastZReport;
    TField<8> DayDate;   // DDMMYYYY
    TField<4> DayTime;   // HHMM; empty while no shift is open
    TField<4> Reserved;  // the EKLZ activations left

    auto Separators() const
    {
        return SeparatorsOf(RewritesRemain, DaysRemain, LastFiscalReport, LastZReport, DayDate, DayTime, Reserved);
    }
};
static_assert(sizeof(TCoreResourceData) == 41);
inline constexpr size_t ResourceDataShortSize = 36;

struct TResourceValues {
    int32_t RewritesRemain = 0, DaysRemain = 0, LastFiscalReport = 0, LastDayClosing = 0;
    TDateTime DayDateTime = 0;  // 0 while no shift is open
    int32_t EKLZRest = 0;
};
// WithEKLZ: the device has an EKLZ, whose activations left Reserved counts.
TResourceValues DecodeResources(const TCoreResourceData& Answer, bool WithEKLZ);

// The answer of '\' to a title request on generation 2.
struct TCoreTitleDataV02 {
    TField<3> Index;
    TField<20> Value;

    auto Separators() const { return SeparatorsOf(Index, Value); }
};
static_assert(sizeof(TCoreTitleDataV02) == 25);

// The title's text, when the answer echoes title Index.
TText DecodeTitle(const TCoreTitleDataV02& Answer, int32_t Index, TVantCodingType CodingType, bool SpecialDecoding);

// The answer of 'H'.
struct TCoreClockData {
    TField<8> CoreDate;  // DDMMYYYY
    TField<4> CoreTime;  // HHMM

    auto Separators() const { return SeparatorsOf(CoreDate, CoreTime); }
};
static_assert(sizeof(TCoreClockData) == 14);

TDateTime DecodeClock(const TCoreClockData& Answer);

}  // namespace Vant
