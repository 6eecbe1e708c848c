#pragma once
// A client of the registered library: the apartment of the test's thread, and
// the automation object (or, where a fixture says so, the control) made by
// CoCreateInstance from its class id, as any program makes it. The tests of
// the object skip where the library is not registered or no simulated
// printer is on the line (run them through scripts/wine-pty-test with
// VANT_REGISTER).

#include <gtest/gtest.h>

#include <ole2.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "BStr.h"
#include "ComPtr.h"
#include "TestLine.h"
#include "VantFPrtX_TLB.h"

namespace Vant {

// Whether scripts/wine-pty-test registered a library for this run
// (VANT_REGISTER): then a class that is not registered is a fault of the
// registration, and a test that skipped on it would pass without running.
inline bool RegisteredForThisRun() { return std::getenv("VANT_REGISTER") != nullptr; }

// "Соединение с ККМ не открыто": the driver's message for a closed connection.
inline const std::wstring NotOpened = L"\x0421\x043E\x0435\x0434\x0438\x043D\x0435\x043D\x0438\x0435 \x0441 "
                                      L"\x041A\x041A\x041C \x043D\x0435 \x043E\x0442\x043A\x0440\x044B\x0442\x043E";

// The arguments a late-bound client passes, one VARIANT of each type.
inline VARIANT Long(LONG Value)
{
    VARIANT V;
    V_VT(&V) = VT_I4;
    V_I4(&V) = Value;
    return V;
}
inline VARIANT Bool(VARIANT_BOOL Value)
{
    VARIANT V;
    V_VT(&V) = VT_BOOL;
    V_BOOL(&V) = Value;
    return V;
}

class TComClient : public ::testing::Test {
public:
    static std::wstring Taken(BSTR Text)
    {
        const TBStr Owned(Text);
        return Text ? std::wstring(Text, SysStringLen(Text)) : std::wstring();
    }

protected:
    // The class of the object under test.
    virtual const CLSID& ClassId() const { return CLSID_VantrelFPrtCOM; }

    void SetUp() override
    {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
        const HRESULT Made = CoCreateInstance(ClassId(), nullptr, CLSCTX_INPROC_SERVER, IID_IVantrelFPrt10,
                                              reinterpret_cast<void**>(Fprt.Out()));
        if (Made == REGDB_E_CLASSNOTREG && !RegisteredForThisRun())
            GTEST_SKIP() << "the library is not registered here";
        ASSERT_EQ(Made, S_OK);
        ASSERT_EQ(Fprt->QueryInterface(IID_IDispatch, Dispatch.OutVoid()), S_OK);
    }
    void TearDown() override
    {
        Dispatch = {};
        Fprt = {};
        CoUninitialize();
    }

    // The DISPID a late-bound client finds for Name, the lookup answering Expected.
    DISPID IdOf(const wchar_t* Name, HRESULT Expected = S_OK)
    {
        LPOLESTR Names[] = {const_cast<LPOLESTR>(Name)};
        DISPID Id = 0;
        EXPECT_EQ(Dispatch->GetIDsOfNames(IID_NULL, Names, 1, LOCALE_USER_DEFAULT, &Id), Expected) << Name;
        return Id;
    }

    // Points the object at the simulated printer's port; false where there is none.
    bool SetTestPort()
    {
        const auto Port = TestPortNum();
        return Port && Fprt->put_PortNum(*Port) == S_OK;
    }

    // What the thread's error information says, as a client reads it.
    struct TErrorSeen {
        GUID Guid{};
        std::wstring Source, Description;
    };
    static TErrorSeen ErrorInfo()
    {
        TErrorSeen Seen;
        TComPtr<IErrorInfo> Info;
        if (GetErrorInfo(0, Info.Out()) != S_OK || !Info) return Seen;
        Info->GetGUID(&Seen.Guid);
        BSTR Text = nullptr;
        Info->GetSource(&Text);
        Seen.Source = Taken(Text);
        Text = nullptr;
        Info->GetDescription(&Text);
        Seen.Description = Taken(Text);
        return Seen;
    }

    TComPtr<IVantrelFPrt10> Fprt;
    TComPtr<IDispatch> Dispatch;
};

}  // namespace Vant
