#include "Win32Platform.h"

#include <windows.h>

#include <wincrypt.h>

#include "SystemError.h"
#include "Win32SerialPort.h"
#include "Win32Sync.h"

namespace Vant {

namespace {

// The output of the Data Protection API, which the system allocates with
// LocalAlloc; freed once, however the call that got it ends.
class TProtectedBlob {
public:
    TProtectedBlob() = default;
    ~TProtectedBlob()
    {
        if (Blob.pbData) LocalFree(Blob.pbData);
    }
    TProtectedBlob(const TProtectedBlob&) = delete;
    TProtectedBlob& operator=(const TProtectedBlob&) = delete;

    std::vector<uint8_t> Bytes() const { return {Blob.pbData, Blob.pbData + Blob.cbData}; }

    DATA_BLOB Blob{0, nullptr};
};

// The system only reads the input, but its declaration does not say so.
DATA_BLOB InputBlob(TConstBytes Bytes) { return {DWORD(Bytes.size()), const_cast<BYTE*>(Bytes.data())}; }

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

    TDateTime Now() override
    {
        SYSTEMTIME Local;
        GetLocalTime(&Local);
        return DateOf(Local.wYear, Local.wMonth, Local.wDay) +
               TimeOf(Local.wHour, Local.wMinute, Local.wSecond, Local.wMilliseconds);
    }

    std::unique_ptr<ISerialPort> OpenSerialPort(const std::string& Name) override
    {
        return std::make_unique<TWin32SerialPort>(Name);
    }

    // The Data Protection API, for the current user, and never with a prompt:
    // a driver may run where nobody can answer one.
    std::vector<uint8_t> ProtectSecret(TConstBytes Clear) override
    {
        DATA_BLOB In = InputBlob(Clear);
        TProtectedBlob Out;
        if (!CryptProtectData(&In, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &Out.Blob))
            RaiseLastError("CryptProtectData");
        return Out.Bytes();
    }

    std::optional<std::vector<uint8_t>> UnprotectSecret(TConstBytes Protected) override
    {
        DATA_BLOB In = InputBlob(Protected);
        TProtectedBlob Out;
        if (!CryptUnprotectData(&In, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &Out.Blob))
            return std::nullopt;
        return Out.Bytes();
    }
};

}  // namespace

IPlatform& Win32Platform()
{
    static TWin32Platform Platform;
    return Platform;
}

}  // namespace Vant
