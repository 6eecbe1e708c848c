#include "VantFPrtXAbout.h"

#include <shellapi.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "KvVersionInfo.h"
#include "MessageTable.h"
#include "ModuleFile.h"
#include "ProductTexts.h"
#include "SystemError.h"
#include "VantLoadImage.h"

namespace Vant::Ui {

namespace {

// The box and its parts, in client coordinates of the 250 x 210 box.
constexpr int FormWidth = 250, FormHeight = 210;
constexpr RECT CopyrightBounds{4, 180, 4 + 94, 180 + 14};
constexpr RECT VersionBounds{181, 180, 181 + 64, 180 + 14};  // right-aligned: its right edge stays at 245
constexpr RECT LinkBounds{4, 192, 4 + 81, 192 + 13};
// The link grows to its text, as far as the version label's column: the
// host name of the build's address may be longer than the form's label.
constexpr int LinkRightLimit = 177;
constexpr RECT CloseBounds{225, 4, 225 + 19, 4 + 19};
constexpr int LabelFontHeight = 11;  // 8 points at 96 pixels an inch
constexpr COLORREF LinkColor = RGB(0, 0, 255);

// The maker's site: the link opens this address, not the label's text.
constexpr wchar_t MakerAddress[] = L"" VANT_MAKER_ADDRESS;
// Shown until the version resource's LegalCopyright replaces it.
constexpr wchar_t DesignCopyright[] = L"\x00A9 Kelmora";

std::wstring Wide(TTextView Text) { return std::wstring(Text.begin(), Text.end()); }

// The host name of the address, as the link shows it.
std::wstring LinkText()
{
    std::wstring Host(MakerAddress);
    if (const size_t Scheme = Host.find(L"://"); Scheme != std::wstring::npos) Host.erase(0, Scheme + 3);
    if (const size_t Path = Host.find(L'/'); Path != std::wstring::npos) Host.erase(Path);
    return Host;
}

bool Inside(const RECT& Bounds, POINT Point) { return PtInRect(&Bounds, Point) != FALSE; }

// The text of the error being handled, as the box reports it: the library's
// own errors by their message, any other by the kind of failure.
TText ErrorText()
{
    try {
        throw;
    } catch (const EBaseError& Error) {
        return Error.Message();
    } catch (const std::bad_alloc&) {
        return TText(MessageText(TMsg::OutOfMemory));
    } catch (...) {
        return TText(MessageText(TMsg::UnknownError));
    }
}

class TAboutForm {
public:
    explicit TAboutForm(TAboutTexts (*ReadTexts)());
    ~TAboutForm();
    TAboutForm(const TAboutForm&) = delete;
    TAboutForm& operator=(const TAboutForm&) = delete;

    // Runs the box until it closes.
    void ShowModal();
    HWND Handle() const { return FHandle; }

private:
    static void RegisterFormClass();
    static LRESULT CALLBACK WindowProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
    LRESULT Dispatch(UINT Msg, WPARAM WParam, LPARAM LParam);
    void FormCreate();
    void FormKeyDown(WPARAM Key);
    void CloseImageClick() { Close(); }
    void LinkLabelClick();
    LRESULT WMNcHitTest(UINT Msg, WPARAM WParam, LPARAM LParam);
    HWND MakeLabel(int Id, const RECT& Bounds, const wchar_t* Text, DWORD Align, HFONT Font);
    RECT FittedLinkBounds(const std::wstring& Text) const;
    void Paint(HDC DC);
    void Close() { FClosed = true; }

    TAboutTexts (*FReadTexts)();
    HWND FHandle = nullptr;
    HWND FCopyrightLabel = nullptr, FVersionLabel = nullptr, FLinkLabel = nullptr;
    RECT FLinkBounds = LinkBounds;  // as wide as its text
    HFONT FLabelFont = nullptr, FLinkFont = nullptr;
    std::unique_ptr<TJpegImage> FBanner;
    bool FClosed = false;
};

void TAboutForm::RegisterFormClass()
{
    WNDCLASSEXW Class = {};
    Class.cbSize = sizeof Class;
    if (GetClassInfoExW(OwnModule(), AboutFormClass, &Class)) return;
    Class.lpfnWndProc = WindowProc;
    Class.hInstance = OwnModule();
    Class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    Class.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    Class.lpszClassName = AboutFormClass;
    if (!RegisterClassExW(&Class)) RaiseLastError("RegisterClassExW");
}

TAboutForm::TAboutForm(TAboutTexts (*ReadTexts)()) : FReadTexts(ReadTexts)
{
    RegisterFormClass();
    FLabelFont = CreateFontW(-LabelFontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, RUSSIAN_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
    FLinkFont = CreateFontW(-LabelFontHeight, 0, 0, 0, FW_BOLD, TRUE, TRUE, FALSE, RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
    // Centred on the screen; the caption is the product's name, which no
    // title bar shows but a task list does.
    const int Left = (GetSystemMetrics(SM_CXSCREEN) - FormWidth) / 2;
    const int Top = (GetSystemMetrics(SM_CYSCREEN) - FormHeight) / 2;
    FHandle = CreateWindowExW(0, AboutFormClass, L"" VANT_PRODUCT_NAME, WS_POPUP, Left, Top, FormWidth, FormHeight,
                              nullptr, nullptr, OwnModule(), this);
    if (!FHandle) {
        DeleteObject(FLabelFont);
        DeleteObject(FLinkFont);
        RaiseLastError("CreateWindowExW");
    }
}

TAboutForm::~TAboutForm()
{
    if (FHandle) DestroyWindow(FHandle);
    DeleteObject(FLabelFont);
    DeleteObject(FLinkFont);
}

HWND TAboutForm::MakeLabel(int Id, const RECT& Bounds, const wchar_t* Text, DWORD Align, HFONT Font)
{
    const HWND Label = CreateWindowExW(WS_EX_TRANSPARENT, L"STATIC", Text, WS_CHILD | WS_VISIBLE | Align | SS_NOPREFIX,
                                       Bounds.left, Bounds.top, Bounds.right - Bounds.left, Bounds.bottom - Bounds.top,
                                       FHandle, HMENU(INT_PTR(Id)), OwnModule(), nullptr);
    if (!Label) RaiseLastError("CreateWindowExW");
    SendMessageW(Label, WM_SETFONT, WPARAM(Font), FALSE);
    return Label;
}

RECT TAboutForm::FittedLinkBounds(const std::wstring& Text) const
{
    RECT Bounds = LinkBounds;
    const HDC DC = GetDC(FHandle);
    if (!DC) return Bounds;
    const HGDIOBJ Before = SelectObject(DC, FLinkFont);
    SIZE Extent{};
    if (GetTextExtentPoint32W(DC, Text.c_str(), int(Text.size()), &Extent))
        Bounds.right = std::clamp(int(Bounds.left + Extent.cx + 1), int(LinkBounds.right), LinkRightLimit);
    SelectObject(DC, Before);
    ReleaseDC(FHandle, DC);
    return Bounds;
}

void TAboutForm::FormCreate()
{
    FCopyrightLabel = MakeLabel(CopyrightLabelId, CopyrightBounds, DesignCopyright, SS_LEFT, FLabelFont);
    FVersionLabel = MakeLabel(VersionLabelId, VersionBounds, L"", SS_RIGHT, FLabelFont);
    FLinkBounds = FittedLinkBounds(LinkText());
    FLinkLabel = MakeLabel(LinkLabelId, FLinkBounds, LinkText().c_str(), SS_LEFT, FLinkFont);
    try {
        FBanner = VantLoadImage(u"VANT_ABOUT");
        const TAboutTexts Texts = FReadTexts();
        SetWindowTextW(FVersionLabel, Wide(Texts.Version).c_str());
        if (!Texts.Copyright.empty()) SetWindowTextW(FCopyrightLabel, Wide(Texts.Copyright).c_str());
    } catch (...) {
        // The box still opens, without a version, after saying why: a failure
        // of any kind, not only the library's own.
        SetWindowTextW(FVersionLabel, L"");
        MessageBoxW(FHandle, Wide(ErrorText()).c_str(), nullptr, MB_OK | MB_ICONSTOP);
    }
}

void TAboutForm::FormKeyDown(WPARAM Key)
{
    if (Key == VK_ESCAPE || Key == VK_RETURN || Key == VK_SPACE) Close();
}

void TAboutForm::LinkLabelClick()
{
    // A failure to open the address is the browser's to report.
    ShellExecuteW(FHandle, L"open", MakerAddress, nullptr, nullptr, SW_SHOW);
}

LRESULT TAboutForm::WMNcHitTest(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    DefWindowProcW(FHandle, Msg, WParam, LParam);
    POINT Point{short(LOWORD(LParam)), short(HIWORD(LParam))};
    ScreenToClient(FHandle, &Point);
    return AboutHitTest(Point, FLinkBounds);
}

void TAboutForm::Paint(HDC DC)
{
    if (FBanner) {
        BITMAPINFO Info = {};
        Info.bmiHeader.biSize = sizeof Info.bmiHeader;
        Info.bmiHeader.biWidth = FBanner->Width();
        Info.bmiHeader.biHeight = -FBanner->Height();  // top-down rows
        Info.bmiHeader.biPlanes = 1;
        Info.bmiHeader.biBitCount = 24;
        Info.bmiHeader.biCompression = BI_RGB;
        // Centred in the box.
        SetDIBitsToDevice(DC, (FormWidth - FBanner->Width()) / 2, (FormHeight - FBanner->Height()) / 2,
                          FBanner->Width(), FBanner->Height(), 0, 0, 0, FBanner->Height(), FBanner->Pixels(), &Info,
                          DIB_RGB_COLORS);
    }
    // The close image: a white cross on a red rounded square.
    const HBRUSH Red = CreateSolidBrush(RGB(208, 32, 32));
    const HPEN Edge = CreatePen(PS_SOLID, 1, RGB(128, 0, 0));
    const HGDIOBJ OldBrush = SelectObject(DC, Red);
    const HGDIOBJ OldPen = SelectObject(DC, Edge);
    RoundRect(DC, CloseBounds.left, CloseBounds.top, CloseBounds.right, CloseBounds.bottom, 6, 6);
    const HPEN Cross = CreatePen(PS_SOLID, 2, RGB(255, 255, 255));
    SelectObject(DC, Cross);
    MoveToEx(DC, CloseBounds.left + 5, CloseBounds.top + 5, nullptr);
    LineTo(DC, CloseBounds.right - 6, CloseBounds.bottom - 6);
    MoveToEx(DC, CloseBounds.right - 6, CloseBounds.top + 5, nullptr);
    LineTo(DC, CloseBounds.left + 5, CloseBounds.bottom - 6);
    SelectObject(DC, OldPen);
    SelectObject(DC, OldBrush);
    DeleteObject(Cross);
    DeleteObject(Edge);
    DeleteObject(Red);
}

LRESULT CALLBACK TAboutForm::WindowProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    if (Msg == WM_NCCREATE) {
        auto* Form = static_cast<TAboutForm*>(reinterpret_cast<CREATESTRUCTW*>(LParam)->lpCreateParams);
        Form->FHandle = Wnd;
        SetWindowLongPtrW(Wnd, GWLP_USERDATA, LONG_PTR(Form));
    }
    auto* Form = reinterpret_cast<TAboutForm*>(GetWindowLongPtrW(Wnd, GWLP_USERDATA));
    if (!Form) return DefWindowProcW(Wnd, Msg, WParam, LParam);
    // No exception leaves the window procedure.
    try {
        return Form->Dispatch(Msg, WParam, LParam);
    } catch (...) {
        Form->Close();
        return 0;
    }
}

LRESULT TAboutForm::Dispatch(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    switch (Msg) {
    case WM_CREATE:
        FormCreate();
        return 0;
    case WM_NCDESTROY:
        SetWindowLongPtrW(FHandle, GWLP_USERDATA, 0);
        FHandle = nullptr;
        FClosed = true;
        break;
    case WM_PAINT: {
        PAINTSTRUCT Ps;
        const HDC DC = BeginPaint(FHandle, &Ps);
        Paint(DC);
        EndPaint(FHandle, &Ps);
        return 0;
    }
    case WM_CTLCOLORSTATIC: {
        const HDC DC = HDC(WParam);
        SetBkMode(DC, TRANSPARENT);
        SetTextColor(DC, HWND(LParam) == FLinkLabel ? LinkColor : GetSysColor(COLOR_WINDOWTEXT));
        return LRESULT(GetStockObject(NULL_BRUSH));
    }
    case WM_NCHITTEST:
        return WMNcHitTest(Msg, WParam, LParam);
    case WM_SETCURSOR:
        if (LOWORD(LParam) == HTCLIENT) {
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
            return TRUE;
        }
        break;
    case WM_LBUTTONUP: {
        const POINT Point{short(LOWORD(LParam)), short(HIWORD(LParam))};
        if (Inside(CloseBounds, Point)) CloseImageClick();
        if (Inside(FLinkBounds, Point)) LinkLabelClick();
        return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:  // with Alt held
        FormKeyDown(WParam);
        if (Msg == WM_KEYDOWN || FClosed) return 0;
        break;
    case WM_CLOSE:
        Close();
        return 0;
    }
    return DefWindowProcW(FHandle, Msg, WParam, LParam);
}

void TAboutForm::ShowModal()
{
    // Every other enabled window of the thread is disabled while the box is
    // open, and enabled again after, even if the box fails.
    std::vector<HWND> Disabled;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND Wnd, LPARAM List) CALLBACK -> BOOL {
            if (IsWindowVisible(Wnd) && IsWindowEnabled(Wnd))
                reinterpret_cast<std::vector<HWND>*>(List)->push_back(Wnd);
            return TRUE;
        },
        LPARAM(&Disabled));
    std::erase(Disabled, FHandle);
    for (const HWND Wnd : Disabled) EnableWindow(Wnd, FALSE);
    ShowWindow(FHandle, SW_SHOW);
    SetForegroundWindow(FHandle);
    SetFocus(FHandle);
    MSG Message;
    while (!FClosed) {
        const BOOL Got = GetMessageW(&Message, nullptr, 0, 0);
        if (Got == 0) {
            PostQuitMessage(int(Message.wParam));  // the thread's own loop ends too
            break;
        }
        if (Got < 0) break;
        // The box sees its keys first, whichever of its windows has the focus.
        if ((Message.message == WM_KEYDOWN || Message.message == WM_SYSKEYDOWN) &&
            GetAncestor(Message.hwnd, GA_ROOT) == FHandle)
            Message.hwnd = FHandle;
        TranslateMessage(&Message);
        DispatchMessageW(&Message);
    }
    for (const HWND Wnd : Disabled)
        if (IsWindow(Wnd)) EnableWindow(Wnd, TRUE);
    if (FHandle) ShowWindow(FHandle, SW_HIDE);
}

thread_local TAboutForm* OpenForm = nullptr;

}  // namespace

TText AboutVersionText(uint64_t ProductVersion)
{
    const auto Major = uint32_t(ProductVersion >> 48), Minor = uint32_t((ProductVersion >> 32) & 0xFFFF);
    const std::string Number = std::to_string(Major) + "." + std::to_string(Minor);
    return TText(MessageText(TMsg::PageVersion)) + TText(Number.begin(), Number.end());
}

TAboutTexts ReadAboutTexts()
{
    const TKvVersionInfo Info;  // of the library itself
    TAboutTexts Texts{AboutVersionText(Info.GetProductVersion()), {}};
    Texts.Copyright = Info.GetValue(Info.GetTranslates(0), u"LegalCopyright");
    return Texts;
}

LRESULT AboutHitTest(POINT ClientPoint, const RECT& Link)
{
    return Inside(CloseBounds, ClientPoint) || Inside(Link, ClientPoint) ? HTCLIENT : HTCAPTION;
}

void ShowVantFPrtXAbout(TAboutTexts (*ReadTexts)())
{
    if (OpenForm) {
        SetForegroundWindow(OpenForm->Handle());
        return;
    }
    TAboutForm Form(ReadTexts);
    OpenForm = &Form;
    try {
        Form.ShowModal();
    } catch (...) {
        OpenForm = nullptr;
        throw;
    }
    OpenForm = nullptr;
}

}  // namespace Vant::Ui
