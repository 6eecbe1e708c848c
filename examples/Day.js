// A working day through the automation object VantrelFPrtCOM, for a printer
// that takes sales receipts: the day is opened, a receipt of two items is
// paid in cash, then an X report and the Z report that closes the day are
// printed. Register the library once (regsvr32 VantFPrtX.ocx), then:
//
//   cscript //nologo Day.js [port number]        (default: COM5)
//
// The script host reads this file in the ANSI code page: keep it ASCII and
// write other letters as \u escapes.

function amount(value) {
    return value.toFixed(2);
}

var port = WScript.Arguments.length > 0 ? Number(WScript.Arguments(0)) : 5;
var fprt = new ActiveXObject("Kelmora.VantrelFPrtCOM");
try {
    fprt.PortNum = port;
    fprt.BaudRate = 9600;  // the speed the printers leave the factory with
    fprt.Open();
    WScript.Echo("Connected on COM" + port + ", generation " + fprt.Generation);

    // Operator 1, "Ivanova"; the link protocol 1 (vprBS).
    fprt.OpenDay(1, "\u0418\u0432\u0430\u043d\u043e\u0432\u0430", false, 1);
    WScript.Echo("Day opened by operator 1");

    // A sale (1): two loaves at 12.50 and a litre of milk at 64.90, in
    // department 1; quantities in thousandths when their precision is 3.
    fprt.OpenReceipt(1);
    fprt.AddReceiptItem("\u0425\u043b\u0435\u0431", 12.50, false, 1, 101, 0, 2, 0, 0, "\u0448\u0442", 0);
    fprt.AddReceiptItem("\u041c\u043e\u043b\u043e\u043a\u043e", 64.90, false, 1, 102, 0, 1000, 3, 0, "\u043b", 0);
    // Paid in cash (0): 89.90, one copy, the operator printed by number (0).
    fprt.CloseReceipt("", 0, 89.90, 0, "", 1, 0);
    fprt.QueryLastDocInfo();
    WScript.Echo("Receipt " + fprt.LastDocNumber + " closed: " + amount(fprt.LastDocSum) + " paid in cash");

    var x = fprt.XReport(0);
    WScript.Echo("X report " + x + ": sales " + amount(fprt.SaleSum));
    var z = fprt.ZReport(0);
    WScript.Echo("Z report " + z + ": sales " + amount(fprt.SaleSum) + ", day closed");
    fprt.Close(false);
    WScript.Quit(0);
} catch (e) {
    // The message is Russian: its letters may not survive the console's
    // code page, but the driver's codes do.
    WScript.Echo("Failed: " + e.description + " (error " + fprt.ErrCode + "." + fprt.ErrCodeEx + ")");
    WScript.Quit(1);
}
