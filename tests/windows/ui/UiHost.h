#pragma once
// The host of the window control's tests: a top-level window on the X
// screen (there is no window manager: it has no frame and sits where it is
// put), the control in it at 155 x 155, the message pump, and the shots.
//
// A shot is the control's 155 x 155 pixels read back from the screen; each
// is kept as a BMP in VANT_UI_SHOTS (the test's wrapper turns them into
// PNGs) and its pixels are checked by the test.
//
// Below the host, what every on-screen test does from a second thread while
// its own thread waits in a modal loop (a message box, a dialog, a frame):
// finding a window, and closing a message box after reading its text.

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "VantrelFPrtCtrl.h"

namespace Vant::Ui {

struct TShot {
    int32_t Width = 0, Height = 0;
    std::vector<uint32_t> Pixels;  // 0xRRGGBB, top-down

    uint32_t At(int32_t X, int32_t Y) const { return Pixels[size_t(Y) * Width + X]; }
    // Pixels of R whose red, green and blue are all within Tolerance of Rgb.
    int32_t Count(RECT R, uint32_t Rgb, int32_t Tolerance = 40) const;
};

bool Near(uint32_t Pixel, uint32_t Rgb, int32_t Tolerance = 40);

// The screen's pixels in Area (screen coordinates), kept under Name.
TShot ShootScreen(RECT Area, const std::string& Name);
// The client area of Window at Width x Height as the screen shows it, kept
// under Name.
TShot ShootWindow(HWND Window, int32_t Width, int32_t Height, const std::string& Name);

class TUiHost {
public:
    TUiHost();
    ~TUiHost();

    TVantrelFPrtCtrl& Ctrl() { return *FCtrl; }
    HWND Window() const { return FWindow; }

    // Paints what is pending and lets the window surface reach the screen.
    void Settle();
    // The control as the screen shows it, kept under Name.
    TShot Shoot(const std::string& Name);
    // Runs the messages waiting for this thread; returns how many WM_USER
    // the control's window found among them.
    int32_t Pump();

private:
    HWND FWindow = nullptr;
    std::unique_ptr<TVantrelFPrtCtrl> FCtrl;
};

// ---- windows seen from a second thread

std::wstring WindowText(HWND Window);
std::wstring ClassName(HWND Window);
// The message of a message box: the text of its last static child that has one.
std::wstring BoxMessage(HWND Box);
// The first shown top-level window (of the calling thread's desktop) for
// which Match holds, looked for until Limit runs out; null when none showed.
HWND WaitForWindow(const std::function<bool(HWND)>& Match, DWORD LimitMs = 10000);
// Until Holds, looked at every few milliseconds within Limit; whether it came.
bool WaitUntil(const std::function<bool()>& Holds, DWORD LimitMs = 10000);

// Closes the first message box titled Caption that shows while the test's
// thread waits in it, keeping its message. On Desktop when given (a test on
// a desktop of its own), else on the desktop of the thread that makes it.
class TBoxCloser {
public:
    explicit TBoxCloser(std::wstring ACaption, HDESK ADesktop = nullptr);
    ~TBoxCloser();
    TBoxCloser(const TBoxCloser&) = delete;
    TBoxCloser& operator=(const TBoxCloser&) = delete;
    // Once the awaited call has returned: whether a box showed, and its
    // message. The box is modal to that call, so none can come after it.
    bool Seen();
    std::wstring Text();

private:
    void Run();
    void Stop();

    std::wstring FCaption;
    HDESK FDesktop;
    std::atomic<bool> FSeen{false}, FStop{false};
    std::wstring FText;
    std::thread FThread;
};

}  // namespace Vant::Ui
