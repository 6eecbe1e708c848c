#include "VantrelFPrt.h"

#include "Codecs.h"
#include "ReportRecords.h"
#include "TextCoding.h"
#include "VantErrors.h"

// The day opening and the X and Z reports. A report is a document the device
// registers. On generations 7, 8 and 9, which keep their last document, a
// report whose answer fails is decided by that last document: it is neither
// sent again while it may have been printed, nor taken as done on the word of
// a device that has no document at all.

namespace Vant {

namespace {

constexpr uint8_t CmdOpenDay = '1';
constexpr uint8_t CmdReport = '5';
constexpr uint8_t CmdReportV03 = '_';
constexpr uint8_t CmdReprint = 'b';

// No operator or department: the report covers them all.
constexpr int32_t NoNumber = -1;

// The flag of the link protocol in the day opening, before generation 8.
uint8_t ProtocolFlag(int32_t AProtocol, const TEcrDevice& Device)
{
    if (AProtocol == vprBS) return 0;
    if (AProtocol != vprXOnXoff) throw EVantInvalidArg(VANT_IAE_INVALID_PROTOCOL);
    return Device.HasXOnXOff() ? DayFlagXOnXOff : 0;
}

struct TReportFlagBit {
    int32_t Public;  // TxVantReportFlags
    uint8_t Wire;    // the flag of '_'
};

constexpr TReportFlagBit ReportFlagBits[] = {
    {VANT_REPF_NO_ZEROES, ReportFlagV03Short},
    {VANT_REPF_ACCUMULATE_OPER, ReportFlagV03AccumulateOper},
    {VANT_REPF_ACCUMULATE_DEP, ReportFlagV03AccumulateDep},
};

uint8_t ReportFlagsV03(int32_t Flags)
{
    uint8_t Wire = 0;
    for (const TReportFlagBit& Bit : ReportFlagBits)
        if (Flags & Bit.Public) Wire |= Bit.Wire;
    return Wire;
}

}  // namespace

void TVantrelFPrt::OpenDay(int32_t OperNum, TTextView OperName, bool FullJournal, int32_t AProtocol)
{
    Command([&] {
        RequireConnected();
        if (FDevice.OpensDayItself()) throw EVantUnsupported(TDetail::DayOpening);
        if (OperNum < 0 || OperNum > 99) throw EVantInvalidArg(VANT_IAE_INVALID_OPER_NUM);
        TCoreDayData Data;
        EncodeNumber(OperNum, 0, false, Data.OperNum.Bytes());
        EncodeString(OperName, Data.OperName.Bytes(), CodingType(), false);
        TConstBytes Request = RecordBytes(Data);
        if (FDevice.IsV03()) {
            Request = Request.first(DayDataV03Size);  // the operator alone
        } else {
            if (FDevice.TakesDayFlags()) {
                const auto Flags = uint8_t((FullJournal ? DayFlagFullJournal : 0) | ProtocolFlag(AProtocol, FDevice));
                HalfByteToHex(Flags, Data.BitField.Chars());
            }
            FResults.FCountersPresent = false;
        }
        FLink.TransferOut(CmdOpenDay, vctProtocol, Request);
        FUndecidedZReport.reset();  // the day is open again: whatever closed it is over
    });
}

int32_t TVantrelFPrt::XReport(int32_t Flags)
{
    return Command([&] {
        RequireConnected();
        if (FDevice.IsV03()) return PrintReportV03(RepTypeX, ReportFlagsV03(Flags), NoNumber);
        return PrintReport(false, (Flags & VANT_REPF_NO_ZEROES) != 0);
    });
}

int32_t TVantrelFPrt::ZReport(int32_t Flags)
{
    return Command([&] {
        RequireConnected();
        if (FDevice.IsV03()) return PrintReportV03(RepTypeZ, ReportFlagsV03(Flags), NoNumber);
        return PrintReport(true, (Flags & VANT_REPF_NO_ZEROES) != 0);
    });
}

int32_t TVantrelFPrt::XReportByDep(int32_t DepartNum, int32_t Flags)
{
    return Command([&] {
        RequireConnected();
        if (!FDevice.IsV03()) throw EVantUnsupported(TDetail::XReportByDep);
        if (DepartNum > 99) throw EVantInvalidArg(VANT_IAE_INVALID_DEPARTMENT);
        return PrintReportV03(RepTypeXByDep, ReportFlagsV03(Flags & VANT_REPF_NO_ZEROES), DepartNum);
    });
}

int32_t TVantrelFPrt::XReportByOper(int32_t OperNum, int32_t Flags)
{
    return Command([&] {
        RequireConnected();
        if (!FDevice.IsV03()) throw EVantUnsupported(TDetail::XReportByOper);
        if (OperNum > 99) throw EVantInvalidArg(VANT_IAE_INVALID_OPER_NUM);
        return PrintReportV03(RepTypeXByOper, ReportFlagsV03(Flags & VANT_REPF_NO_ZEROES), OperNum);
    });
}

int32_t TVantrelFPrt::PrintEKL(int32_t /*Flags: accepted, not used*/)
{
    return Command([&] {
        RequireConnected();
        if (!FDevice.CapEKLSupporting()) throw EVantUnsupported(TDetail::EKL);
        return PrintReportV03(RepTypeEKL, 0, NoNumber);
    });
}

void TVantrelFPrt::ReprintDocument()
{
    Command([&] {
        RequireConnected();
        if (!FDevice.CapDocReprinting()) throw EVantUnsupported(TDetail::Reprint);
        FLink.TransferSimple(CmdReprint, vctProtocol);  // a copy registers nothing
    });
}

int32_t TVantrelFPrt::PrintReport(bool AZReport, bool ShortReport)
{
    const bool Full = FDevice.HasFullReport();
    TCoreReportOut Out;
    HalfByteToHex((AZReport ? ReportFlagZ : 0) | (Full && ShortReport ? ReportFlagShort : 0), Out.Flags.Chars());
    const size_t AnswerSize = Full ? sizeof(TCoreReportData) : ShortReportDataSize;
    return ReportWithRecord(AZReport, CmdReport, RecordBytes(Out), AnswerSize);
}

int32_t TVantrelFPrt::PrintReportV03(char RepType, uint8_t Flags, int32_t OperDepNum)
{
    const bool QuickInfo = FDevice.CapQuickInfoQuering();
    TCoreReportOutV03 Out;
    Out.RepType.FData[0] = uint8_t(RepType);
    if (QuickInfo) Flags |= ReportFlagV03DocInfo;
    if (OperDepNum >= 0) {
        EncodeNumber(OperDepNum, -2, false, Out.OperDepNum.Bytes());
        Flags |= ReportFlagV03Number;
    }
    ByteToHex(Flags, Out.Flags.Chars());

    const bool ZReport = RepType == RepTypeZ;
    if (!QuickInfo) return ReportWithRecord(ZReport, CmdReportV03, RecordBytes(Out), ShortReportDataSize);
    // The answer is the last document, this report: it takes the place of
    // the last-document fields and leaves the report's sums alone.
    TLastDocInfo Info;
    const TDocOutcome Outcome = RegisterReport(ZReport, CmdReportV03, RecordBytes(Out),
                                               [&] { Info = DocInfoResponse(CmdReportV03, vctProtocol); });
    if (Outcome.Recovered) return RecoveredReport(Outcome.LastDoc);
    FResults.FLastDoc = Info;
    return Info.FLastRepNumber;
}

int32_t TVantrelFPrt::ReportWithRecord(bool AZReport, uint8_t Cmd, TConstBytes Request, size_t AnswerSize)
{
    TReportValues Report;
    // Decoded inside the exchange: a malformed record is an answer that
    // failed after the report was sent, and the last document decides.
    auto ReadAnswer = [&] {
        TCoreReportData Data;
        FLink.WaitAndReceiveResponse(Cmd, RecordBytes(Data).first(AnswerSize), vctProtocol);
        Report = DecodeReport(Data, CodingType(), FSpecialDecoding);
    };
    const TDocOutcome Outcome = RegisterReport(AZReport, Cmd, Request, ReadAnswer);
    if (Outcome.Recovered) return RecoveredReport(Outcome.LastDoc);
    FFirmware.FSerialNumber = Report.SerialNumber;
    FResults.FSaleSum = Report.SaleSum;
    FResults.FBuyingSum = Report.BuyingSum;
    return Report.ReportNum;
}

TDocOutcome TVantrelFPrt::RegisterReport(bool AZReport, uint8_t Cmd, TConstBytes Request,
                                         const std::function<void()>& ReadAnswer)
{
    FResults.FCountersPresent = false;
    // Any report counts, of whatever type the device gives it; but only a
    // document, never the "no document" of a device that has none.
    TDocCheck Check{.Recover = FDevice.KeepsReports()};
    if (Check.Recover) {
        const TLastDocInfo Last = InternalLastDocInfo();
        Check.PrevDocNum = Last.FLastDocNumber;  // 0 when the device has none
        if (AZReport && FUndecidedZReport) {
            // An earlier Z report whose outcome could not be told: when the
            // device's last document is a Z report it has registered since,
            // that is the one, and a second one is not printed.
            const bool Printed = Last.FLastDocType == votZReport && Last.FLastDocNumber != *FUndecidedZReport;
            FUndecidedZReport.reset();
            if (Printed) return {true, Last};
        }
    }
    try {
        return RegisterDocument(Cmd, vctProtocol, {Request}, ReadAnswer, Check);
    } catch (...) {
        if (AZReport && Check.Undecided) FUndecidedZReport = Check.PrevDocNum;
        throw;
    }
}

int32_t TVantrelFPrt::RecoveredReport(const TLastDocInfo& LastDoc)
{
    FResults.FSaleSum = LastDoc.FLastDocSum;
    FResults.FBuyingSum = LastDoc.FLastBuyingSum;
    return LastDoc.FLastRepNumber;
}

}  // namespace Vant
