#pragma once
// A host for the link alone: it keeps a trace of every notification and
// connection-state change, runs the handlers a test gives it, and raises
// EVantConnClosed after a notification when the port was closed, as the
// driver does.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Link.h"
#include "LinkHost.h"
#include "VantErrors.h"

namespace Vant::Test {

class TRecordingHost final : public ILinkHost {
public:
    TLink* Link = nullptr;  // looked at after each notification

    // Settings and identity the link asks for.
    TText Password = u"8536";
    TVantCodingType CodingType = vctGeneral;
    TVantProtocol Protocol = vprUnknown;
    int32_t Generation = 3;
    int32_t InternalTimeout = 1000;
    int32_t ExternalTimeout = 30000;
    bool HearsSend = true;  // a handler listens to the bytes sent

    std::function<void()> OnDataSend, OnDataReceive, OnNoResponse, OnPrinterError, OnDisplayError;

    // "send 02", "recv 4142", "noresp", "printer", "display", "dev 48",
    // "status 0102 48": one line each, bytes in hexadecimal.
    std::vector<std::string> Trace;
    std::vector<TVantConnState> States;  // every change, as the driver notifies it
    TVantConnState State = vcsNone;

    void ChangeConnState(TVantConnState Value) override
    {
        if (Value == State) return;
        State = Value;
        States.push_back(Value);
    }
    void DoDataSend(TConstBytes Data) override
    {
        Trace.push_back("send " + Hex(Data));
        Run(OnDataSend);
    }
    bool HearsDataSend() const override { return HearsSend; }
    void DoDataReceive(TConstBytes Data) override
    {
        Trace.push_back("recv " + Hex(Data));
        Run(OnDataReceive);
    }
    void DoNoResponse() override
    {
        Trace.push_back("noresp");
        Run(OnNoResponse);
    }
    void DoPrinterError() override
    {
        Trace.push_back("printer");
        Run(OnPrinterError);
    }
    void DoDisplayError() override
    {
        Trace.push_back("display");
        Run(OnDisplayError);
    }
    void UpdateStatus(uint16_t EcrCoreStatus, uint8_t DevCoreStatus) override
    {
        Trace.push_back("status " + Hex(uint8_t(EcrCoreStatus >> 8)) + Hex(uint8_t(EcrCoreStatus)) + " " +
                        Hex(DevCoreStatus));
    }
    void UpdateDevCoreStatus(uint8_t DevCoreStatus) override { Trace.push_back("dev " + Hex(DevCoreStatus)); }

    TTextView LinkPassword() const override { return Password; }
    TVantCodingType LinkCodingType() const override { return CodingType; }
    TVantProtocol LinkProtocol() const override { return Protocol; }
    int32_t LinkGeneration() const override { return Generation; }
    int32_t LinkInternalTimeout() const override { return InternalTimeout; }
    int32_t LinkExternalTimeout() const override { return ExternalTimeout; }

    // A handler's way of asking for a retry.
    void Retry() { Link->Exchange().FRetryOperation = true; }

    static std::string Hex(uint8_t Value)
    {
        static constexpr char Digits[] = "0123456789ABCDEF";
        return {Digits[Value >> 4], Digits[Value & 15]};
    }
    static std::string Hex(TConstBytes Data)
    {
        std::string Out;
        for (uint8_t B : Data) Out += Hex(B);
        return Out;
    }

private:
    void Run(const std::function<void()>& Handler)
    {
        if (Handler) Handler();
        AfterNotification();
    }
    void AfterNotification()
    {
        if (Link && !Link->Connected()) throw EVantConnClosed();
    }
};

}  // namespace Vant::Test
