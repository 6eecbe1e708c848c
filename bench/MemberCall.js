// The same two calls as member_call, from JScript through cscript: a
// property read (PortNum) and a short command on the line (TestConnection),
// each timed over many calls. Their addition over the driver's own calls is
// this figure less member_call's "driver" figure.
//
//   cscript //nologo MemberCall.js PORT COUNT

var port = Number(WScript.Arguments(0));
var count = Number(WScript.Arguments(1));
var fprt = new ActiveXObject("Kelmora.VantrelFPrtCOM");
try {
    fprt.PortNum = port;
    fprt.Open();
    var reads = count * 100, value = 0, i;
    var start = new Date().getTime();
    for (i = 0; i < reads; i++) value = fprt.PortNum;
    var read = (new Date().getTime() - start) * 1000 / reads;
    start = new Date().getTime();
    for (i = 0; i < count; i++) fprt.TestConnection();
    var command = (new Date().getTime() - start) * 1000 / count;
    fprt.Close(false);
    WScript.Echo("JScript PortNum read          " + read.toFixed(2) + " us a call");
    WScript.Echo("JScript TestConnection        " + command.toFixed(2) + " us a call");
    WScript.Quit(0);
} catch (e) {
    WScript.Echo("Failed: error " + fprt.ErrCode + "." + fprt.ErrCodeEx);
    WScript.Quit(1);
}
