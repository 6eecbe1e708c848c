#include "UiHost.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace Vant::Ui {

namespace {

constexpr wchar_t HostClass[] = L"VantUiTestHost";
constexpr int32_t Side = 155;
constexpr int32_t Origin = 20;  // the control's place on the screen

int32_t Channel(uint32_t Rgb, int Shift) { return int32_t(Rgb >> Shift & 0xFF); }

void SaveBmp(const std::string& Path, const TShot& Shot)
{
    BITMAPFILEHEADER File{};
    BITMAPINFOHEADER Info{};
    Info.biSize = sizeof Info;
    Info.biWidth = Shot.Width;
    Info.biHeight = -Shot.Height;
    Info.biPlanes = 1;
    Info.biBitCount = 32;
    Info.biCompression = BI_RGB;
    const DWORD Bytes = DWORD(Shot.Pixels.size() * 4);
    File.bfType = 0x4D42;
    File.bfOffBits = sizeof File + sizeof Info;
    File.bfSize = File.bfOffBits + Bytes;
    FILE* Out = std::fopen(Path.c_str(), "wb");
    if (!Out) throw std::runtime_error("cannot write " + Path);
    std::fwrite(&File, sizeof File, 1, Out);
    std::fwrite(&Info, sizeof Info, 1, Out);
    std::fwrite(Shot.Pixels.data(), 4, Shot.Pixels.size(), Out);
    std::fclose(Out);
}

}  // namespace

bool Near(uint32_t Pixel, uint32_t Rgb, int32_t Tolerance)
{
    for (int Shift : {0, 8, 16})
        if (std::abs(Channel(Pixel, Shift) - Channel(Rgb, Shift)) > Tolerance) return false;
    return true;
}

int32_t TShot::Count(RECT R, uint32_t Rgb, int32_t Tolerance) const
{
    int32_t N = 0;
    for (LONG Y = R.top; Y < R.bottom; ++Y)
        for (LONG X = R.left; X < R.right; ++X) N += Near(At(X, Y), Rgb, Tolerance);
    return N;
}

TUiHost::TUiHost()
{
    WNDCLASSEXW Class{};
    Class.cbSize = sizeof Class;
    Class.lpfnWndProc = DefWindowProcW;
    Class.hInstance = GetModuleHandleW(nullptr);
    Class.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    Class.lpszClassName = HostClass;
    RegisterClassExW(&Class);
    FWindow = CreateWindowExW(0, HostClass, L"VantUiTestHost", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                              Side + 2 * Origin, Side + 2 * Origin, nullptr, nullptr, Class.hInstance, nullptr);
    if (!FWindow) throw std::runtime_error("no host window");
    FCtrl = std::make_unique<TVantrelFPrtCtrl>(nullptr);
    FCtrl->SetParentWindow(FWindow);
    FCtrl->SetBounds(Origin, Origin, Side, Side);
    FCtrl->SetVisible(true);
    FCtrl->Handle();
    Settle();
}

TUiHost::~TUiHost()
{
    FCtrl.reset();
    DestroyWindow(FWindow);
}

void TUiHost::Settle()
{
    UpdateWindow(FWindow);
    if (FCtrl->HandleAllocated()) UpdateWindow(FCtrl->Handle());
    GdiFlush();
    // The messages of the paint, and the surface's flush to the X server.
    for (int I = 0; I < 5; ++I) {
        MSG Msg;
        while (PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&Msg);
            DispatchMessageW(&Msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

TShot TUiHost::Shoot(const std::string& Name)
{
    Settle();
    return ShootWindow(FCtrl->Handle(), Side, Side, Name);
}

TShot ShootScreen(RECT Area, const std::string& Name)
{
    const POINT At{Area.left, Area.top};
    const int32_t Width = Area.right - Area.left, Height = Area.bottom - Area.top;
    TShot Shot;
    Shot.Width = Width;
    Shot.Height = Height;
    Shot.Pixels.resize(size_t(Width) * Height);

    BITMAPINFO Info{};
    Info.bmiHeader.biSize = sizeof Info.bmiHeader;
    Info.bmiHeader.biWidth = Width;
    Info.bmiHeader.biHeight = -Height;
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 32;
    Info.bmiHeader.biCompression = BI_RGB;
    void* Bits = nullptr;
    const HDC Screen = GetDC(nullptr);
    const HDC Memory = CreateCompatibleDC(Screen);
    const HBITMAP Bitmap = CreateDIBSection(Screen, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
    const HGDIOBJ Old = SelectObject(Memory, Bitmap);
    BitBlt(Memory, 0, 0, Width, Height, Screen, At.x, At.y, SRCCOPY);
    GdiFlush();
    const auto* Source = static_cast<const uint32_t*>(Bits);
    for (size_t I = 0; I < Shot.Pixels.size(); ++I) Shot.Pixels[I] = Source[I] & 0xFFFFFF;
    SelectObject(Memory, Old);
    DeleteObject(Bitmap);
    DeleteDC(Memory);
    ReleaseDC(nullptr, Screen);

    if (const char* Dir = std::getenv("VANT_UI_SHOTS"); Dir && *Dir)
        SaveBmp(std::string(Dir) + "/" + Name + ".bmp", Shot);
    return Shot;
}

TShot ShootWindow(HWND Window, int32_t Width, int32_t Height, const std::string& Name)
{
    POINT At{0, 0};
    ClientToScreen(Window, &At);
    return ShootScreen({At.x, At.y, At.x + Width, At.y + Height}, Name);
}

std::wstring WindowText(HWND Window)
{
    wchar_t Text[512] = {};
    GetWindowTextW(Window, Text, 512);
    return Text;
}

std::wstring ClassName(HWND Window)
{
    wchar_t Name[64] = {};
    GetClassNameW(Window, Name, 64);
    return Name;
}

std::wstring BoxMessage(HWND Box)
{
    std::wstring Message;
    EnumChildWindows(
        Box,
        [](HWND Child, LPARAM Param) CALLBACK -> BOOL {
            if (lstrcmpiW(ClassName(Child).c_str(), L"Static") == 0 && GetWindowTextLengthW(Child) > 0)
                *reinterpret_cast<std::wstring*>(Param) = WindowText(Child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&Message));
    return Message;
}

bool WaitUntil(const std::function<bool()>& Holds, DWORD LimitMs)
{
    const DWORD Start = GetTickCount();
    while (!Holds()) {
        if (GetTickCount() - Start > LimitMs) return false;
        Sleep(5);
    }
    return true;
}

HWND WaitForWindow(const std::function<bool(HWND)>& Match, DWORD LimitMs)
{
    struct TSearch {
        const std::function<bool(HWND)>& Match;
        HWND Found = nullptr;
    } Search{Match};
    const auto Look = [](HWND Window, LPARAM Param) CALLBACK -> BOOL {
        auto& S = *reinterpret_cast<TSearch*>(Param);
        if (IsWindowVisible(Window) && S.Match(Window)) S.Found = Window;
        return !S.Found;
    };
    WaitUntil([&] { return EnumWindows(Look, reinterpret_cast<LPARAM>(&Search)), Search.Found != nullptr; }, LimitMs);
    return Search.Found;
}

TBoxCloser::TBoxCloser(std::wstring ACaption, HDESK ADesktop)
    : FCaption(std::move(ACaption)), FDesktop(ADesktop ? ADesktop : GetThreadDesktop(GetCurrentThreadId())),
      FThread([this] { Run(); })
{
}

TBoxCloser::~TBoxCloser() { Stop(); }

bool TBoxCloser::Seen()
{
    Stop();
    return FSeen;
}

std::wstring TBoxCloser::Text()
{
    Stop();
    return FText;
}

void TBoxCloser::Stop()
{
    FStop = true;
    if (FThread.joinable()) FThread.join();
}

void TBoxCloser::Run()
{
    SetThreadDesktop(FDesktop);
    const auto Box = [&] { return FindWindowW(L"#32770", FCaption.c_str()); };
    if (!WaitUntil([&] { return FStop || Box(); })) return;
    if (const HWND Found = Box()) {
        FText = BoxMessage(Found);
        FSeen = true;
        PostMessageW(Found, WM_COMMAND, IDOK, 0);
    }
}

int32_t TUiHost::Pump()
{
    int32_t Found = 0;
    MSG Msg;
    while (PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE)) {
        if (Msg.message == WM_USER && Msg.hwnd == FCtrl->ExistingHandle()) ++Found;
        TranslateMessage(&Msg);
        DispatchMessageW(&Msg);
    }
    return Found;
}

}  // namespace Vant::Ui
