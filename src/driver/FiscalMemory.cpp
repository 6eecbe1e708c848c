#include "VantrelFPrt.h"

#include "Codecs.h"
#include "FiscalRecords.h"
#include "TextCoding.h"
#include "VantErrors.h"

// The fiscal-memory reports and the re-registration, both the tax
// inspector's: the inspector's password comes with each call, the driver
// keeps none. The device judges the password, the range and the numbers, and
// refuses what does not fit.
//
// A fiscal-memory report is not among the documents of the device's
// last-document record, so nothing on the device can tell a report whose
// answer was lost from one never printed: such a failure is the command's
// error, never a success.

namespace Vant {

namespace {

constexpr uint8_t CmdFiscalReport = 'B';
constexpr uint8_t CmdFiscalRewrite = 'A';

// The record numbers of the fiscal memory.
constexpr int32_t FirstFiscalNum = 1;
constexpr int32_t LastFiscalNum = 9999;

void EncodeFiscalNum(int32_t Num, TField<8>& Field)
{
    if (Num < FirstFiscalNum || Num > LastFiscalNum) throw EVantInvalidArg(VANT_IAE_INVALID_FISCAL_NUM);
    EncodeNumber(Num, 0, false, Field.Bytes());
}

}  // namespace

int32_t TVantrelFPrt::FiscalReportByNum(TTextView InspPswd, bool PrintFull, int32_t AStartNum, int32_t AEndNum)
{
    return Command([&] {
        RequireConnected();
        TField<8> Start, End;
        EncodeFiscalNum(AStartNum, Start);
        EncodeFiscalNum(AEndNum, End);
        return FiscalReport(InspPswd, PrintFull ? FiscalRepFullByNum : FiscalRepShortByNum, Start, End);
    });
}

int32_t TVantrelFPrt::FiscalReportByDate(TTextView InspPswd, bool PrintFull, TDateTime AStartDate, TDateTime AEndDate)
{
    return Command([&] {
        RequireConnected();
        TField<8> Start, End;
        EncodeDate(AStartDate, Start.Bytes());
        EncodeDate(AEndDate, End.Bytes());
        return FiscalReport(InspPswd, PrintFull ? FiscalRepFullByDate : FiscalRepShortByDate, Start, End);
    });
}

int32_t TVantrelFPrt::FiscalReportAll(TTextView InspPswd)
{
    return Command([&] {
        RequireConnected();
        if (!FDevice.ReportsWholeMemory()) throw EVantUnsupported(TDetail::WholeFiscalMemory);
        return FiscalReport(InspPswd, FiscalRepAll, TField<8>{}, TField<8>{});
    });
}

int32_t TVantrelFPrt::FiscalReport(TTextView InspPswd, char RepType, const TField<8>& RepStart, const TField<8>& RepEnd)
{
    TCoreOutData Out;
    EncodeString(InspPswd, Out.InspPswd.Bytes(), CodingType(), false);
    Out.RepType.FData[0] = uint8_t(RepType);
    Out.RepStart = RepStart;
    Out.RepEnd = RepEnd;
    FResults.FCountersPresent = false;

    TFiscalReportResult R;
    const auto Receive = [&](auto& Data, size_t Size) {
        FLink.Transfer(CmdFiscalReport, vctProtocol, RecordBytes(Out), RecordBytes(Data).first(Size));
    };
    switch (FiscalLayout(FDevice)) {
    case TFiscalLayout::MD: {
        TCoreInDataMD Data;
        Receive(Data, sizeof(Data));
        R = DecodeFiscalReport(Data, CodingType(), FSpecialDecoding);
        break;
    }
    case TFiscalLayout::MD3: {
        TCoreInDataMD3 Data;
        Receive(Data, sizeof(Data));
        R = DecodeFiscalReport(Data, CodingType(), FSpecialDecoding);
        break;
    }
    case TFiscalLayout::General: {
        // Without the buying total its part stays NULs.
        const bool Buying = FDevice.ReportsBuyingSum();
        TCoreInData Data;
        Receive(Data, Buying ? sizeof(Data) : FiscalReportShortSize);
        R = DecodeFiscalReport(Data, Buying, CodingType(), FSpecialDecoding);
        break;
    }
    }

    FFirmware.FSerialNumber = R.SerialNumber;
    FResults.FRegNumber = R.RegNumber;
    FResults.FTaxPayerNumber = R.TaxPayerNumber;
    FResults.FHeaderLine1 = R.HeaderLine1;
    FResults.FHeaderLine2 = R.HeaderLine2;
    FResults.FHeaderLine3 = R.HeaderLine3;
    FResults.FHeaderLine4 = R.HeaderLine4;
    FResults.FReportDateTime = R.ReportDateTime;
    FResults.FStartDate = R.StartDate;
    FResults.FEndDate = R.EndDate;
    FResults.FStartNumber = R.StartNumber;
    FResults.FEndNumber = R.EndNumber;
    FResults.FSaleSum = R.SaleSum;
    FResults.FBuyingSum = R.BuyingSum;
    FResults.FLastFiscalReport = R.ReportNum;
    return FResults.FLastFiscalReport;
}

int32_t TVantrelFPrt::FiscalRewrite(TTextView InspPswd, TTextView RegNum, TTextView TaxPayerNum, TTextView NewInspPswd)
{
    return Command([&] {
        RequireConnected();
        return FiscalRewriteDate(InspPswd, RegNum, TaxPayerNum, NewInspPswd, FPlatform.Now());
    });
}

int32_t TVantrelFPrt::FiscalRewriteDate(TTextView InspPswd, TTextView RegNum, TTextView TaxPayerNum,
                                        TTextView NewInspPswd, TDateTime ADate)
{
    const auto Send = [&](auto& Out) {
        EncodeString(InspPswd, Out.InspPswd.Bytes(), CodingType(), false);
        EncodeString(RegNum, Out.RegNum.Bytes(), CodingType(), false);
        EncodeString(TaxPayerNum, Out.TaxPayerNum.Bytes(), CodingType(), false);
        EncodeDate(ADate, Out.RewriteDate.Bytes());
        EncodeString(NewInspPswd, Out.NewInspPswd.Bytes(), CodingType(), false);

        TCoreRewriteAnswer Answer;
        FLink.Transfer(CmdFiscalRewrite, vctProtocol, RecordBytes(Out), RecordBytes(Answer));
        return DecodeRewrite(Answer);
    };
    switch (FiscalLayout(FDevice)) {
    case TFiscalLayout::MD: {
        TCoreRewriteDataMD Out;
        return Send(Out);
    }
    case TFiscalLayout::MD3: {
        TCoreRewriteDataMD3 Out;
        return Send(Out);
    }
    case TFiscalLayout::General:
        break;
    }
    TCoreRewriteData Out;
    return Send(Out);
}

}  // namespace Vant
