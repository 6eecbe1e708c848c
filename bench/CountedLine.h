#pragma once
// The Win32 platform, with every serial port it opens counting the bytes its
// reads and writes moved: the bytes on the line, counted without a handler
// of the driver's data events, whose presence changes how a frame is written.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform.h"
#include "Win32Platform.h"

namespace Vant::Bench {

class TCountingPort final : public ISerialPort {
public:
    TCountingPort(std::unique_ptr<ISerialPort> APort, int64_t& ABytes) : FPort(std::move(APort)), FBytes(ABytes) {}

    void SetLineSettings(int32_t BaudRate) override { FPort->SetLineSettings(BaudRate); }
    void SetBaudRate(int32_t BaudRate) override { FPort->SetBaudRate(BaudRate); }
    TPortTimeouts GetTimeouts() override { return FPort->GetTimeouts(); }
    void SetTimeouts(const TPortTimeouts& Timeouts) override { FPort->SetTimeouts(Timeouts); }
    void Purge() override { FPort->Purge(); }
    int32_t Write(TConstBytes Data) override { return Count(FPort->Write(Data)); }
    int32_t Read(TBytes Data) override { return Count(FPort->Read(Data)); }
    bool IsHeldByXoff() override { return FPort->IsHeldByXoff(); }
    void Flush() override { FPort->Flush(); }
    void Close() override { FPort->Close(); }
    void CancelPending() override { FPort->CancelPending(); }
    void ClearCancel() override { FPort->ClearCancel(); }

private:
    int32_t Count(int32_t Moved)
    {
        FBytes += Moved;
        return Moved;
    }

    std::unique_ptr<ISerialPort> FPort;
    int64_t& FBytes;
};

class TCountingPlatform final : public IPlatform {
public:
    int64_t Bytes = 0;  // both ways, on every port opened

    std::unique_ptr<ICriticalSection> NewCriticalSection() override { return FBase.NewCriticalSection(); }
    std::unique_ptr<IManualResetEvent> NewManualResetEvent(bool Signalled) override
    {
        return FBase.NewManualResetEvent(Signalled);
    }
    void YieldThread() override { FBase.YieldThread(); }
    uint64_t TickCountMs() override { return FBase.TickCountMs(); }
    TDateTime Now() override { return FBase.Now(); }
    std::unique_ptr<ISerialPort> OpenSerialPort(const std::string& Name) override
    {
        return std::make_unique<TCountingPort>(FBase.OpenSerialPort(Name), Bytes);
    }
    std::vector<uint8_t> ProtectSecret(TConstBytes Clear) override { return FBase.ProtectSecret(Clear); }
    std::optional<std::vector<uint8_t>> UnprotectSecret(TConstBytes Protected) override
    {
        return FBase.UnprotectSecret(Protected);
    }

private:
    IPlatform& FBase = Win32Platform();
};

}  // namespace Vant::Bench
