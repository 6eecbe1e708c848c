/*
 * Each test builds an answer record in memory, with no link or printer, by writing text into its
 * fixed-width fields through one shared helper, and passes it to the decoder. It first checks the
 * decoded values, then changes one byte or the expected number and decodes the same record again,
 * so a refusal can come only from that change.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "FiscalRecords.h"
#include "QueryRecords.h"
#include "ReportRecords.h"
#include "VantErrors.h"

// The answer decoders on their own: a real answer gives its values, a
// separator that is not NUL and an echo of another number are refused.

namespace Vant {
namespace {

template <size_t N>
void Put(TField<N>& Field, const char* Text)
{
    // Copies no terminating NUL and checks no length: Text must fit the field, and the bytes after
    // it keep what they held.
    std::memcpy(Field.FData, Text, std::strlen(Text));
}

TEST(RecordDecoders, TheClockAndTheReportReadTheirFields)
{
    TCoreClockData Clock;
    Put(Clock.CoreDate, "14032026");
    Put(Clock.CoreTime, "0926");
    EXPECT_EQ(DecodeClock(Clock), DateOf(2026, 3, 14) + TimeOf(9, 26, 0));
    // Index 8 is the byte just past the eight date digits, which stay valid.
    Clock.CoreDate.FData[8] = '1';
    EXPECT_THROW(DecodeClock(Clock), EVantBadResponse);

    TCoreReportData Report;
    Put(Report.SerialNum, "0012345");
    Put(Report.ReportNum, "42");
    Put(Report.SaleSum, "1234.5");
    const TReportValues R = DecodeReport(Report, vctGeneral, false);
    EXPECT_EQ(R.SerialNumber, u"0012345");
    EXPECT_EQ(R.ReportNum, 42);
    // Raw money counts ten-thousandths: 1234.5 x 10000 = 12345000.
    EXPECT_EQ(R.SaleSum, TMoney::FromRaw(12345000));
    // BuyingSum was never filled, and an empty sum decodes as zero.
    EXPECT_EQ(R.BuyingSum, TMoney());
}

TEST(RecordDecoders, ACounterOrTitleOfAnotherNumberIsUnexpected)
{
    TCoreCounterDataV03 Counter;
    Put(Counter.Index, "1234");
    Put(Counter.Count, "3");
    Put(Counter.Sum, "150.00");
    EXPECT_EQ(DecodeCounter(Counter, 1234).Count, 3);
    EXPECT_EQ(DecodeCounter(Counter, 1234).Sum, TMoney::FromRaw(1500000));
    try {
        DecodeCounter(Counter, 1235);
        // Reached only if the decoder accepts the echo 1234 for 1235.
        ADD_FAILURE();
    } catch (const EVantBadResponse& E) {
        EXPECT_EQ(E.CodeEx(), VANT_BRE_UNEXPECTED_DATA);
    }
    TCoreTitleDataV02 Title;
    Put(Title.Index, "7");
    Put(Title.Value, "TOTAL");
    EXPECT_EQ(DecodeTitle(Title, 7, vctGeneral, false), u"TOTAL");
    EXPECT_THROW(DecodeTitle(Title, 8, vctGeneral, false), EVantBadResponse);
}

TEST(RecordDecoders, TheGeneralFiscalAnswerChecksTheBuyingSeparatorOnlyWhenSent)
{
    TCoreInData Data;
    Put(Data.Report.CurrDate, "14032026");
    Put(Data.Report.CurrTime, "0926");
    Put(Data.Report.StartDate, "01032026");
    Put(Data.Report.EndDate, "14032026");
    Put(Data.Report.ReportNum, "7");
    Put(Data.BuyingSum, "10.00");
    EXPECT_EQ(DecodeFiscalReport(Data, true, vctGeneral, false).BuyingSum, TMoney::FromRaw(100000));
    // With the flag false, the 10.00 in the field is ignored.
    EXPECT_EQ(DecodeFiscalReport(Data, false, vctGeneral, false).BuyingSum, TMoney());
    Data.BuyingSum.FData[15] = 'x';
    EXPECT_THROW(DecodeFiscalReport(Data, true, vctGeneral, false), EVantBadResponse);
    EXPECT_EQ(DecodeFiscalReport(Data, false, vctGeneral, false).ReportNum, 7);
}

}  // namespace
}  // namespace Vant
