#include "VantrelFPrt.h"

#include <iterator>

#include "Codecs.h"
#include "ParameterRecords.h"
#include "QueryRecords.h"
#include "TextCoding.h"
#include "VantErrors.h"

// The device queries: a programmable tax, the counters, the remaining fiscal
// resources with the shift's opening, the last document, the numbers and
// texts kept among the programmable parameters, the programmable titles and
// the clock. None changes the device. Each result is decoded whole before
// any of it is stored: a malformed answer leaves every result as it was.

namespace Vant {

namespace {


constexpr uint8_t CmdQueryTax = 'M';
constexpr uint8_t CmdQueryCounter = 'U';
constexpr uint8_t CmdQueryCounters = 'L';
constexpr uint8_t CmdQueryResources = 'D';
constexpr uint8_t CmdQueryTitle = '\\';
constexpr uint8_t CmdQueryClock = 'H';

// The programmable parameters that hold texts.
constexpr int32_t ParamDepartNames = 200;  // + the department, 0..99
constexpr int32_t ParamHeaderLines = 299;  // + the line, 1..4
constexpr int32_t ParamTaxPayerNumber = 304;
constexpr int32_t ParamRegNumber = 305;
constexpr int32_t ParamSerialNumber = 307;

constexpr TText TResults::*HeaderLines[] = {&TResults::FHeaderLine1, &TResults::FHeaderLine2, &TResults::FHeaderLine3,
                                            &TResults::FHeaderLine4};
constexpr int32_t HeaderLineCount = int32_t(std::size(HeaderLines));
constexpr int32_t MaxDepartment = 99;
constexpr int32_t MaxTitle = 999;
// The request carries one decimal digit: a tax above 9 would be asked for
// by its last digit, and another tax's rate returned as its own.
constexpr int32_t MaxTaxIndex = 9;

// A field of at most nine digits, whose separator has been checked.
template <size_t N>
int32_t FieldNumber(const TField<N>& Field)
{
    static_assert(N <= 9);
    return int32_t(DecodeFixedNumber(Field.Bytes(), 0));
}

struct TCounterValue {
    int32_t Count = 0;
    TMoney Sum;
};

// One counter by 'U'. The counter number's width is that of the record.
template <typename TOut, typename TData>
TCounterValue ReadCounter(TLink& Link, int32_t Index)
{
    int32_t MaxIndex = 0;
    for (size_t Digit = 0; Digit < decltype(TOut::Index)::Width; ++Digit) MaxIndex = MaxIndex * 10 + 9;
    if (Index < 0 || Index > MaxIndex) throw EVantInvalidArg(VANT_IAE_INVALID_COUNTER);
    TOut Request;
    EncodeNumber(Index, 0, false, Request.Index.Bytes());
    TData Answer;
    Link.Transfer(CmdQueryCounter, vctInternal, RecordBytes(Request), RecordBytes(Answer));
    CheckSeparators({Answer.Index.Separator(), Answer.Count.Separator(), Answer.Sum.Separator()});
    if (FieldNumber(Answer.Index) != Index) throw EVantBadResponse(VANT_BRE_UNEXPECTED_DATA);
    const int32_t Count = FieldNumber(Answer.Count);
    return {Count, DecodeSum(Answer.Sum.Bytes())};
}

void CheckBlockSeparators(const TVantCountersValues& Block)
{
    CheckSeparators({Block.TotalSum.Separator(), Block.CashSum.Separator()});
    for (const TCounterPair* Pair : {&Block.Sale, &Block.SaleTare, &Block.Credit, &Block.Discount, &Block.Surcharge,
                                     &Block.Refund, &Block.Void, &Block.CashIn, &Block.CashOut, &Block.Card})
        CheckSeparators({Pair->Count.Separator(), Pair->Sum.Separator()});
    CheckSeparators({Block.Reserved1.Separator(), Block.Reserved2.Separator(), Block.Reserved3.Separator(),
                     Block.Reserved4.Separator(), Block.Reserved5.Separator()});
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

}  // namespace

int32_t TVantrelFPrt::QueryTax(int32_t Index)
{
    return Command([&] {
        RequireConnected();
        if (!FDevice.HasTaxes()) throw EVantUnsupported(TDetail::TaxRates);
        if (Index < 0 || Index > MaxTaxIndex) throw EVantInvalidArg(VANT_IAE_INVALID_TAX_INDEX);
        TCoreTaxOut Request;
        EncodeNumber(Index, -1, true, Request.TaxIndex.Bytes());
        TCoreTaxData Answer;
        FLink.Transfer(CmdQueryTax, vctInternal, RecordBytes(Request), RecordBytes(Answer));
        CheckSeparators({Answer.TaxIndex.Separator(), Answer.TaxRate.Separator(), Answer.TaxName.Separator(),
                         Answer.TaxDate.Separator(), Answer.Reserved.Separator()});
        TText Name = DecodeString(Answer.TaxName.Chars(), CodingType(), FSpecialDecoding);
        const TDateTime Date = DecodeDate(Answer.TaxDate.Chars());
        // Five characters with two decimals: at most 99999 hundredths.
        const auto Rate = int32_t(DecodeFixedNumber(Answer.TaxRate.Bytes(), 2));
        FResults.FTaxName = std::move(Name);
        FResults.FTaxDate = Date;
        return Rate;
    });
}

TMoney TVantrelFPrt::QueryCounter(int32_t Index, bool NoRequest)
{
    return Command([&] {
        RequireConnected();
        TCounterValue Value;
        if (FDevice.IsV03()) {
            Value = ReadCounter<TCoreCounterOutV03, TCoreCounterDataV03>(FLink, Index);
        } else if (!FDevice.HasCounterBlock()) {
            Value = ReadCounter<TCoreCounterOut, TCoreCounterData>(FLink, Index);
        } else {
            if (!NoRequest || !FResults.FCountersPresent) {
                FResults.FCountersPresent = false;
                FLink.TransferIn(CmdQueryCounters, vctInternal, RecordBytes(FResults.FCountersValues));
                CheckBlockSeparators(FResults.FCountersValues);
                FResults.FCountersPresent = true;
            }
            Value = BlockCounter(FResults.FCountersValues, Index);
        }
        FResults.FCounterCount = Value.Count;
        return Value.Sum;
    });
}

void TVantrelFPrt::QueryResourceInfo(bool PrintInfo)
{
    Command([&] {
        RequireConnected();
        const bool Prints = FDevice.PrintsResources();
        if (PrintInfo && !Prints) throw EVantUnsupported(TDetail::ResourcePrint);
        TCoreResourceOut Request;
        if (Prints) Request.PrintInfo.FData[0] = PrintInfo ? ResourceFlagPrint : ResourceFlagSilent;
        const TVantCmdType CmdType = PrintInfo || FDevice.ResourcesByProtocol() ? vctProtocol : vctInternal;
        TCoreResourceData Answer;  // a short answer leaves Reserved and its separator NUL
        const size_t AnswerSize = FDevice.HasShortResources() ? ResourceDataShortSize : sizeof(Answer);
        FLink.Transfer(CmdQueryResources, CmdType, RecordBytes(Request), RecordBytes(Answer).first(AnswerSize));
        CheckSeparators({Answer.RewritesRemain.Separator(), Answer.DaysRemain.Separator(),
                         Answer.LastFiscalReport.Separator(), Answer.LastZReport.Separator(),
                         Answer.DayDate.Separator(), Answer.DayTime.Separator(), Answer.Reserved.Separator()});
        const int32_t RewritesRemain = FieldNumber(Answer.RewritesRemain);
        const int32_t DaysRemain = FieldNumber(Answer.DaysRemain);
        const int32_t LastFiscalReport = FieldNumber(Answer.LastFiscalReport);
        const int32_t LastDayClosing = FieldNumber(Answer.LastZReport);
        // No shift open: the device leaves the time empty, whatever the date says.
        const TDateTime DayDate = Answer.DayTime.Chars()[0] == 0
                                      ? 0
                                      : DecodeDate(Answer.DayDate.Chars()) + DecodeTime(Answer.DayTime.Chars());
        const int32_t EKLZRest = FDevice.FEKLZSupported ? FieldNumber(Answer.Reserved) : 0;
        FResults.FRewritesRemain = RewritesRemain;
        FResults.FDaysRemain = DaysRemain;
        FResults.FLastFiscalReport = LastFiscalReport;
        FResults.FLastDayClosing = LastDayClosing;
        FResults.FDayDateTime = DayDate;
        FResults.FEKLZRest = EKLZRest;
    });
}

void TVantrelFPrt::QueryLastDocInfo()
{
    Command([&] {
        RequireConnected();
        FResults.FLastDoc = InternalLastDocInfo();
    });
}

TText TVantrelFPrt::QuerySerialNumber()
{
    return Command([&] {
        RequireConnected();
        if (!FDevice.HasTaxes()) throw EVantUnsupported(TDetail::SerialNumberRead);
        FFirmware.FSerialNumber = InternalQueryParameterStr(ParamSerialNumber);
        return FFirmware.FSerialNumber;
    });
}

TText TVantrelFPrt::QueryTaxPayerNumber()
{
    return Command([&] {
        RequireConnected();
        if (!FDevice.HasTaxes()) throw EVantUnsupported(TDetail::TaxPayerNumberRead);
        FResults.FTaxPayerNumber = InternalQueryParameterStr(ParamTaxPayerNumber);
        return FResults.FTaxPayerNumber;
    });
}

TText TVantrelFPrt::QueryRegNumber()
{
    return Command([&] {
        RequireConnected();
        if (!FDevice.HasTaxes()) throw EVantUnsupported(TDetail::RegNumberRead);
        FResults.FRegNumber = InternalQueryParameterStr(ParamRegNumber);
        return FResults.FRegNumber;
    });
}

TText TVantrelFPrt::QueryHeaderLine(int32_t LineNum)
{
    return Command([&] {
        RequireConnected();
        if (!FDevice.HasTaxes()) throw EVantUnsupported(TDetail::HeaderLinesRead);
        if (LineNum < 1 || LineNum > HeaderLineCount) throw EVantInvalidArg(VANT_IAE_INVALID_HEADER_LINE);
        TText& Line = FResults.*HeaderLines[LineNum - 1];
        Line = InternalQueryParameterStr(ParamHeaderLines + LineNum);
        return Line;
    });
}

TText TVantrelFPrt::QueryDepartName(int32_t DepartNum)
{
    return Command([&] {
        RequireConnected();
        if (!FDevice.HasDepartNames()) throw EVantUnsupported(TDetail::DepartNames);
        if (DepartNum < 0 || DepartNum > MaxDepartment) throw EVantInvalidArg(VANT_IAE_INVALID_DEPARTMENT);
        return InternalQueryParameterStr(ParamDepartNames + DepartNum);
    });
}

TText TVantrelFPrt::QueryTitle(int32_t TitleNum)
{
    return Command([&] {
        RequireConnected();
        if (!FDevice.ReadsTitles()) throw EVantUnsupported(TDetail::TitlesRead);
        if (TitleNum < 0 || TitleNum > MaxTitle) throw EVantInvalidArg(VANT_IAE_INVALID_TITLE);
        if (FDevice.ReadsTitlesAsParameters()) return InternalQueryParameterStr(TitleNum);
        TCoreIndex Request;
        EncodeNumber(TitleNum, 0, false, Request.Index.Bytes());
        TCoreTitleDataV02 Answer;
        FLink.Transfer(CmdQueryTitle, vctInternal, RecordBytes(Request), RecordBytes(Answer));
        CheckSeparators({Answer.Index.Separator(), Answer.Value.Separator()});
        if (FieldNumber(Answer.Index) != TitleNum) throw EVantBadResponse(VANT_BRE_UNEXPECTED_DATA);
        return DecodeString(Answer.Value.Chars(), CodingType(), FSpecialDecoding);
    });
}

TDateTime TVantrelFPrt::QueryEcrDateTime()
{
    return Command([&] {
        RequireConnected();
        TCoreClockData Answer;
        FLink.TransferIn(CmdQueryClock, vctInternal, RecordBytes(Answer));
        CheckSeparators({Answer.CoreDate.Separator(), Answer.CoreTime.Separator()});
        FResults.FEcrDateTime = DecodeDate(Answer.CoreDate.Chars()) + DecodeTime(Answer.CoreTime.Chars());
        return FResults.FEcrDateTime;
    });
}

}  // namespace Vant
