// A receipt through the control VantrelFPrtX from JScript, as cscript runs
// it: created by its ProgID from the registered library with no container,
// on the simulated printer at COMn (n the first argument), in the script
// host of the architecture the second argument names (x86 or AMD64). The
// control's own properties answer, and a name only the plain chain has is unknown to the
// control's IDispatch. The harness passes the run on the last line "done".
// ASCII only: the script host reads the file in the ANSI code page.

var failures = 0;

function check(what, actual, expected) {
    if (actual !== expected) {
        WScript.Echo("FAIL " + what + ": " + actual + ", expected " + expected);
        failures++;
    }
}

try {
    var port = Number(WScript.Arguments(0));
    var host = new ActiveXObject("WScript.Shell").Environment("PROCESS")("PROCESSOR_ARCHITECTURE");
    check("the script host", host, WScript.Arguments(1));
    var ctrl = new ActiveXObject("Kelmora.VantrelFPrtX");
    check("BorderSize", ctrl.BorderSize, 1);
    ctrl.BorderSize = 4;
    check("BorderSize after a put", ctrl.BorderSize, 4);
    check("ShowState", ctrl.ShowState, true);
    ctrl.ShowState = false;
    check("ShowState after a put", ctrl.ShowState, false);
    check("Version", ctrl.Version, "1.7 (101)");

    ctrl.PortNum = port;
    ctrl.Open();
    check("Active", ctrl.Active, true);
    ctrl.OpenDay(1, "\u0418\u0432\u0430\u043d\u043e\u0432\u0430", false, 1);
    ctrl.OpenReceipt(1);
    ctrl.AddReceiptItem("\u0425\u043b\u0435\u0431", 12.5, false, 1, 101, 0, 2, 0, 0, "\u0448\u0442", 0);
    ctrl.CloseReceipt("", 0, 25, 0, "", 1, 0);
    ctrl.QueryLastDocInfo();
    check("LastDocType of the receipt", ctrl.LastDocType, 1);
    check("LastDocSum of the receipt", ctrl.LastDocSum, 25);

    // The control's chain has no LastRepNumber: Wine's script engine reads
    // a name the object does not know as undefined, and a put of it fails
    // with DISP_E_UNKNOWNNAME.
    check("LastRepNumber reads as undefined", typeof ctrl.LastRepNumber, "undefined");
    var unknown = 0;
    try {
        ctrl.LastRepNumber = 3;
    } catch (e) {
        unknown = e.number;
    }
    check("a put of LastRepNumber is an unknown name", unknown, -2147352570);
    ctrl.Close(false);
    check("Active after Close", ctrl.Active, false);
} catch (e) {
    WScript.Echo("FAIL uncaught: " + e.number + " " + e.description);
    WScript.Quit(1);
}
if (failures > 0) WScript.Quit(1);
WScript.Echo("done");
WScript.Quit(0);
