#pragma once
// What every C++ client of the registered VantFPrtX.ocx needs around its
// calls, when it calls the automation object by its vtable: the object itself,
// texts and money in the forms COM takes, and what a failed call says.
//
// The interfaces come from the C/C++ header VantFPrtX_TLB.h and the IIDs and
// CLSIDs from VantFPrtX_TLB_i.c, both made from the library's type library;
// link ole32, oleaut32 and uuid.

#include <ole2.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "VantFPrtX_TLB.h"

namespace Example {

// A text for the console, which shows the Russian messages as UTF-8.
inline std::string Utf8(const wchar_t* Text, int Length)
{
    const int Size = WideCharToMultiByte(CP_UTF8, 0, Text, Length, nullptr, 0, nullptr, nullptr);
    std::string Result(size_t(Size > 0 ? Size : 0), '\0');
    if (Size > 0) WideCharToMultiByte(CP_UTF8, 0, Text, Length, Result.data(), Size, nullptr, nullptr);
    return Result;
}

// A string the caller owns: what the object takes as text, and what it gives
// back from a getter (freed here either way).
class TBstr {
public:
    TBstr() = default;
    explicit TBstr(const wchar_t* Text) : FText(SysAllocString(Text)) {}
    TBstr(const TBstr&) = delete;
    TBstr& operator=(const TBstr&) = delete;
    ~TBstr() { SysFreeString(FText); }

    operator BSTR() const { return FText; }
    BSTR* Out()
    {
        SysFreeString(FText);
        FText = nullptr;
        return &FText;
    }
    std::string Utf8() const { return Example::Utf8(FText ? FText : L"", int(SysStringLen(FText))); }

private:
    BSTR FText = nullptr;
};

// Money is CURRENCY: a 64-bit integer with four decimal places, 12.50 is 125000.
inline CURRENCY Rubles(int64_t Kopecks)
{
    CURRENCY Value;
    Value.int64 = Kopecks * 100;
    return Value;
}

inline std::string Amount(CURRENCY Value)
{
    const int64_t Kopecks = Value.int64 / 100;
    char Text[32];
    std::snprintf(Text, sizeof Text, "%lld.%02lld", static_cast<long long>(Kopecks / 100),
                  static_cast<long long>(Kopecks % 100));
    return Text;
}

// A call that failed, said once by Check and caught by main.
struct TFailed {};

// Why a call failed, in the order a client reads it: the HRESULT, then the
// thread's error information (at once, before any other call replaces it),
// whose description is the driver's message, then the driver's last error.
// ErrCode says what kind of failure it was (TxVantErrorCode), ErrCodeEx which
// argument, answer or device error (TxVantInvalidArgCode,
// TxVantBadResponseCode, TxVantEcrErrCode).
inline void ShowFailure(IVantrelFPrt10* Printer, HRESULT Result, const char* What)
{
    std::printf("%s failed: HRESULT %08lX\n", What, static_cast<unsigned long>(Result));
    ISupportErrorInfo* Support = nullptr;
    IErrorInfo* Info = nullptr;
    if (SUCCEEDED(Printer->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&Support)))) {
        if (Support->InterfaceSupportsErrorInfo(IID_IVantrelFPrt10) == S_OK && GetErrorInfo(0, &Info) == S_OK) {
            TBstr Description;
            Info->GetDescription(Description.Out());
            std::printf("  description: %s\n", Description.Utf8().c_str());
            Info->Release();
        }
        Support->Release();
    }
    LONG Code = 0, CodeEx = 0;
    TBstr Message;
    Printer->get_ErrCode(&Code);
    Printer->get_ErrCodeEx(&CodeEx);
    Printer->get_ErrMessage(Message.Out());
    std::printf("  ErrCode %ld, ErrCodeEx %ld, ErrMessage: %s\n", static_cast<long>(Code), static_cast<long>(CodeEx),
                Message.Utf8().c_str());
}

// The automation object VantrelFPrtCOM, by its default interface, in this
// thread's single-threaded apartment: every call comes from this thread.
class TPrinter {
public:
    TPrinter()
    {
        SetConsoleOutputCP(CP_UTF8);
        FInitialized = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        const HRESULT Result = CoCreateInstance(CLSID_VantrelFPrtCOM, nullptr, CLSCTX_INPROC_SERVER, IID_IVantrelFPrt10,
                                                reinterpret_cast<void**>(&FPrinter));
        if (FAILED(Result)) {
            std::printf("Creating Kelmora.VantrelFPrtCOM failed: HRESULT %08lX (is VantFPrtX.ocx registered?)\n",
                        static_cast<unsigned long>(Result));
            throw TFailed{};
        }
    }
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;
    ~TPrinter()
    {
        if (FPrinter) FPrinter->Release();
        if (FInitialized) CoUninitialize();
    }

    IVantrelFPrt10* operator->() const { return FPrinter; }
    IVantrelFPrt10* Object() const { return FPrinter; }

    // The printer on COM<Port>, at 9600 baud, the speed the printers leave
    // the factory with: the port opens and the printer is identified.
    void Connect(LONG Port) const
    {
        Check(FPrinter->put_PortNum(Port), "PortNum");
        Check(FPrinter->put_BaudRate(9600), "BaudRate");
        Check(FPrinter->Open(), "Open");
    }

    // A call's HRESULT: on a failure, what it says, and the run ends.
    void Check(HRESULT Result, const char* What) const
    {
        if (SUCCEEDED(Result)) return;
        ShowFailure(FPrinter, Result, What);
        throw TFailed{};
    }

private:
    bool FInitialized = false;
    IVantrelFPrt10* FPrinter = nullptr;
};

// A program's run: the object, and Work with it and the port number given
// (COM5 without one); 0 when every call succeeded, 1 after the first failure.
template <typename TWork>
int Run(int argc, char** argv, TWork&& Work)
{
    const LONG Port = argc > 1 ? std::atol(argv[1]) : 5;
    try {
        TPrinter Printer;
        Work(Printer, Port);
        return 0;
    } catch (const TFailed&) {
        return 1;
    }
}

}  // namespace Example
