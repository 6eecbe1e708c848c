// How a failed call reads in JScript, through the registered VantFPrtX.ocx
// and with no printer at all: a port number that is no port, then a receipt
// without a connection. The driver refuses both before anything is sent.
//
//   cscript //nologo Errors.js
//
// A failed call is an exception: its number is the HRESULT (E_UNEXPECTED,
// -2147418113, for the driver's own errors), its description the driver's
// message; ErrCode, ErrCodeEx and ErrMessage keep the last error afterwards.

var fprt = new ActiveXObject("Kelmora.VantrelFPrtCOM");

function attempt(what, call) {
    try {
        call();
        WScript.Echo(what + ": done");
    } catch (e) {
        // The message is Russian: its letters may not survive the console's
        // code page, but the codes do.
        WScript.Echo(what + " failed: " + e.number + ", error " + fprt.ErrCode + "." + fprt.ErrCodeEx);
    }
}

attempt("PortNum 0", function () { fprt.PortNum = 0; });   // error 14.1: no such port
attempt("OpenReceipt", function () { fprt.OpenReceipt(1); });   // error 2.0: no connection
WScript.Echo("finished");
WScript.Quit(0);
