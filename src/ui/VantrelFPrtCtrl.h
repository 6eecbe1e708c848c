#pragma once
// TVantrelFPrtCtrl: the driver as a window control. It owns one driver
// object, a TVantrelFPrtProxy whose notifications come to the control first,
// offers every operation and property of the driver under the same name,
// shows the picture of the connected model with a lamp for the connection
// state, and raises the driver's notifications as its own events.
//
// The control belongs to the thread that made it. Only AbortRequest is meant
// for a second thread; a connection-state change seen on another thread
// reaches the lamp as a posted WM_USER, never as drawing from that thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "DeviceImages.h"
#include "VantrelFPrt.h"
#include "WinControl.h"

namespace Vant::Ui {

class TVantrelFPrtCtrl;

using TCtrlNotifyEvent = std::function<void(TVantrelFPrtCtrl& Sender)>;
using TCtrlDataEvent = std::function<void(TVantrelFPrtCtrl& Sender, const void* Data, int32_t DataSize)>;

// The control's driver object: every notification reaches the control
// before the driver's own handling, and Open and Close keep the control's
// Active and picture in step with the driver's.
class TVantrelFPrtProxy : public TVantrelFPrt {
public:
    TVantrelFPrtProxy(TVantrelFPrtCtrl* AOwner, IPlatform& APlatform);

    void DoDataSend(TConstBytes Data) override;
    void DoDataReceive(TConstBytes Data) override;
    void DoNoResponse() override;
    void DoPrinterError() override;
    void DoDisplayError() override;
    void DoStatusUpdate() override;
    void DoConnStateUpdate() override;
    void Open() override;
    void Close(bool ForceAbort) override;

private:
    // Copies the driver's Active flag into the owner and repaints it.
    void MirrorActive();
    TVantrelFPrtCtrl* FOwner;
};

class TVantrelFPrtCtrl : public TCustomControl {
public:
    explicit TVantrelFPrtCtrl(TComponent* AOwner);
    ~TVantrelFPrtCtrl() override;

    // The owned driver object: Connected, SpecialDecoding and the rest that
    // the control does not publish.
    TVantrelFPrt& VantrelFPrt() { return *FVantrelFPrt; }

    virtual void AbortRequest();
    virtual void TestConnection();
    virtual void Open();
    virtual void Close(bool ForceAbort);

    bool Active() const { return FActive; }
    void SetActive(bool Value);
    void SetVersion(TTextView) {}  // the version is the driver's: a write changes nothing
    bool CancelException() const { return FVantrelFPrt->CancelException(); }
    void SetCancelException(bool Value) { FVantrelFPrt->SetCancelException(Value); }
    TVantCodingType CodingType() const { return FVantrelFPrt->CodingType(); }
    bool MultiPassword() const { return FVantrelFPrt->MultiPassword(); }

    int32_t BorderSize() const { return FBorderSize; }
    void SetBorderSize(int32_t Value);
    bool ShowState() const { return FShowState; }
    void SetShowState(bool Value);

    // The thread that made the control, which alone draws on it.
    DWORD MainThreadId() const { return FMainThreadId; }

    // Every other operation and read-only property: the driver's own.
#include "VantrelFPrtCtrlMembers.h"

    TCtrlDataEvent OnDataSend, OnDataReceive;
    TCtrlNotifyEvent OnNoResponse, OnPrinterError, OnDisplayError, OnStatusUpdate, OnConnStateUpdate;

protected:
    void Loaded() override;
    void Paint() override;
    void Click() override;
    void DoEnter() override;
    void DoExit() override;
    void CMEnabledChanged() override;
    bool HandleMessage(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result) override;

    // The lamp for AState, drawn over the last one; on the control's thread only.
    void DrawConnState(TVantConnState AState);

    // The events, called by the proxy whenever the driver raises the notification.
    virtual void DoDataSend(const void* Data, int32_t DataSize);
    virtual void DoDataReceive(const void* Data, int32_t DataSize);
    virtual void DoNoResponse();
    virtual void DoPrinterError();
    virtual void DoDisplayError();
    virtual void DoStatusUpdate();
    virtual void DoConnStateUpdate();

private:
    friend class TVantrelFPrtProxy;
    void WMVantDrawState(WPARAM State);
    // The focus rectangle, inverting: drawn once it shows, drawn again it goes.
    void DrawFocusRectangle(HDC DC);

    // In the order of making; destroyed the other way round: the pictures,
    // then the driver object.
    DWORD FMainThreadId;
    std::unique_ptr<TVantrelFPrtProxy> FVantrelFPrt;
    TDeviceImages FImages;
    bool FActive = false;
    int32_t FBorderSize = 1;  // never negative
    bool FShowState = true;
};

}  // namespace Vant::Ui
