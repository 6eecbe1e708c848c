// member_call COUNT: the time a member of the automation object adds over
// the same call of the driver, through the vtable and through IDispatch,
// for a property read (PortNum) and a short command on the line
// (TestConnection, one exchange with the simulated printer). The object
// comes from the registered library by CoCreateInstance; the driver is one
// of its own on the same port, open while the object is closed.

#include <ole2.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

// IDispatch of one member without arguments, as a late-bound client calls it.
struct TLateBound {
    IDispatch* Dispatch;
    DISPID Id;
    WORD Flags;

    TLateBound(IDispatch* ADispatch, const wchar_t* Name, WORD AFlags) : Dispatch(ADispatch), Flags(AFlags)
    {
        LPOLESTR Names[] = {const_cast<LPOLESTR>(Name)};
        Check(Dispatch->GetIDsOfNames(IID_NULL, Names, 1, LOCALE_USER_DEFAULT, &Id), "GetIDsOfNames");
    }
    void operator()() const
    {
        DISPPARAMS None = {};
        VARIANT Result;
        VariantInit(&Result);
        Check(Dispatch->Invoke(Id, IID_NULL, LOCALE_USER_DEFAULT, Flags, &None, &Result, nullptr, nullptr), "Invoke");
        VariantClear(&Result);
    }
};

void Report(const char* What, double Driver, double Vtable, double Dispatch)
{
    std::printf("%-28s driver %9.2f us   vtable %+8.2f us   IDispatch %+8.2f us   (goal: at most +30 us)\n", What,
                Driver, Vtable - Driver, Dispatch - Driver);
}

}  // namespace

int main(int argc, char** argv)
{
    const int Count = argc == 2 ? std::atoi(argv[1]) : 0;
    const auto PortNum = TestPortNum();
    if (Count <= 0 || !PortNum) {
        std::fprintf(stderr, "usage: member_call COUNT, with the port in VANT_TEST_COM\n");
        return 2;
    }
    const int Reads = Count * 1000;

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
        TComPtr<IVantrelFPrt10> Fprt;
        Check(CoCreateInstance(CLSID_VantrelFPrtCOM, nullptr, CLSCTX_INPROC_SERVER, IID_IVantrelFPrt10,
                               reinterpret_cast<void**>(Fprt.Out())),
              "CoCreateInstance (is the library registered?)");
        TComPtr<IDispatch> Dispatch;
        Check(Fprt->QueryInterface(IID_IDispatch, Dispatch.OutVoid()), "QueryInterface");
        Check(Fprt->put_PortNum(*PortNum), "PortNum");
        Check(Fprt->Open(), "Open");

        LONG Port = 0;
        const double VtableRead = PerCall(Reads, [&] { Check(Fprt->get_PortNum(&Port), "get_PortNum"); });
        const double DispatchRead = PerCall(Reads, TLateBound(Dispatch.Get(), L"PortNum", DISPATCH_PROPERTYGET));
        const double VtableCommand = MedianCall(Count, [&] { Check(Fprt->TestConnection(), "TestConnection"); });
        const double DispatchCommand =
            MedianCall(Count, TLateBound(Dispatch.Get(), L"TestConnection", DISPATCH_METHOD));
        Check(Fprt->Close(VARIANT_FALSE), "Close");

        Report("PortNum read", DriverRead, VtableRead, DispatchRead);
        Report("TestConnection on the line", DriverCommand, VtableCommand, DispatchCommand);
    }
    CoUninitialize();
    return 0;
}
