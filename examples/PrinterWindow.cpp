// A window with the fiscal printer's control in it: the control opens the
// printer on a serial port and shows the picture of the model it found, with
// the lamp in its corner that follows the line (white idle, green while a
// request goes out, yellow while the answer comes in, red when the printer
// does not answer or needs attention). Click "Test" to ask the printer again.
//
//   printerwindow.exe [port number]      (default: COM5; 3 opens COM3)
//
// It runs until its window is closed. Not connected, the control shows the
// red sign, and the window's line says why.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "VantErrors.h"
#include "VantrelFPrtCtrl.h"

using namespace Vant;
using Vant::Ui::TVantrelFPrtCtrl;

namespace {

constexpr int TestButton = 1;
std::wstring StatusLine = L"Opening the printer...";
TVantrelFPrtCtrl* Printer = nullptr;

std::wstring Wide(TTextView Text) { return {Text.begin(), Text.end()}; }

std::string Utf8(const std::wstring& Text)
{
    std::string Out(Text.size() * 3, '\0');
    Out.resize(
        WideCharToMultiByte(CP_UTF8, 0, Text.data(), int(Text.size()), Out.data(), int(Out.size()), nullptr, nullptr));
    return Out;
}

void Connect(HWND Window, int32_t Port)
{
    try {
        Printer->SetPortNum(Port);
        Printer->SetActive(true);
        StatusLine = L"COM" + std::to_wstring(Port) + L": " + Wide(Printer->ModelName()) + L", firmware " +
                     Wide(Printer->FirmwareVersion());
    } catch (const EBaseError& E) {
        StatusLine = L"COM" + std::to_wstring(Port) + L": " + Wide(E.Message());
    }
    InvalidateRect(Window, nullptr, TRUE);
}

LRESULT CALLBACK WindowProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    switch (Msg) {
    case WM_PAINT: {
        PAINTSTRUCT PS;
        const HDC DC = BeginPaint(Window, &PS);
        SetBkMode(DC, TRANSPARENT);
        TextOutW(DC, 20, 185, StatusLine.c_str(), int(StatusLine.size()));
        EndPaint(Window, &PS);
        return 0;
    }
    case WM_COMMAND:
        if (LOWORD(WParam) == TestButton) {
            try {
                Printer->TestConnection();
                StatusLine = L"The printer answers: " + Wide(Printer->ModelName());
            } catch (const EBaseError& E) {
                StatusLine = Wide(E.Message());
            }
            InvalidateRect(Window, nullptr, TRUE);
        }
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(Window, Msg, WParam, LParam);
}

}  // namespace

int main(int argc, char** argv)
{
    const int32_t Port = argc > 1 ? std::atoi(argv[1]) : 5;

    WNDCLASSEXW Class{};
    Class.cbSize = sizeof Class;
    Class.lpfnWndProc = WindowProc;
    Class.hInstance = GetModuleHandleW(nullptr);
    Class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    Class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    Class.lpszClassName = L"VantPrinterWindow";
    RegisterClassExW(&Class);
    const HWND Window = CreateWindowExW(0, Class.lpszClassName, L"Fiscal printer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40,
                                        40, 420, 260, nullptr, nullptr, Class.hInstance, nullptr);
    CreateWindowExW(0, L"BUTTON", L"Test", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 200, 20, 80, 26, Window,
                    HMENU(TestButton), Class.hInstance, nullptr);

    try {
        TVantrelFPrtCtrl Control(nullptr);
        Printer = &Control;
        Control.SetParentWindow(Window);
        Control.SetBounds(20, 20, 155, 155);
        Control.SetVisible(true);
        Control.Handle();
        UpdateWindow(Window);
        Connect(Window, Port);
        std::printf("%s\n", Utf8(StatusLine).c_str());
        std::fflush(stdout);

        MSG Msg;
        while (GetMessageW(&Msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&Msg);
            DispatchMessageW(&Msg);
        }
        Printer = nullptr;
    } catch (const EBaseError& E) {
        std::printf("The control cannot be made: %s\n", TextToUtf8(E.Message()).c_str());
        return 1;
    }
    return 0;
}
