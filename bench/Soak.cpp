// soak ROUNDS: the automation object of the registered library, with a sink
// on both of its connection points whose handler retries a silent printer
// once, on a line that fails every so often (the simulated printer's
// --every). Each round sells a receipt and closes it until the close
// succeeds, reads the last document back, and asks for the serial number;
// every 25th round prints an X report. Every failed member is tried again.
//
// It counts what must never happen: a receipt the printer registered twice,
// one reported done that the printer never registered, a receipt given up,
// and a member call that never returns (a watchdog ends the run after 60 s
// without one). It prints the process's private memory and handle count
// after the first rounds and at the end. The exchanges are counted on the
// printer's side, from its traffic log, by scripts/soak.

#include <ole2.h>
#include <olectl.h>
#include <psapi.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "BStr.h"
#include "ComPtr.h"
#include "TestLine.h"
#include "VantFPrtX_TLB.h"

using namespace Vant;

namespace {

using TClock = std::chrono::steady_clock;

// Ticks of the last member call that returned, for the watchdog.
std::atomic<int64_t> LastReturn{0};
int64_t Now() { return std::chrono::duration_cast<std::chrono::seconds>(TClock::now().time_since_epoch()).count(); }

// Both sinks in one object. The dispatch handler retries one silence per
// member call; the vtable handler only counts.
class TSoakSink final : public IDispatch, public _IVantrelFPrtEventsDirect {
public:
    IVantrelFPrt10* Printer = nullptr;
    int RetriesLeft = 0;
    long DispatchEvents = 0, DirectEvents = 0, Retries = 0;

    STDMETHODIMP QueryInterface(REFIID Iid, void** Out) override
    {
        *Out = nullptr;
        if (IsEqualIID(Iid, IID_IUnknown) || IsEqualIID(Iid, IID_IDispatch) || IsEqualIID(Iid, DIID_IVantrelFPrtEvents))
            *Out = static_cast<IDispatch*>(this);
        if (IsEqualIID(Iid, IID__IVantrelFPrtEventsDirect)) *Out = static_cast<_IVantrelFPrtEventsDirect*>(this);
        return *Out ? S_OK : E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }  // lives on main's stack
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    STDMETHODIMP GetTypeInfoCount(UINT* Count) override
    {
        *Count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID Id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        ++DispatchEvents;
        if (Id == 201 && RetriesLeft > 0) {  // OnNoResponse
            --RetriesLeft;
            ++Retries;
            Printer->put_RetryOperation(VARIANT_TRUE);
        }
        return S_OK;
    }

    STDMETHODIMP OnNoResponse() override { return Heard(); }
    STDMETHODIMP OnStatusUpdate() override { return Heard(); }
    STDMETHODIMP OnConnStateUpdate() override { return Heard(); }
    STDMETHODIMP OnPrinterError() override { return Heard(); }
    STDMETHODIMP OnDisplayError() override { return Heard(); }

private:
    HRESULT Heard()
    {
        ++DirectEvents;
        return S_OK;
    }
};

TSoakSink Sink;
IVantrelFPrt10* Printer = nullptr;
long FailedCalls = 0;

// Call until it succeeds, at most Attempts times; true when it did.
template <typename TCall>
bool Retried(TCall&& Call, int Attempts = 50)
{
    for (int Attempt = 0; Attempt < Attempts; ++Attempt) {
        Sink.RetriesLeft = 1;
        const HRESULT Result = Call();
        LastReturn = Now();
        if (SUCCEEDED(Result)) return true;
        ++FailedCalls;
    }
    return false;
}

bool LastDocNumber(LONG& Number)
{
    return Retried([] { return Printer->QueryLastDocInfo(); }) && SUCCEEDED(Printer->get_LastDocNumber(&Number));
}

// How many documents the device registered from number From to number To.
// Its document number has five digits and starts again from 0 after 99999.
long DocumentsBetween(LONG From, LONG To) { return ((To - From) % 100000 + 100000) % 100000; }

// The handles this process holds, from the system's list of every
// process's handles (GetProcessHandleCount answers 0 under Wine).
long HandleCount()
{
    struct THandleEntry {
        ULONG OwnerPid;
        BYTE ObjectType, HandleFlags;
        USHORT HandleValue;
        PVOID ObjectPointer;
        ULONG AccessMask;
    };
    struct THandleList {
        ULONG Count;
        THandleEntry Handles[1];
    };
    using TQuery = LONG(WINAPI*)(int, void*, ULONG, ULONG*);
    const auto Query = reinterpret_cast<TQuery>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    constexpr int SystemHandleInformation = 16;
    if (!Query) return -1;
    for (ULONG Size = 1 << 16; Size <= (1u << 26); Size *= 2) {
        std::vector<unsigned char> Buffer(Size);
        ULONG Needed = 0;
        const LONG Status = Query(SystemHandleInformation, Buffer.data(), Size, &Needed);
        if (Status == LONG(0xC0000004)) continue;  // STATUS_INFO_LENGTH_MISMATCH
        if (Status != 0) return -1;
        const auto* List = reinterpret_cast<const THandleList*>(Buffer.data());
        long Count = 0;
        for (ULONG I = 0; I < List->Count; ++I) Count += List->Handles[I].OwnerPid == GetCurrentProcessId();
        return Count;
    }
    return -1;
}

void ShowProcess(const char* When)
{
    PROCESS_MEMORY_COUNTERS_EX Memory{};
    Memory.cb = sizeof Memory;
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&Memory), sizeof Memory);
    std::printf("%-6s committed memory %8zu KiB, working set %8zu KiB, handles %ld\n", When,
                size_t(Memory.PagefileUsage / 1024), size_t(Memory.WorkingSetSize / 1024), HandleCount());
    std::fflush(stdout);
}

HRESULT Connect(IConnectionPointContainer* Container, const IID& Iid, IUnknown* Sink)
{
    TComPtr<IConnectionPoint> Point;
    HRESULT Result = Container->FindConnectionPoint(Iid, Point.Out());
    DWORD Cookie = 0;
    if (SUCCEEDED(Result)) Result = Point->Advise(Sink, &Cookie);
    return Result;
}

}  // namespace

int main(int argc, char** argv)
{
    const long Rounds = argc > 1 ? std::atol(argv[1]) : 1000;
    const auto Port = TestPortNum();
    if (!Port || FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 2;
    if (FAILED(CoCreateInstance(CLSID_VantrelFPrtCOM, nullptr, CLSCTX_INPROC_SERVER, IID_IVantrelFPrt10,
                                reinterpret_cast<void**>(&Printer)))) {
        std::fprintf(stderr, "soak: the library is not registered\n");
        return 2;
    }
    Sink.Printer = Printer;
    TComPtr<IConnectionPointContainer> Container;
    if (FAILED(Printer->QueryInterface(IID_IConnectionPointContainer, Container.OutVoid())) ||
        FAILED(Connect(Container.Get(), DIID_IVantrelFPrtEvents, static_cast<IDispatch*>(&Sink))) ||
        FAILED(Connect(Container.Get(), IID__IVantrelFPrtEventsDirect, static_cast<IDispatch*>(&Sink)))) {
        std::fprintf(stderr, "soak: the sinks could not connect\n");
        return 2;
    }

    LastReturn = Now();
    std::atomic<bool> Done{false};
    std::thread Watchdog([&] {
        while (!Done) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            if (!Done && Now() - LastReturn > 60) {
                std::printf("hangs: 1 (no member returned for 60 s)\n");
                std::fflush(stdout);
                ExitProcess(3);
            }
        }
    });

    // A short timeout: every lost answer costs two of them.
    Printer->put_PortNum(*Port);
    Printer->put_InternalTimeout(100);
    long Twice = 0, Unregistered = 0, GivenUp = 0, Receipts = 0, Reports = 0;
    LONG Last = 0;
    const auto Start = TClock::now();
    const bool Ready = Retried([] { return Printer->Open(); }) &&
                       // The printer's first answers are healthy: the day opens at the first attempt.
                       Retried([] {
                           const TBStr Name(TTextView(u"Soak"));
                           return Printer->OpenDay(1, Name.Get(), VARIANT_FALSE, ::vprBS);
                       }) &&
                       LastDocNumber(Last);
    if (!Ready) {
        std::fprintf(stderr, "soak: the printer could not be opened\n");
        return 2;
    }
    for (long Round = 1; Round <= Rounds; ++Round) {
        if (Round == 100) ShowProcess("start");
        const TBStr Item(TTextView(u"Item"));
        const TBStr Unit(TTextView(u"pcs"));
        const TBStr Empty;
        CY Price{}, Nothing{};
        Price.int64 = 12345000;  // 1234.5 in units of 1/10000
        const bool Opened =
            Retried([] { return Printer->OpenReceipt(::votSale); }) && Retried([&] {
                return Printer->AddReceiptItem(Item.Get(), Price, VARIANT_FALSE, 1, 101, 0, 1, 0, 0, Unit.Get(), 0);
            });
        const bool Closed =
            Opened && Retried([&] {
                return Printer->CloseReceipt(Empty.Get(), ::vptCash, Price, Nothing, Empty.Get(), 0, ::voiNumber);
            });
        if (!Closed) {
            ++GivenUp;
            Printer->CancelReceipt();
        }
        LONG Number = 0;
        if (!LastDocNumber(Number)) {
            std::fprintf(stderr, "soak: the last document could not be read in round %ld\n", Round);
            return 1;
        }
        if (Closed) {
            ++Receipts;
            const long Registered = DocumentsBetween(Last, Number);
            if (Registered == 0) ++Unregistered;
            if (Registered > 1) ++Twice;
        } else if (Number != Last) {
            ++Unregistered;  // registered, yet reported failed
        }
        Last = Number;

        BSTR Serial = nullptr;
        Retried([&] {
            SysFreeString(Serial);
            Serial = nullptr;
            return Printer->QuerySerialNumber(&Serial);
        });
        SysFreeString(Serial);
        if (Round % 25 == 0) {
            LONG Report = 0;
            if (Retried([&] { return Printer->XReport(0, &Report); })) ++Reports;
            if (!LastDocNumber(Last)) return 1;
        }
    }
    const double Seconds = std::chrono::duration<double>(TClock::now() - Start).count();
    ShowProcess("end");
    Printer->Close(VARIANT_FALSE);
    LastReturn = Now();
    Done = true;
    Watchdog.join();

    std::printf("rounds %ld in %.0f s: receipts %ld, X reports %ld, failed member calls tried again %ld\n", Rounds,
                Seconds, Receipts, Reports, FailedCalls);
    std::printf("events: %ld by dispatch, %ld by vtable; silences retried by the handler %ld\n", Sink.DispatchEvents,
                Sink.DirectEvents, Sink.Retries);
    std::printf("registered twice: %ld\nreported done, not registered: %ld\ngiven up: %ld\nhangs: 0\n", Twice,
                Unregistered, GivenUp);
    Container = {};
    Printer->Release();
    CoUninitialize();
    return Twice == 0 && Unregistered == 0 && GivenUp == 0 ? 0 : 1;
}
