' How a failed call reads in VBScript, through the registered VantFPrtX.ocx
' and with no printer at all: a port number that is no port, then a receipt
' without a connection. The driver refuses both before anything is sent.
'
'   cscript //nologo Errors.vbs
'
' With On Error Resume Next a failed call sets Err: its Number is the HRESULT
' (E_UNEXPECTED, -2147418113, for the driver's own errors), its Description
' the driver's message; ErrCode, ErrCodeEx and ErrMessage keep the last error
' afterwards. The statement covers only the procedure it is written in.

Option Explicit
On Error Resume Next
Dim fprt
Set fprt = CreateObject("Kelmora.VantrelFPrtCOM")
If Err.Number <> 0 Then
    WScript.Echo "Creating Kelmora.VantrelFPrtCOM failed: " & Err.Number & " (is VantFPrtX.ocx registered?)"
    WScript.Quit 1
End If

Sub Report(What)
    If Err.Number = 0 Then
        WScript.Echo What & ": done"
    Else
        WScript.Echo What & " failed: " & Err.Number & ", error " & fprt.ErrCode & "." & fprt.ErrCodeEx
        Err.Clear
    End If
End Sub

fprt.PortNum = 0       ' error 14.1: no such port
Report "PortNum 0"
fprt.OpenReceipt 1     ' error 2.0: no connection
Report "OpenReceipt"
WScript.Echo "finished"
WScript.Quit 0
