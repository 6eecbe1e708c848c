#include "QueryRecords.h"

#include <iterator>

#include "Codecs.h"
#include "TextCoding.h"
#include "VantErrors.h"

// Each decoder checks every separator first, then reads the fields in the
// order of the record; a field that does not decode raises before anything
// is returned.

namespace Vant {

namespace {

// A field of at most nine digits, whose separator has been checked.
template <size_t N>
int32_t FieldNumber(const TField<N>& Field)
{
    static_assert(N <= 9);
    return int32_t(DecodeFixedNumber(Field.Bytes(), 0));
}

template <typename TData>
TCounterValue DecodeCounterOf(const TData& Answer, int32_t Index)
{
    CheckRecordSeparators(Answer);
    if (FieldNumber(Answer.Index) != Index) throw EVantBadResponse(VANT_BRE_UNEXPECTED_DATA);
    const int32_t Count = FieldNumber(Answer.Count);
    return {Count, DecodeSum(Answer.Sum.Bytes())};
}

// The counters of the block by their public number; 7 has none.
constexpr TCounterPair TVantCountersValues::*BlockPairs[] = {
    &TVantCountersValues::Sale,     &TVantCountersValues::SaleTare,
    &TVantCountersValues::Credit,   &TVantCountersValues::Card,
    &TVantCountersValues::Discount, &TVantCountersValues::Surcharge,
    &TVantCountersValues::Refund,   nullptr,
    &TVantCountersValues::Void,     &TVantCountersValues::CashIn,
    &TVantCountersValues::CashOut,
};
constexpr int32_t CounterCash = 11;   // the cash in the drawer, without a count
constexpr int32_t CounterTotal = 12;  // the grand total, without a count

}  // namespace

TTaxValue DecodeTax(const TCoreTaxData& Answer, TVantCodingType CodingType, bool SpecialDecoding)
{
    CheckRecordSeparators(Answer);
    TTaxValue Tax;
    Tax.Name = DecodeString(Answer.TaxName.Chars(), CodingType, SpecialDecoding);
    Tax.Date = DecodeDate(Answer.TaxDate.Chars());
    // Five characters with two decimals: at most 99999 hundredths.
    Tax.Rate = int32_t(DecodeFixedNumber(Answer.TaxRate.Bytes(), 2));
    return Tax;
}

TCounterValue DecodeCounter(const TCoreCounterData& Answer, int32_t Index) { return DecodeCounterOf(Answer, Index); }

TCounterValue DecodeCounter(const TCoreCounterDataV03& Answer, int32_t Index) { return DecodeCounterOf(Answer, Index); }

TCounterValue BlockCounter(const TVantCountersValues& Block, int32_t Index)
{
    if (Index == CounterCash) return {0, DecodeSum(Block.CashSum.Bytes())};
    if (Index == CounterTotal) return {0, DecodeSum(Block.TotalSum.Bytes())};
    if (Index < 0 || Index >= int32_t(std::size(BlockPairs)) || !BlockPairs[Index])
        throw EVantInvalidArg(VANT_IAE_UNSUPPORTED_COUNTER);
    const TCounterPair& Pair = Block.*BlockPairs[Index];
    const int32_t Count = FieldNumber(Pair.Count);
    return {Count, DecodeSum(Pair.Sum.Bytes())};
}

TResourceValues DecodeResources(const TCoreResourceData& Answer, bool WithEKLZ)
{
    CheckRecordSeparators(Answer);
    TResourceValues R;
    R.RewritesRemain = FieldNumber(Answer.RewritesRemain);
    R.DaysRemain = FieldNumber(Answer.DaysRemain);
    R.LastFiscalReport = FieldNumber(Answer.LastFiscalReport);
    R.LastDayClosing = FieldNumber(Answer.LastZReport);
    // No shift open: the device leaves the time empty, whatever the date says.
    R.DayDateTime =
        Answer.DayTime.Chars()[0] == 0 ? 0 : DecodeDate(Answer.DayDate.Chars()) + DecodeTime(Answer.DayTime.Chars());
    R.EKLZRest = WithEKLZ ? FieldNumber(Answer.Reserved) : 0;
    return R;
}

TText DecodeTitle(const TCoreTitleDataV02& Answer, int32_t Index, TVantCodingType CodingType, bool SpecialDecoding)
{
    CheckRecordSeparators(Answer);
    if (FieldNumber(Answer.Index) != Index) throw EVantBadResponse(VANT_BRE_UNEXPECTED_DATA);
    return DecodeString(Answer.Value.Chars(), CodingType, SpecialDecoding);
}

TDateTime DecodeClock(const TCoreClockData& Answer)
{
    CheckRecordSeparators(Answer);
    return DecodeDate(Answer.CoreDate.Chars()) + DecodeTime(Answer.CoreTime.Chars());
}

}  // namespace Vant
