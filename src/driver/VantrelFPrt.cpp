#include "VantrelFPrt.h"

#include <new>

#include "VantErrors.h"

namespace Vant {

TVantrelFPrt::TVantrelFPrt(TComponent* AOwner, IPlatform& APlatform)
    : TComponent(AOwner), FPlatform(APlatform), FLink(*this, FPlatform), FRequestCS(FPlatform.NewCriticalSection()),
      FCmdFinishEvent(FPlatform.NewManualResetEvent(true))
{
}

// Destroying an open driver closes the port handle and nothing else: no
// closing exchange, no state change, no notification.
TVantrelFPrt::~TVantrelFPrt() = default;

TText TVantrelFPrt::Version() const
{
    return IntToText(FVersionNumber / 256) + u"." + IntToText(FVersionNumber % 256) + u" (" + IntToText(FBuildNumber) +
           u")";
}

bool TVantrelFPrt::GetConnected() const { return FLink.Connected(); }

void TVantrelFPrt::RequireConnected() const
{
    if (!GetConnected()) throw EVantConnClosed();
}

void TVantrelFPrt::SetRetryOperation(bool Value)
{
    Command([&] { FLink.Exchange().FRetryOperation = Value; });
}

int32_t TVantrelFPrt::GetEcrHour() const { return SplitTime(FResults.FEcrDateTime).Hour; }
int32_t TVantrelFPrt::GetEcrMin() const { return SplitTime(FResults.FEcrDateTime).Minute; }
int32_t TVantrelFPrt::GetReportHour() const { return SplitTime(FResults.FReportDateTime).Hour; }
int32_t TVantrelFPrt::GetReportMin() const { return SplitTime(FResults.FReportDateTime).Minute; }
int32_t TVantrelFPrt::GetDayHour() const { return SplitTime(FResults.FDayDateTime).Hour; }
int32_t TVantrelFPrt::GetDayMin() const { return SplitTime(FResults.FDayDateTime).Minute; }
int32_t TVantrelFPrt::GetLastDocHour() const { return SplitTime(FResults.FLastDoc.FLastDocDateTime).Hour; }
int32_t TVantrelFPrt::GetLastDocMin() const { return SplitTime(FResults.FLastDoc.FLastDocDateTime).Minute; }

// A handler of any of the first five notifications may close the connection;
// the running command then ends with EVantConnClosed as soon as it returns.

void TVantrelFPrt::DoDataSend(TConstBytes Data) { Notify(OnDataSend, Data); }
void TVantrelFPrt::DoDataReceive(TConstBytes Data) { Notify(OnDataReceive, Data); }
void TVantrelFPrt::DoNoResponse() { Notify(OnNoResponse); }
void TVantrelFPrt::DoPrinterError() { Notify(OnPrinterError); }
void TVantrelFPrt::DoDisplayError() { Notify(OnDisplayError); }
bool TVantrelFPrt::HearsDataSend() const { return bool(OnDataSend); }

void TVantrelFPrt::Notify(const TVantDataEvent& Handler, TConstBytes Data)
{
    if (Handler) Handler(*this, Data.data(), int32_t(Data.size()));
    RequireConnected();
}

void TVantrelFPrt::Notify(const TNotifyEvent& Handler)
{
    if (Handler) Handler(*this);
    RequireConnected();
}

void TVantrelFPrt::DoStatusUpdate()
{
    if (OnStatusUpdate) OnStatusUpdate(*this);
}

void TVantrelFPrt::DoConnStateUpdate()
{
    if (OnConnStateUpdate) OnConnStateUpdate(*this);
}

void TVantrelFPrt::ChangeConnState(TVantConnState Value)
{
    // A handler that closed the connection leaves it closed: the steps that
    // unwind the exchange it interrupted do not make it look idle again.
    if (!GetConnected() && Value != vcsNone) return;
    if (Value == FConnState) return;
    FConnState = Value;
    DoConnStateUpdate();
}

void TVantrelFPrt::UpdateStatus(uint16_t EcrCoreStatus, uint8_t DevCoreStatus)
{
    FStatus.FEcrCoreStatus = EcrCoreStatus;
    if (UpdateEcrStatus(FDevice, FStatus, FDocState)) DoStatusUpdate();
    UpdateDevCoreStatus(DevCoreStatus);
}

void TVantrelFPrt::UpdateDevCoreStatus(uint8_t DevCoreStatus)
{
    FStatus.FDevCoreStatus = DevCoreStatus;
    if (UpdateDevStatus(FDevice, FStatus, FNoDevStatusEvent)) DoStatusUpdate();
}

// The command bracket.

bool TVantrelFPrt::InNestedCommand() const { return FCmdDepth > 0 && FCmdThread.load() == std::this_thread::get_id(); }

void TVantrelFPrt::StartCmd()
{
    if (InNestedCommand()) {
        ++FCmdDepth;
        ClearError();
        return;
    }
    {
        TLockGuard Lock(*FRequestCS);
        FCmdFinishEvent->Reset();
    }
    FCmdThread = std::this_thread::get_id();
    FCmdDepth = 1;
    ClearError();
    FOuterError = FLastError;
    FLink.Exchange().FOperationCancelled = false;
}

void TVantrelFPrt::SetError(int32_t AErrCode, int32_t AErrCodeEx, TTextView AErrMessage)
{
    FLastError.FErrCode = AErrCode;
    FLastError.FErrCodeEx = AErrCodeEx;
    FLastError.FErrMessage = AErrMessage;
}

void TVantrelFPrt::ClearError() { SetError(VANT_SUCCESS, 0, MessageText(TMsg::NoError)); }

// A nested command records its error for the handler that ran it to read;
// what the caller of the outermost command reads at its end is that
// command's own outcome.
void TVantrelFPrt::RecordError(int32_t AErrCode, int32_t AErrCodeEx, TTextView AErrMessage)
{
    SetError(AErrCode, AErrCodeEx, AErrMessage);
    if (FCmdDepth <= 1) FOuterError = FLastError;
}

void TVantrelFPrt::HandleError()
{
    if (FCmdDepth <= 1) FLink.Exchange().FOperationCancelled = false;
    try {
        throw;
    } catch (const EVantError& E) {
        RecordError(E.Code(), E.CodeEx(), E.Message());
    } catch (const EOutOfMemory& E) {
        RecordError(VANT_ERR_OUT_OF_MEMORY, 0, E.Message());
    } catch (const std::bad_alloc&) {
        RecordError(VANT_ERR_OUT_OF_MEMORY, 0, MessageText(TMsg::OutOfMemory));
    } catch (const ESystemError& E) {
        RecordError(VANT_ERR_OS_ERROR, E.ErrorCode(), E.Message());
    } catch (const EBaseError& E) {
        RecordError(VANT_ERR_UNKNOWN, 0, E.Message());
    } catch (...) {
        RecordError(VANT_ERR_UNKNOWN, 0, MessageText(TMsg::UnknownError));
    }
}

void TVantrelFPrt::FinishCmd()
{
    if (FCmdDepth > 1) {
        --FCmdDepth;
        return;
    }
    FLastError = FOuterError;
    FCmdDepth = 0;
    FCmdThread = std::thread::id();
    FLink.EndAbort();  // an abort ends with the command it cut short
    FCmdFinishEvent->Set();
    if (FCancelException && FLink.Exchange().FOperationCancelled) {
        try {
            throw EVantOperationCancelled();
        } catch (...) {
            HandleError();
            throw;
        }
    }
}

}  // namespace Vant
