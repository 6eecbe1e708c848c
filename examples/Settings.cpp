// The connection settings of the printer in the system's property dialog:
// the automation object Kelmora.VantrelFPrtCOM of the registered library,
// pointed at a serial port, shown with the library's property page (port,
// speed, password, the two timeouts, connected or not). When the dialog
// closes, the program prints the settings the object then holds.
//
//   settings.exe [port number]      (default: COM5)

#include <ole2.h>
#include <olectl.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "VantFPrtX_TLB.h"

namespace {

// A property of the object by name, as any late-bound client reads it.
VARIANT Get(IDispatch* Object, const wchar_t* Name)
{
    VARIANT Result;
    VariantInit(&Result);
    DISPID Id = 0;
    LPOLESTR Names[] = {const_cast<LPOLESTR>(Name)};
    DISPPARAMS None{};
    if (SUCCEEDED(Object->GetIDsOfNames(IID_NULL, Names, 1, LOCALE_USER_DEFAULT, &Id)))
        Object->Invoke(Id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &None, &Result, nullptr, nullptr);
    return Result;
}

}  // namespace

int main(int argc, char** argv)
{
    const LONG Port = argc > 1 ? std::atoi(argv[1]) : 5;
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
    int Code = 1;
    IVantrelFPrt10* Printer = nullptr;
    HRESULT Result = CoCreateInstance(CLSID_VantrelFPrtCOM, nullptr, CLSCTX_INPROC_SERVER, IID_IVantrelFPrt10,
                                      reinterpret_cast<void**>(&Printer));
    if (FAILED(Result)) {
        std::printf("the library is not registered (0x%08lX): regsvr32 VantFPrtX.ocx\n", Result);
    } else {
        Printer->put_PortNum(Port);
        std::printf("the property page of the printer at COM%ld is open\n", Port);
        std::fflush(stdout);
        IUnknown* Objects[] = {Printer};
        CLSID Page = CLSID_VantrelFPrtXPage;
        Result =
            OleCreatePropertyFrame(nullptr, 0, 0, L"Vantrel", 1, Objects, 1, &Page, LOCALE_USER_DEFAULT, 0, nullptr);
        if (SUCCEEDED(Result)) {
            const VARIANT PortNum = Get(Printer, L"PortNum"), BaudRate = Get(Printer, L"BaudRate");
            std::printf("the printer's port: COM%ld, %ld baud\n", PortNum.lVal, BaudRate.lVal);
            Code = 0;
        } else {
            std::printf("the property dialog failed (0x%08lX)\n", Result);
        }
        Printer->Release();
    }
    CoUninitialize();
    return Code;
}
