/*
 * Turns the raw answers of the fiscal-memory report and of the re-registration into plain values.
 * Each public decoder checks its record's separators first and only then reads fields, so a
 * misaligned answer is refused before its contents are interpreted. The report overloads share one
 * template that deduces the field widths from the record. Results are returned by value, so an
 * exception midway hands the caller nothing partial.
 */
#include "FiscalRecords.h"

#include "Codecs.h"
#include "TextCoding.h"
#include "VantErrors.h"

namespace Vant {

namespace {

// A count of at most N digits.
template <size_t N>
int32_t DecodeCount(const TField<N>& Field)
{
    int32_t Digits = 0;
    // The negative limit stops reading after N characters or at an earlier NUL: "12" in a
    // four-character field gives 12, an empty field 0, and a non-digit raises the invalid-number
    // error.
    return int32_t(DecodeNumber(Field.Bytes(), -int32_t(N), Digits));
}

// The fields of a report whose separators have passed.
template <size_t RegWidth, size_t TaxPayerWidth>
TFiscalReportResult DecodeFields(const TFiscalReportData<RegWidth, TaxPayerWidth>& Data, TVantCodingType CodingType,
                                 bool SpecialDecoding)
{
    const auto Text = [&](TConstBytes Chars) { return DecodeString(Chars, CodingType, SpecialDecoding); };
    TFiscalReportResult R;
    R.SerialNumber = Text(Data.SerialNum.Chars());
    R.RegNumber = Text(Data.RegNum.Chars());
    R.TaxPayerNumber = Text(Data.TaxPayerNum.Chars());
    R.HeaderLine1 = Text(Data.HeaderLine1.Chars());
    R.HeaderLine2 = Text(Data.HeaderLine2.Chars());
    R.HeaderLine3 = Text(Data.HeaderLine3.Chars());
    R.HeaderLine4 = Text(Data.HeaderLine4.Chars());
    // Midnight of the day plus a time on day 0 gives the moment.
    R.ReportDateTime = DecodeDate(Data.CurrDate.Chars()) + DecodeTime(Data.CurrTime.Chars());
    R.StartDate = DecodeDate(Data.StartDate.Chars());
    R.EndDate = DecodeDate(Data.EndDate.Chars());
    R.StartNumber = DecodeCount(Data.StartNum);
    R.EndNumber = DecodeCount(Data.EndNum);
    // Bytes() includes the separator because the reader may need a NUL to stop at: fifteen digits
    // without a point would otherwise run off the span and be refused.
    R.SaleSum = DecodeSum(Data.SaleSum.Bytes());
    R.ReportNum = DecodeCount(Data.ReportNum);
    return R;
}

}  // namespace

TFiscalReportResult DecodeFiscalReport(const TCoreInDataMD& Data, TVantCodingType CodingType, bool SpecialDecoding)
{
    CheckRecordSeparators(Data);
    return DecodeFields(Data, CodingType, SpecialDecoding);
}

TFiscalReportResult DecodeFiscalReport(const TCoreInDataMD3& Data, TVantCodingType CodingType, bool SpecialDecoding)
{
    CheckRecordSeparators(Data);
    return DecodeFields(Data, CodingType, SpecialDecoding);
}

TFiscalReportResult DecodeFiscalReport(const TCoreInData& Data, bool WithBuyingSum, TVantCodingType CodingType,
                                       bool SpecialDecoding)
{
    // Every separator of the answer, the buying total's too, before any field.
    if (WithBuyingSum) CheckSeparators({Data.BuyingSum.Separator()});
    CheckRecordSeparators(Data.Report);
    TFiscalReportResult R = DecodeFields(Data.Report, CodingType, SpecialDecoding);
    // Without the flag the total keeps its default and its bytes are never examined.
    if (WithBuyingSum) R.BuyingSum = DecodeSum(Data.BuyingSum.Bytes());
    return R;
}

int32_t DecodeRewrite(const TCoreRewriteAnswer& Answer)
{
    CheckRecordSeparators(Answer);
    // Read directly rather than through DecodeNumber, which would accept an empty field as 0; here
    // a NUL is an invalid number.
    const uint8_t Digit = Answer.RewriteNum.FData[0];
    if (Digit < '0' || Digit > '9') throw EVantBadResponse(VANT_BRE_INVALID_NUMBER);
    return int32_t(Digit - '0');
}

}  // namespace Vant
