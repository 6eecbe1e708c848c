' A working day through the automation object from VBScript, as cscript runs
' it: created by its ProgID from the registered library, on the simulated
' printer at COMn (n the first argument), in the script host of the
' architecture the second argument names (x86 or AMD64). The harness passes
' the run on the last line "done"; every failure is printed and ends the
' script with 1.
' ASCII only, and neither ChrW nor AscW: the script host under test lacks them.

Option Explicit
Dim Failures, Fprt, Port, XNum, ZNum, Receipt
Failures = 0

Sub Check(What, Actual, Expected)
    If Actual <> Expected Then
        WScript.Echo "FAIL " & What & ": " & Actual & ", expected " & Expected
        Failures = Failures + 1
    End If
End Sub

Sub Fail(What)
    WScript.Echo "FAIL " & What & ": " & Err.Number & " " & Err.Source & ", ErrCode " & Fprt.ErrCode & "." & Fprt.ErrCodeEx
    WScript.Quit 1
End Sub

On Error Resume Next
Port = CLng(WScript.Arguments(0))
Check "the script host", CreateObject("WScript.Shell").Environment("PROCESS")("PROCESSOR_ARCHITECTURE"), WScript.Arguments(1)
Set Fprt = CreateObject("Kelmora.VantrelFPrtCOM")
If Err.Number <> 0 Then Fail "CreateObject"

' Refused before the port is open: E_UNEXPECTED from the object's source.
Err.Clear
Fprt.OpenReceipt 1
Check "Err.Number of a refused call", Err.Number, -2147418113
Check "Err.Source of a refused call", Err.Source, "Kelmora.VantrelFPrtCOM"
Err.Clear
Check "ErrCode of the refusal", Fprt.ErrCode, 2

Fprt.PortNum = Port
Fprt.BaudRate = 9600
Fprt.Active = True
If Err.Number <> 0 Then Fail "Active = True"
Check "Active", Fprt.Active, True
Check "Active reads back as -1", CLng(Fprt.Active), -1

Fprt.OpenDay 1, "Ivanova", False, 1
If Err.Number <> 0 Then Fail "OpenDay"
Fprt.OpenReceipt 1
If Err.Number <> 0 Then Fail "OpenReceipt"
Fprt.AddReceiptItem "Bread", CCur(12.5), False, 1, 101, 0, 2, 0, 0, "pc", 0
If Err.Number <> 0 Then Fail "AddReceiptItem"
Fprt.CloseReceipt "", 0, CCur(25), CCur(0), "", 1, 0
If Err.Number <> 0 Then Fail "the receipt"
Fprt.QueryLastDocInfo
Receipt = Fprt.LastDocNumber
Check "LastDocNumber of the receipt", Receipt > 0, True
Check "TypeName of LastDocDate", TypeName(Fprt.LastDocDate), "Date"
Check "TypeName of the device clock", TypeName(Fprt.QueryEcrDateTime()), "Date"
XNum = Fprt.XReport(0)
Check "TypeName of SaleSum", TypeName(Fprt.SaleSum), "Currency"
Check "SaleSum of the X report", Fprt.SaleSum, CCur(25)
ZNum = Fprt.ZReport(0)
If Err.Number <> 0 Then Fail "the reports"
Check "the Z report follows the X report", ZNum > XNum, True
Check "ErrCode", Fprt.ErrCode, 0
Fprt.Close False
Check "Active after Close", Fprt.Active, False
If Err.Number <> 0 Then Fail "Close"

If Failures > 0 Then WScript.Quit 1
WScript.Echo "done"
WScript.Quit 0
