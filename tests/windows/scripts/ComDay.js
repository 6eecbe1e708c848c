// A working day through the automation object from JScript, as cscript runs
// it: created by its ProgID from the registered library, on the simulated
// printer at COMn (n the first argument), in the script host of the
// architecture the second argument names (x86 or AMD64). The harness passes
// the run on the last line "done"; every failure is printed and ends the
// script with 1.
// ASCII only: the script host reads the file in the ANSI code page.

var failures = 0;

function check(what, actual, expected) {
    if (actual !== expected) {
        WScript.Echo("FAIL " + what + ": " + actual + ", expected " + expected);
        failures++;
    }
}

// Piped output is in the OEM code page: texts are compared as char codes.
function codes(text) {
    var result = [];
    for (var i = 0; i < text.length; i++) result.push(text.charCodeAt(i));
    return result.join(",");
}

// The driver's message for a command on a closed connection.
var notOpened = "\u0421\u043e\u0435\u0434\u0438\u043d\u0435\u043d\u0438\u0435 \u0441 \u041a\u041a\u041c \u043d\u0435 \u043e\u0442\u043a\u0440\u044b\u0442\u043e";

try {
    var port = Number(WScript.Arguments(0));
    var host = new ActiveXObject("WScript.Shell").Environment("PROCESS")("PROCESSOR_ARCHITECTURE");
    check("the script host", host, WScript.Arguments(1));
    var fprt = new ActiveXObject("Kelmora.VantrelFPrtCOM");
    check("Active before Open", fprt.Active, false);

    // Refused before the port is open: E_UNEXPECTED with the driver's message.
    var refused = false;
    try {
        fprt.OpenReceipt(1);
    } catch (e) {
        refused = true;
        check("e.number", e.number, -2147418113);
        check("e.description", codes(e.description), codes(notOpened));
    }
    check("a call on a closed connection throws", refused, true);
    check("ErrCode of the refusal", fprt.ErrCode, 2);

    fprt.PortNum = port;
    fprt.BaudRate = 9600;
    fprt.Open();
    check("Active", fprt.Active, true);
    check("ErrCode after Open", fprt.ErrCode, 0);

    // The day: opened by operator 1, two loaves at 12.50 paid in cash.
    fprt.OpenDay(1, "\u0418\u0432\u0430\u043d\u043e\u0432\u0430", false, 1);
    fprt.OpenReceipt(1);
    fprt.AddReceiptItem("\u0425\u043b\u0435\u0431", 12.5, false, 1, 101, 0, 2, 0, 0, "\u0448\u0442", 0);
    fprt.CloseReceipt("", 0, 25, 0, "", 1, 0);
    fprt.QueryLastDocInfo();
    var receipt = fprt.LastDocNumber;
    check("LastDocNumber of the receipt", typeof receipt == "number" && receipt > 0, true);
    check("LastDocType of the receipt", fprt.LastDocType, 1);
    check("LastDocSum of the receipt", fprt.LastDocSum, 25);
    var x = fprt.XReport(0);
    check("SaleSum of the X report", fprt.SaleSum, 25);
    var z = fprt.ZReport(0);
    check("the Z report follows the X report", z > x, true);
    check("ErrCode", fprt.ErrCode, 0);
    check("ErrMessage", codes(fprt.ErrMessage), codes("\u041d\u0435\u0442 \u043e\u0448\u0438\u0431\u043a\u0438"));
    fprt.Close(false);
    check("Active after Close", fprt.Active, false);
} catch (e) {
    WScript.Echo("FAIL uncaught: " + e.number + " " + codes(e.description));
    WScript.Quit(1);
}
if (failures > 0) WScript.Quit(1);
WScript.Echo("done");
WScript.Quit(0);
