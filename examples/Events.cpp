// Opens the fiscal printer through the automation object of the registered
// VantFPrtX.ocx, as any program does, and prints each event the object
// raises, the moment it comes: the line's state at every change, a new
// status word, a printer that does not answer or asks for attention.
//
//   events.exe [port number]        (default: COM5)
//
// The program is the object's client: it connects its sink to the object's
// vtable events and asks the printer for its serial number. A printer that
// does not answer is waited for once more (the handler sets RetryOperation).

#include <ole2.h>
#include <olectl.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "VantFPrtX_TLB.h"

namespace {

IVantrelFPrt10* Printer = nullptr;

const char* StateName(TxVantConnState State)
{
    switch (State) {
    case vcsNone:
        return "no connection";
    case vcsIdle:
        return "idle";
    case vcsWriting:
        return "writing";
    case vcsReading:
        return "reading";
    case vcsNoResponse:
        return "no response";
    case vcsPrinterError:
        return "printer needs attention";
    case vcsDisplayError:
        return "display needs attention";
    }
    return "?";
}

// The sink lives on main's stack for the whole run: its count is not kept.
class TEvents final : public _IVantrelFPrtEventsDirect {
public:
    STDMETHODIMP QueryInterface(REFIID Iid, void** Out) override
    {
        *Out = IsEqualIID(Iid, IID_IUnknown) || IsEqualIID(Iid, IID__IVantrelFPrtEventsDirect) ? this : nullptr;
        return *Out ? S_OK : E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    STDMETHODIMP OnConnStateUpdate() override
    {
        TxVantConnState State = vcsNone;
        Printer->get_ConnState(&State);
        std::printf("  event OnConnStateUpdate: %s\n", StateName(State));
        return S_OK;
    }
    STDMETHODIMP OnStatusUpdate() override
    {
        LONG Status = 0;
        Printer->get_EcrStatus(&Status);
        std::printf("  event OnStatusUpdate: status flags %08lX\n", static_cast<unsigned long>(Status));
        return S_OK;
    }
    STDMETHODIMP OnNoResponse() override
    {
        std::printf("  event OnNoResponse: waiting once more\n");
        Printer->put_RetryOperation(VARIANT_TRUE);
        return S_OK;
    }
    STDMETHODIMP OnPrinterError() override
    {
        std::printf("  event OnPrinterError\n");
        return S_OK;
    }
    STDMETHODIMP OnDisplayError() override
    {
        std::printf("  event OnDisplayError\n");
        return S_OK;
    }
};

// What the object's error information says of the last failure.
void ShowFailure(const char* What, HRESULT Result)
{
    std::printf("%s failed: %08lX", What, static_cast<unsigned long>(Result));
    LONG Code = 0;
    if (Printer && Printer->get_ErrCode(&Code) == S_OK) std::printf(" (error %ld)", Code);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv)
{
    const LONG Port = argc > 1 ? std::atol(argv[1]) : 5;
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
    int Exit = 1;
    TEvents Events;
    IConnectionPointContainer* Container = nullptr;
    IConnectionPoint* Point = nullptr;
    DWORD Cookie = 0;
    HRESULT Result = CoCreateInstance(CLSID_VantrelFPrtCOM, nullptr, CLSCTX_INPROC_SERVER, IID_IVantrelFPrt10,
                                      reinterpret_cast<void**>(&Printer));
    if (FAILED(Result)) {
        ShowFailure("Creating Kelmora.VantrelFPrtCOM (is VantFPrtX.ocx registered?)", Result);
    } else if (FAILED(Result = Printer->QueryInterface(IID_IConnectionPointContainer,
                                                       reinterpret_cast<void**>(&Container))) ||
               FAILED(Result = Container->FindConnectionPoint(IID__IVantrelFPrtEventsDirect, &Point)) ||
               FAILED(Result = Point->Advise(&Events, &Cookie))) {
        ShowFailure("Connecting to the events", Result);
    } else if (FAILED(Result = Printer->put_PortNum(Port))) {
        ShowFailure("Choosing the port", Result);
    } else {
        std::printf("Opening COM%ld\n", Port);
        if (FAILED(Result = Printer->Open())) {
            ShowFailure("Open", Result);
        } else {
            std::printf("Asking for the serial number\n");
            BSTR Number = nullptr;
            if (FAILED(Result = Printer->QuerySerialNumber(&Number))) {
                ShowFailure("QuerySerialNumber", Result);
            } else {
                std::printf("Serial number: %ls\n", Number);
                SysFreeString(Number);
                Exit = 0;
            }
            std::printf("Closing\n");
            Printer->Close(VARIANT_FALSE);
        }
    }
    if (Point) {
        if (Cookie) Point->Unadvise(Cookie);
        Point->Release();
    }
    if (Container) Container->Release();
    if (Printer) Printer->Release();
    CoUninitialize();
    return Exit;
}
