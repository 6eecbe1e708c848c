#include "Win32Platform.h"

#include <windows.h>

#include "Win32SerialPort.h"
#include "Win32Sync.h"

namespace Vant {

namespace {

class TWin32Platform final : public IPlatform {
public:
    std::unique_ptr<ICriticalSection> NewCriticalSection() override
    {
        return std::make_unique<TWin32CriticalSection>();
    }

    std::unique_ptr<IManualResetEvent> NewManualResetEvent(bool Signalled) override
    {
        return std::make_unique<TWin32ManualResetEvent>(Signalled);
    }

    void YieldThread() override { Sleep(0); }

    uint64_t TickCountMs() override { return GetTickCount64(); }

    std::unique_ptr<ISerialPort> OpenSerialPort(const std::string& Name) override
    {
        return std::make_unique<TWin32SerialPort>(Name);
    }
};

}  // namespace

IPlatform& Win32Platform()
{
    static TWin32Platform Platform;
    return Platform;
}

}  // namespace Vant
