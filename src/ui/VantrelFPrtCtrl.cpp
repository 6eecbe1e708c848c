#include "VantrelFPrtCtrl.h"

#include <algorithm>

#include "VantLoadImage.h"
#include "Win32Platform.h"

// The control's operations and notifications, and its proxy (painting is in
// VantrelFPrtCtrlPaint.cpp).

namespace Vant::Ui {

TVantrelFPrtProxy::TVantrelFPrtProxy(TVantrelFPrtCtrl* AOwner, IPlatform& APlatform)
    : TVantrelFPrt(nullptr, APlatform), FOwner(AOwner)
{
}

// Each notification reaches the control first, then the driver's own
// handling, which ends the command when the control's handler closed the
// connection.

void TVantrelFPrtProxy::DoDataSend(TConstBytes Data)
{
    if (FOwner) FOwner->DoDataSend(Data.data(), int32_t(Data.size()));
    TVantrelFPrt::DoDataSend(Data);
}

void TVantrelFPrtProxy::DoDataReceive(TConstBytes Data)
{
    if (FOwner) FOwner->DoDataReceive(Data.data(), int32_t(Data.size()));
    TVantrelFPrt::DoDataReceive(Data);
}

void TVantrelFPrtProxy::DoNoResponse()
{
    if (FOwner) FOwner->DoNoResponse();
    TVantrelFPrt::DoNoResponse();
}

void TVantrelFPrtProxy::DoPrinterError()
{
    if (FOwner) FOwner->DoPrinterError();
    TVantrelFPrt::DoPrinterError();
}

void TVantrelFPrtProxy::DoDisplayError()
{
    if (FOwner) FOwner->DoDisplayError();
    TVantrelFPrt::DoDisplayError();
}

void TVantrelFPrtProxy::DoStatusUpdate()
{
    if (FOwner) FOwner->DoStatusUpdate();
    TVantrelFPrt::DoStatusUpdate();
}

void TVantrelFPrtProxy::DoConnStateUpdate()
{
    if (FOwner) {
        FOwner->DoConnStateUpdate();
        if (GetCurrentThreadId() != FOwner->FMainThreadId) {
            // Only to a window that exists: making one here would make it on
            // this thread. The control's thread draws when it gets the message.
            if (const HWND Wnd = FOwner->ExistingHandle()) PostMessageW(Wnd, WM_USER, WPARAM(ConnState()), 0);
        } else if (FOwner->FShowState) {
            FOwner->DrawConnState(ConnState());
        }
    }
    TVantrelFPrt::DoConnStateUpdate();
}

void TVantrelFPrtProxy::MirrorActive()
{
    if (!FOwner) return;
    FOwner->FActive = Active();
    FOwner->Invalidate();
}

void TVantrelFPrtProxy::Open()
{
    TVantrelFPrt::Open();
    MirrorActive();
}

void TVantrelFPrtProxy::Close(bool ForceAbort)
{
    TVantrelFPrt::Close(ForceAbort);
    MirrorActive();
}

TVantrelFPrtCtrl::TVantrelFPrtCtrl(TComponent* AOwner)
    : TCustomControl(AOwner), FMainThreadId(GetCurrentThreadId()),
      FVantrelFPrt(std::make_unique<TVantrelFPrtProxy>(this, Win32Platform())), FImages(VantLoadImage)
{
    SetBounds(0, 0, 155, 155);
    SetVisible(false);
}

TVantrelFPrtCtrl::~TVantrelFPrtCtrl() = default;

void TVantrelFPrtCtrl::AbortRequest() { FVantrelFPrt->AbortRequest(); }

void TVantrelFPrtCtrl::TestConnection() { FVantrelFPrt->TestConnection(); }

void TVantrelFPrtCtrl::Open()
{
    if (Designing() || Loading()) {
        // Loaded connects once loading is over; a designer never does.
        FActive = true;
        Invalidate();
        return;
    }
    FVantrelFPrt->Open();
}

void TVantrelFPrtCtrl::Close(bool ForceAbort) { FVantrelFPrt->Close(ForceAbort); }

void TVantrelFPrtCtrl::SetActive(bool Value)
{
    if (Value)
        Open();
    else
        Close(false);
}

void TVantrelFPrtCtrl::Loaded()
{
    TCustomControl::Loaded();
    if (FActive) Open();
}

void TVantrelFPrtCtrl::SetBorderSize(int32_t Value)
{
    const int32_t Stored = std::max(Value, 0);
    if (Stored == FBorderSize) return;
    FBorderSize = Stored;
    Invalidate();
}

void TVantrelFPrtCtrl::SetShowState(bool Value)
{
    if (Value == FShowState) return;
    FShowState = Value;
    Invalidate();
}

void TVantrelFPrtCtrl::CMEnabledChanged()
{
    TCustomControl::CMEnabledChanged();
    Invalidate();
}

bool TVantrelFPrtCtrl::HandleMessage(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result)
{
    if (Msg != WM_USER) return TCustomControl::HandleMessage(Msg, WParam, LParam, Result);
    WMVantDrawState(WParam);
    Result = 0;
    return true;
}

void TVantrelFPrtCtrl::WMVantDrawState(WPARAM State)
{
    // Any window may post WM_USER: a value that is no connection state is not ours.
    if (State > vcsDisplayError) return;
    if (FShowState) DrawConnState(TVantConnState(State));
}

void TVantrelFPrtCtrl::DoDataSend(const void* Data, int32_t DataSize)
{
    if (OnDataSend) OnDataSend(*this, Data, DataSize);
}

void TVantrelFPrtCtrl::DoDataReceive(const void* Data, int32_t DataSize)
{
    if (OnDataReceive) OnDataReceive(*this, Data, DataSize);
}

void TVantrelFPrtCtrl::DoNoResponse()
{
    if (OnNoResponse) OnNoResponse(*this);
}

void TVantrelFPrtCtrl::DoPrinterError()
{
    if (OnPrinterError) OnPrinterError(*this);
}

void TVantrelFPrtCtrl::DoDisplayError()
{
    if (OnDisplayError) OnDisplayError(*this);
}

void TVantrelFPrtCtrl::DoStatusUpdate()
{
    if (OnStatusUpdate) OnStatusUpdate(*this);
}

void TVantrelFPrtCtrl::DoConnStateUpdate()
{
    if (OnConnStateUpdate) OnConnStateUpdate(*this);
}

}  // namespace Vant::Ui
