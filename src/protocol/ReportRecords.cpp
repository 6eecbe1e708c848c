#include "ReportRecords.h"

#include "Codecs.h"
#include "TextCoding.h"

namespace Vant {

TReportValues DecodeReport(const TCoreReportData& Answer, TVantCodingType CodingType, bool SpecialDecoding)
{
    CheckRecordSeparators(Answer);
    TReportValues R;
    int32_t Digits = 0;
    R.ReportNum = int32_t(DecodeNumber(Answer.ReportNum.Bytes(), -int32_t(Answer.ReportNum.Width), Digits));
    R.SaleSum = DecodeSum(Answer.SaleSum.Bytes());
    R.BuyingSum = DecodeSum(Answer.BuyingSum.Bytes());
    R.SerialNumber = DecodeString(Answer.SerialNum.Chars(), CodingType, SpecialDecoding);
    return R;
}

}  // namespace Vant
