#include "VantrelFPrt.h"

#include "Codecs.h"
#include "EKLZRecords.h"
#include "VantErrors.h"

// The electronic control tape (EKLZ): its activation, the reports printed
// from its archive, the closing of the archive, and its state. The EKLZ
// judges whether a command fits its state and refuses what does not, with a
// device error of its own; the driver tests only what it writes.
//
// The state read by EKLZQueryStatus is a snapshot: no EKLZ command updates
// it, even one that changes the EKLZ.

namespace Vant {

namespace {

constexpr uint8_t CmdEKLZActivate = 'X';
constexpr uint8_t CmdEKLZReport = 'Y';
constexpr uint8_t CmdEKLZCloseArchive = 'Z';

// Shift numbers take four digits; the number of a document's cryptographic
// check code takes the whole field.
constexpr int32_t FirstDayNum = 1;
constexpr int32_t LastDayNum = 9999;
constexpr int32_t LastCheckCodeNum = 99999999;

void RequireEKLZ(const TEcrDevice& Device)
{
    if (!Device.FEKLZSupported) throw EVantUnsupported(TDetail::EKLZ);
}

void EncodeEKLZNum(int32_t Num, int32_t First, int32_t Last, TField<8>& Field)
{
    if (Num < First || Num > Last) throw EVantInvalidArg(VANT_IAE_INVALID_FISCAL_NUM);
    EncodeNumber(Num, 0, false, Field.Bytes());
}

TEKLZReportData ReportData(char ReportType)
{
    TEKLZReportData Data;
    Data.ReportType.FData[0] = uint8_t(ReportType);
    return Data;
}

}  // namespace

void TVantrelFPrt::EKLZActivate()
{
    Command([&] {
        RequireConnected();
        RequireEKLZ(FDevice);
        FLink.TransferSimple(CmdEKLZActivate, vctProtocol);
    });
}

void TVantrelFPrt::EKLZCloseArchive()
{
    Command([&] {
        RequireConnected();
        RequireEKLZ(FDevice);
        FLink.TransferSimple(CmdEKLZCloseArchive, vctProtocol);
    });
}

void TVantrelFPrt::EKLZActivationReport()
{
    Command([&] {
        RequireConnected();
        RequireEKLZ(FDevice);
        const TEKLZReportData Data = ReportData(EKLZRepActivation);
        FLink.TransferOut(CmdEKLZReport, vctProtocol, RecordBytes(Data));
    });
}

void TVantrelFPrt::EKLZDayReport(int32_t DayNumber)
{
    Command([&] {
        RequireConnected();
        RequireEKLZ(FDevice);
        TEKLZReportData Data = ReportData(EKLZRepDay);
        EncodeEKLZNum(DayNumber, FirstDayNum, LastDayNum, Data.First);
        FLink.TransferOut(CmdEKLZReport, vctProtocol, RecordBytes(Data));
    });
}

void TVantrelFPrt::EKLZReportByNum(bool IsFull, int32_t AStartNum, int32_t AEndNum)
{
    Command([&] {
        RequireConnected();
        RequireEKLZ(FDevice);
        // The EKLZ judges the order of the range.
        TEKLZReportData Data = ReportData(IsFull ? EKLZRepFullByNum : EKLZRepShortByNum);
        EncodeEKLZNum(AStartNum, FirstDayNum, LastDayNum, Data.First);
        EncodeEKLZNum(AEndNum, FirstDayNum, LastDayNum, Data.Second);
        FLink.TransferOut(CmdEKLZReport, vctProtocol, RecordBytes(Data));
    });
}

void TVantrelFPrt::EKLZReportByDate(bool IsFull, TDateTime AStartDate, TDateTime AEndDate)
{
    Command([&] {
        RequireConnected();
        RequireEKLZ(FDevice);
        TEKLZReportData Data = ReportData(IsFull ? EKLZRepFullByDate : EKLZRepShortByDate);
        EncodeDate(AStartDate, Data.First.Bytes());
        EncodeDate(AEndDate, Data.Second.Bytes());
        FLink.TransferOut(CmdEKLZReport, vctProtocol, RecordBytes(Data));
    });
}

void TVantrelFPrt::EKLZDocByNum(int32_t Number)
{
    Command([&] {
        RequireConnected();
        RequireEKLZ(FDevice);
        TEKLZReportData Data = ReportData(EKLZRepDocument);
        EncodeEKLZNum(Number, 0, LastCheckCodeNum, Data.First);
        FLink.TransferOut(CmdEKLZReport, vctProtocol, RecordBytes(Data));
    });
}

void TVantrelFPrt::EKLZControlByNum(int32_t DayNumber)
{
    Command([&] {
        RequireConnected();
        RequireEKLZ(FDevice);
        TEKLZReportData Data = ReportData(EKLZRepControlTape);
        EncodeEKLZNum(DayNumber, FirstDayNum, LastDayNum, Data.First);
        FLink.TransferOut(CmdEKLZReport, vctProtocol, RecordBytes(Data));
    });
}

void TVantrelFPrt::EKLZQueryStatus()
{
    Command([&] {
        RequireConnected();
        RequireEKLZ(FDevice);
        const TField<40> Value = InternalQueryParameter(EKLZStatusParameter);
        // Decoded whole before it is stored: a malformed word leaves the last state.
        FResults.FEKLZ = DecodeEKLZStatus(HexToWord(Value.Chars()));
    });
}

}  // namespace Vant
