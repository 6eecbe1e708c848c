// How a failed call reads through the registered VantFPrtX.ocx, with no
// printer at all: two calls the driver refuses before anything is sent, a
// port number that is no port and a receipt without a connection. Each
// failure shows its HRESULT, the error information's description, and the
// driver's ErrCode, ErrCodeEx and ErrMessage.
//
//   errors.exe

#include "ComClient.h"

int main(int argc, char** argv)
{
    return Example::Run(argc, argv, [](const Example::TPrinter& Printer, LONG) {
        // ErrCode 14 (VANT_ERR_INVALID_ARG), ErrCodeEx 1 (VANT_IAE_INVALID_PORT_NUM).
        if (const HRESULT Result = Printer->put_PortNum(0); FAILED(Result))
            Example::ShowFailure(Printer.Object(), Result, "PortNum 0");
        // ErrCode 2 (VANT_ERR_CONN_CLOSED): nothing is open.
        if (const HRESULT Result = Printer->OpenReceipt(votSale); FAILED(Result))
            Example::ShowFailure(Printer.Object(), Result, "OpenReceipt");
    });
}
