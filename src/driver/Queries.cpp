/*
 * Reads values from the device by request and answer over FLink, returning the main value and
 * leaving companions such as a tax's name and date in FResults. A query first checks the
 * connection, then where needed the device's abilities and the caller's number, before it sends
 * anything. Programmable texts go through InternalQueryParameterStr with a parameter number, while
 * the other answers arrive in fixed records that decoding functions take apart. The block of
 * counters is the one answer kept for reuse: FCountersPresent tells whether it can serve, and
 * CloseReceipt clears that flag before it sends.
 */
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

// Pointers to members in line order, so that a line number selects its field by index. The number
// of lines is taken from this table, which keeps the range check and the table in step.
constexpr TText TResults::*HeaderLines[] = {&TResults::FHeaderLine1, &TResults::FHeaderLine2, &TResults::FHeaderLine3,
                                            &TResults::FHeaderLine4};
constexpr int32_t HeaderLineCount = int32_t(std::size(HeaderLines));
constexpr int32_t MaxDepartment = 99;
constexpr int32_t MaxTitle = 999;
// The request carries one decimal digit: a tax above 9 would be asked for
// by its last digit, and another tax's rate returned as its own.
constexpr int32_t MaxTaxIndex = 9;

// One counter by 'U'. The counter number's width is that of the record.
template <typename TOut, typename TData>
TCounterValue ReadCounter(TLink& Link, int32_t Index)
{
    // Builds the largest number the field can hold, one 9 for each digit: a width of 2 gives 99, a
    // width of 3 gives 999. A wider request record raises the limit by itself.
    int32_t MaxIndex = 0;
    for (size_t Digit = 0; Digit < decltype(TOut::Index)::Width; ++Digit) MaxIndex = MaxIndex * 10 + 9;
    if (Index < 0 || Index > MaxIndex) throw EVantInvalidArg(VANT_IAE_INVALID_COUNTER);
    TOut Request;
    EncodeNumber(Index, 0, false, Request.Index.Bytes());
    TData Answer;
    // TOut and TData must be the request and answer of the same protocol group, as the link is
    // given only their bytes.
    Link.Transfer(CmdQueryCounter, vctInternal, RecordBytes(Request), RecordBytes(Answer));
    return DecodeCounter(Answer, Index);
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
        // Decoded into a local value first; the name and date are stored only when that has
        // succeeded, and the rate goes back to the caller.
        TTaxValue Tax = DecodeTax(Answer, CodingType(), FSpecialDecoding);
        FResults.FTaxName = std::move(Tax.Name);
        FResults.FTaxDate = Tax.Date;
        return Tax.Rate;
    });
}

TMoney TVantrelFPrt::QueryCounter(int32_t Index, bool NoRequest)
{
    return Command([&] {
        RequireConnected();
        TCounterValue Value;
        // Three ways to one counter: the V03 records, the older single-counter records, or the
        // whole block, from which one entry is picked. NoRequest has an effect only with the
        // block; the other two ask the device each time.
        if (FDevice.IsV03()) {
            Value = ReadCounter<TCoreCounterOutV03, TCoreCounterDataV03>(FLink, Index);
        } else if (!FDevice.HasCounterBlock()) {
            Value = ReadCounter<TCoreCounterOut, TCoreCounterData>(FLink, Index);
        } else {
            // The device is asked unless the caller allows the stored block and there is one.
            // NoRequest without a stored block therefore still sends a request.
            if (!NoRequest || !FResults.FCountersPresent) {
                // Cleared first because the answer is received straight into the stored block. If
                // the transfer or the separator check throws, the flag stays false, and a partly
                // overwritten block is not taken for a good one by a later call with NoRequest.
                FResults.FCountersPresent = false;
                FLink.TransferIn(CmdQueryCounters, vctInternal, RecordBytes(FResults.FCountersValues));
                CheckRecordSeparators(FResults.FCountersValues);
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
        // The print field is filled only for devices that can print the resources. For the others
        // it keeps its initial content, and a wish to print has already been refused.
        if (Prints) Request.PrintInfo.FData[0] = PrintInfo ? ResourceFlagPrint : ResourceFlagSilent;
        // The condition groups as (PrintInfo or ResourcesByProtocol), so printing by itself is
        // enough to select the protocol command type.
        const TVantCmdType CmdType = PrintInfo || FDevice.ResourcesByProtocol() ? vctProtocol : vctInternal;
        TCoreResourceData Answer;  // a short answer leaves Reserved and its separator NUL
        const size_t AnswerSize = FDevice.HasShortResources() ? ResourceDataShortSize : sizeof(Answer);
        // The receiving view is cut to the length this device sends, while decoding works on the
        // full record in both cases.
        FLink.Transfer(CmdQueryResources, CmdType, RecordBytes(Request), RecordBytes(Answer).first(AnswerSize));
        // The six fields below are stored together after decoding, so they stem from one answer.
        const TResourceValues R = DecodeResources(Answer, FDevice.FEKLZSupported);
        FResults.FRewritesRemain = R.RewritesRemain;
        FResults.FDaysRemain = R.DaysRemain;
        FResults.FLastFiscalReport = R.LastFiscalReport;
        FResults.FLastDayClosing = R.LastDayClosing;
        FResults.FDayDateTime = R.DayDateTime;
        FResults.FEKLZRest = R.EKLZRest;
    });
}

void TVantrelFPrt::QueryLastDocInfo()
{
    Command([&] {
        RequireConnected();
        // The stored record is replaced only when the call returns; an exception skips the
        // assignment.
        FResults.FLastDoc = InternalLastDocInfo();
    });
}

TText TVantrelFPrt::QuerySerialNumber()
{
    return Command([&] {
        RequireConnected();
        if (!FDevice.HasTaxes()) throw EVantUnsupported(TDetail::SerialNumberRead);
        // Kept in FFirmware, not in FResults like the other texts read here.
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
        // HasTaxes also decides whether the header lines can be read, as it does for the serial,
        // taxpayer and registration numbers.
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
        // The name is only returned: no field of FResults keeps it, so another call asks again.
        // Department 7 is parameter 207.
        return InternalQueryParameterStr(ParamDepartNames + DepartNum);
    });
}

TText TVantrelFPrt::QueryTitle(int32_t TitleNum)
{
    return Command([&] {
        RequireConnected();
        if (!FDevice.ReadsTitles()) throw EVantUnsupported(TDetail::TitlesRead);
        if (TitleNum < 0 || TitleNum > MaxTitle) throw EVantInvalidArg(VANT_IAE_INVALID_TITLE);
        // On these devices the title number is itself the parameter number, with no base added.
        // The others have a command and an answer record of their own for titles.
        if (FDevice.ReadsTitlesAsParameters()) return InternalQueryParameterStr(TitleNum);
        TCoreIndex Request;
        EncodeNumber(TitleNum, 0, false, Request.Index.Bytes());
        TCoreTitleDataV02 Answer;
        FLink.Transfer(CmdQueryTitle, vctInternal, RecordBytes(Request), RecordBytes(Answer));
        return DecodeTitle(Answer, TitleNum, CodingType(), FSpecialDecoding);
    });
}

TDateTime TVantrelFPrt::QueryEcrDateTime()
{
    return Command([&] {
        RequireConnected();
        TCoreClockData Answer;
        FLink.TransferIn(CmdQueryClock, vctInternal, RecordBytes(Answer));
        // An answer that cannot be decoded throws before the assignment, so the last clock reading
        // stays in place.
        FResults.FEcrDateTime = DecodeClock(Answer);
        return FResults.FEcrDateTime;
    });
}

}  // namespace Vant
