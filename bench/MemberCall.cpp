// member_call COUNT [surrogate]: the time a member of the automation object
// adds over the same call of the driver, through the vtable and through
// IDispatch, for a property read (PortNum) and a short command on the line
// (TestConnection, one exchange with the simulated printer). The object comes
// from the registered library by CoCreateInstance, in process; with
// "surrogate", from the system's surrogate, a process of its own (for a
// client of the other bitness the only route), each call crossing to it. The
// driver is one of the program's own on the same port, open while the
// object is closed.

#include <ole2.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "ComPtr.h"
#include "TestLine.h"
#include "VantErrors.h"
#include "VantFPrtX_TLB.h"
#include "VantrelFPrt.h"
#include "Win32Platform.h"

using namespace Vant;

namespace {

using TClock = std::chrono::steady_clock;

// Microseconds a call, over Count calls: for calls too short to time one by one.
double PerCall(int Count, const std::function<void()>& Call)
{
    const auto Start = TClock::now();
    for (int Round = 0; Round < Count; ++Round) Call();
    return std::chrono::duration<double, std::micro>(TClock::now() - Start).count() / Count;
}

// The median microseconds of Count calls on the line, after a few that are
// not counted: the first exchanges of a freshly opened port, and the line's
// jitter, would otherwise be charged to whichever way of calling came first.
double MedianCall(int Count, const std::function<void()>& Call)
{
    for (int Round = 0; Round < 3; ++Round) Call();
    std::vector<double> Times;
    for (int Round = 0; Round < Count; ++Round) {
        const auto Start = TClock::now();
        Call();
        Times.push_back(std::chrono::duration<double, std::micro>(TClock::now() - Start).count());
    }
    std::nth_element(Times.begin(), Times.begin() + Count / 2, Times.end());
    return Times[size_t(Count / 2)];
}

void Check(HRESULT Result, const char* What)
{
    if (FAILED(Result)) {
        std::fprintf(stderr, "member_call: %s failed with %08lx\n", What, static_cast<unsigned long>(Result));
        std::exit(1);
    }
}

// IDispatch of one member with at most one argument, as a late-bound client calls it.
struct TLateBound {
    IDispatch* Dispatch;
    DISPID Id;
    WORD Flags;
    VARIANT Arg;

    TLateBound(IDispatch* ADispatch, const wchar_t* Name, WORD AFlags, VARIANT AArg = {})
        : Dispatch(ADispatch), Flags(AFlags), Arg(AArg)
    {
        LPOLESTR Names[] = {const_cast<LPOLESTR>(Name)};
        Check(Dispatch->GetIDsOfNames(IID_NULL, Names, 1, LOCALE_USER_DEFAULT, &Id), "GetIDsOfNames");
    }
    void operator()() const
    {
        VARIANT Args[] = {Arg};
        DISPID Put = DISPID_PROPERTYPUT;
        const bool IsPut = Flags == DISPATCH_PROPERTYPUT;
        DISPPARAMS Params = {Args, IsPut ? &Put : nullptr, Arg.vt == VT_EMPTY ? 0u : 1u, IsPut ? 1u : 0u};
        VARIANT Result;
        VariantInit(&Result);
        Check(Dispatch->Invoke(Id, IID_NULL, LOCALE_USER_DEFAULT, Flags, &Params, &Result, nullptr, nullptr), "Invoke");
        VariantClear(&Result);
    }
};

VARIANT Long(LONG Value)
{
    VARIANT Result;
    V_VT(&Result) = VT_I4;
    V_I4(&Result) = Value;
    return Result;
}

VARIANT Bool(bool Value)
{
    VARIANT Result;
    V_VT(&Result) = VT_BOOL;
    V_BOOL(&Result) = Value ? VARIANT_TRUE : VARIANT_FALSE;
    return Result;
}

// In process a member adds at most 30 us to the driver's call; through the
// surrogate the crossing is the cost, and there is no such goal.
void Report(const char* What, double Driver, double VtableCall, double Dispatch, bool InProcess)
{
    char Vtable[32] = "(none)";
    if (!std::isnan(VtableCall)) std::snprintf(Vtable, sizeof Vtable, "%+9.2f us", VtableCall - Driver);
    std::printf("%-28s driver %9.2f us   vtable %12s   IDispatch %+9.2f us%s\n", What, Driver, Vtable,
                Dispatch - Driver, InProcess ? "   (goal: at most +30 us)" : "");
}

}  // namespace

int main(int argc, char** argv)
{
    const int Count = argc >= 2 ? std::atoi(argv[1]) : 0;
    const bool Surrogate = argc == 3 && std::strcmp(argv[2], "surrogate") == 0;
    const auto PortNum = TestPortNum();
    if (Count <= 0 || !PortNum || (argc == 3 && !Surrogate) || argc > 3) {
        std::fprintf(stderr, "usage: member_call COUNT [surrogate], with the port in VANT_TEST_COM\n");
        return 2;
    }
    // A call into the surrogate costs milliseconds, not the nanoseconds of one in process.
    const int Reads = Count * 1000, ObjectReads = Surrogate ? Count * 10 : Reads;
    std::printf("a %d-bit client, the object %s\n", int(sizeof(void*) * 8),
                Surrogate ? "in the surrogate (another process)" : "in process");

    double DriverRead = 0, DriverCommand = 0;
    try {
        TVantrelFPrt Driver(nullptr, Win32Platform());
        Driver.SetPortNum(*PortNum);
        Driver.Open();
        volatile int32_t Sink = 0;
        DriverRead = PerCall(Reads, [&] { Sink = Driver.PortNum(); });
        DriverCommand = MedianCall(Count, [&] { Driver.TestConnection(); });
        Driver.Close(false);
    } catch (const EBaseError& E) {
        std::fprintf(stderr, "member_call: %s\n", TextToUtf8(E.Message()).c_str());
        return 1;
    }

    Check(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), "CoInitializeEx");
    {
        // IDispatch first: across processes it has a proxy of the system's own, and the
        // vtable interface one only when its type library is registered for marshaling.
        TComPtr<IDispatch> Dispatch;
        Check(CoCreateInstance(CLSID_VantrelFPrtCOM, nullptr, Surrogate ? CLSCTX_LOCAL_SERVER : CLSCTX_INPROC_SERVER,
                               IID_IDispatch, Dispatch.OutVoid()),
              "CoCreateInstance (is the library registered?)");
        TComPtr<IVantrelFPrt10> Fprt;
        const HRESULT Early = Dispatch->QueryInterface(IID_IVantrelFPrt10, Fprt.OutVoid());
        if (FAILED(Early)) {
            std::printf("no vtable calls: QueryInterface(IVantrelFPrt10) failed with %08lx\n",
                        static_cast<unsigned long>(Early));
        }
        const TLateBound PortNumGet(Dispatch.Get(), L"PortNum", DISPATCH_PROPERTYGET);
        const TLateBound TestConnection(Dispatch.Get(), L"TestConnection", DISPATCH_METHOD);
        TLateBound(Dispatch.Get(), L"PortNum", DISPATCH_PROPERTYPUT, Long(*PortNum))();
        TLateBound(Dispatch.Get(), L"Open", DISPATCH_METHOD)();

        LONG Port = 0;
        const double DispatchRead = PerCall(ObjectReads, PortNumGet);
        const double DispatchCommand = MedianCall(Count, TestConnection);
        double VtableRead = NAN, VtableCommand = NAN;
        if (Fprt) {
            VtableRead = PerCall(ObjectReads, [&] { Check(Fprt->get_PortNum(&Port), "get_PortNum"); });
            VtableCommand = MedianCall(Count, [&] { Check(Fprt->TestConnection(), "TestConnection"); });
        }
        TLateBound(Dispatch.Get(), L"Close", DISPATCH_METHOD, Bool(false))();

        Report("PortNum read", DriverRead, VtableRead, DispatchRead, !Surrogate);
        Report("TestConnection on the line", DriverCommand, VtableCommand, DispatchCommand, !Surrogate);
    }
    CoUninitialize();
    return 0;
}
