#include "VantFPrtXPage.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include "Exceptions.h"
#include "KvSerialUtils.h"
#include "KvVersionInfo.h"
#include "ModuleFile.h"
#include "PageRules.h"
#include "SystemError.h"
#include "VantLoadImage.h"

namespace Vant::Ui {

namespace {

// The late-bound members the page reads and writes on every object.
constexpr char16_t PortNum[] = u"PortNum", BaudRate[] = u"BaudRate", Password[] = u"Password",
                   InternalTimeout[] = u"InternalTimeout", ExternalTimeout[] = u"ExternalTimeout", Active[] = u"Active";

constexpr const wchar_t* BaudRates[] = {L"9600", L"19200", L"57600", L"115200"};
constexpr int32_t TimeoutMax = 2147483647;
constexpr int32_t TimeoutPageIncrement = 1000;

const wchar_t* Wide(const TText& Text) { return reinterpret_cast<const wchar_t*>(Text.c_str()); }
const wchar_t* Wide(TTextView Text) { return reinterpret_cast<const wchar_t*>(Text.data()); }
TText Narrow(const std::wstring& Text) { return TText(Text.begin(), Text.end()); }

TFont MakeFont(const wchar_t* Face, bool Bold = false, bool Italic = false, bool Underline = false)
{
    TFont Font(CreateFontW(-11, 0, 0, 0, Bold ? FW_BOLD : FW_NORMAL, Italic, Underline, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, Face));
    if (!Font) RaiseLastError("CreateFontW");
    return Font;
}

// The text of the exception being handled, as the page reports it.
TText ExceptionText()
{
    try {
        throw;
    } catch (const EBaseError& E) {
        return E.Message() + u".";
    } catch (const std::exception& E) {
        return Utf8ToText(E.what()) + u".";
    } catch (...) {
        return TText(MessageText(TMsg::UnknownError)) + u".";
    }
}

// The combo box's selected text, or none with no selection.
std::optional<TText> Selected(HWND Combo)
{
    const LRESULT Index = SendMessageW(Combo, CB_GETCURSEL, 0, 0);
    if (Index == CB_ERR) return std::nullopt;
    const LRESULT Length = SendMessageW(Combo, CB_GETLBTEXTLEN, WPARAM(Index), 0);
    if (Length == CB_ERR) return std::nullopt;
    std::wstring Text(size_t(Length) + 1, L'\0');
    Text.resize(size_t(SendMessageW(Combo, CB_GETLBTEXT, WPARAM(Index), LPARAM(Text.data()))));
    return Narrow(Text);
}

// Selects the item equal to Text, or none when the list has no such item.
void SelectExact(HWND Combo, const TText& Text)
{
    SendMessageW(Combo, CB_SETCURSEL, WPARAM(SendMessageW(Combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(Wide(Text)))),
                 0);
}

void ClearSelection(HWND Combo) { SendMessageW(Combo, CB_SETCURSEL, WPARAM(-1), 0); }

}  // namespace

// The logo with the link, the copyright and the version drawn on it, in a
// lowered bevel; a click on the link opens the maker's page.
class TImagePanel : public TCustomControl {
public:
    TImagePanel(TFont& AFont, TFont& ALinkFont, std::wstring ALinkAddress, TText ACopyright)
        : TCustomControl(nullptr), FCopyright(std::move(ACopyright)), FFont(AFont), FLinkFont(ALinkFont),
          FLinkAddress(std::move(ALinkAddress)), FLogo(VantLoadImage(u"VANT_LOGO"))
    {
    }
    TText FCopyright;
    TText FVersion;

    // ImagePanelResize: the picture centred, the labels on it.
    TPanelLayout Layout() const
    {
        return ImagePanelLayout(ClientWidth(), ClientHeight(), FLogo->Width(), FLogo->Height(), VersionWidth);
    }
    // The link's place: from its left edge as wide as its text, so that a
    // long address is never cut off.
    RECT LinkRect() const
    {
        const TPlace P = Layout().Link;
        RECT R{P.Left, P.Top, P.Left + LinkWidth, P.Top + LinkHeight};
        if (const HDC DC = GetDC(nullptr)) {
            const HGDIOBJ Old = SelectObject(DC, FLinkFont.get());
            DrawTextW(DC, FLinkAddress.c_str(), -1, &R, DT_SINGLELINE | DT_CALCRECT);
            SelectObject(DC, Old);
            ReleaseDC(nullptr, DC);
        }
        return R;
    }
    void LinkLabelClick() const { ShellExecuteW(nullptr, L"open", FLinkAddress.c_str(), nullptr, nullptr, SW_SHOW); }

protected:
    void Paint() override
    {
        WithCanvas([&](HDC DC) {
            RECT R{0, 0, ClientWidth(), ClientHeight()};
            SetDCBrushColor(DC, GetSysColor(COLOR_BTNFACE));
            FillRect(DC, &R, HBRUSH(GetStockObject(DC_BRUSH)));
            const TPanelLayout L = Layout();
            BITMAPINFO Info{};
            Info.bmiHeader.biSize = sizeof Info.bmiHeader;
            Info.bmiHeader.biWidth = FLogo->Width();
            Info.bmiHeader.biHeight = -FLogo->Height();
            Info.bmiHeader.biPlanes = 1;
            Info.bmiHeader.biBitCount = 24;
            Info.bmiHeader.biCompression = BI_RGB;
            StretchDIBits(DC, L.Logo.Left, L.Logo.Top, FLogo->Width(), FLogo->Height(), 0, 0, FLogo->Width(),
                          FLogo->Height(), FLogo->Pixels(), &Info, DIB_RGB_COLORS, SRCCOPY);
            DrawEdge(DC, &R, BDR_SUNKENINNER, BF_RECT);
            SetBkMode(DC, TRANSPARENT);
            const HGDIOBJ Old = SelectObject(DC, FLinkFont.get());
            SetTextColor(DC, RGB(0, 0, 255));
            RECT Link = LinkRect();
            DrawTextW(DC, FLinkAddress.c_str(), -1, &Link, DT_LEFT | DT_SINGLELINE | DT_NOCLIP);
            SelectObject(DC, FFont.get());
            SetTextColor(DC, RGB(0, 0, 0));
            RECT Copyright{L.Copyright.Left, L.Copyright.Top, L.Copyright.Left + 94, L.Copyright.Top + 14};
            DrawTextW(DC, Wide(FCopyright), -1, &Copyright, DT_LEFT | DT_SINGLELINE | DT_NOCLIP);
            RECT Version{L.Version.Left, L.Version.Top, L.Version.Left + VersionWidth, L.Version.Top + 14};
            DrawTextW(DC, Wide(FVersion), -1, &Version, DT_RIGHT | DT_SINGLELINE | DT_NOCLIP);
            SelectObject(DC, Old);
        });
    }
    void Click() override
    {
        if (PtInRect(&LinkOnClick, FMouse)) LinkLabelClick();
    }
    bool HandleMessage(UINT Msg, WPARAM, LPARAM LParam, LRESULT& Result) override
    {
        if (Msg == WM_MOUSEMOVE) {
            FMouse = {short(LOWORD(LParam)), short(HIWORD(LParam))};
            LinkOnClick = LinkRect();
            return false;
        }
        if (Msg == WM_SETCURSOR) {
            POINT P;
            GetCursorPos(&P);
            ScreenToClient(ExistingHandle(), &P);
            const RECT Link = LinkRect();
            if (!PtInRect(&Link, P)) return false;
            SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
            Result = TRUE;
            return true;
        }
        if (Msg == WM_SIZE) {
            Invalidate();
            return false;
        }
        return false;
    }

private:
    static constexpr int32_t VersionWidth = 64, LinkWidth = 81, LinkHeight = 13;
    TFont& FFont;
    TFont& FLinkFont;
    std::wstring FLinkAddress;
    std::unique_ptr<TJpegImage> FLogo;
    POINT FMouse{-1, -1};
    RECT LinkOnClick{};
};

TVantrelFPrtXPage::TVantrelFPrtXPage(TTextView Maker, std::wstring LinkAddress)
    : FCaption(TText(Maker) + TText(MessageText(TMsg::PageCaption))), FLinkAddress(std::move(LinkAddress)),
      FCopyright(u"© " + TText(Maker))
{
    FFont = MakeFont(L"MS Sans Serif");
    FPanelFont = MakeFont(L"Arial");
    FLinkFont = MakeFont(L"Arial", true, true, true);
    // An empty dialog of the form's size; its controls are made in
    // WM_INITDIALOG. Its own window procedure is the dialog manager's, so
    // that Tab and the mnemonics move between the controls.
    struct alignas(DWORD) {
        DLGTEMPLATE Template;
        WORD Menu, Class, Title;
    } Form{};
    Form.Template.style = WS_POPUP | DS_CONTROL;
    Form.Template.cx = 0;
    Form.Template.cy = 0;
    try {
        if (!CreateDialogIndirectParamW(OwnModule(), &Form.Template, nullptr, DialogProc, LPARAM(this)))
            RaiseLastError("CreateDialogIndirectParamW");
        // A form without all its controls is no page: its maker hears why.
        if (FCreateFailure) std::rethrow_exception(std::exchange(FCreateFailure, nullptr));
    } catch (...) {
        DestroyForm();
        throw;
    }
    PropertyPageCreate();
}

TVantrelFPrtXPage::~TVantrelFPrtXPage() { DestroyForm(); }

void TVantrelFPrtXPage::DestroyForm()
{
    FInternalTimeoutNEdit.reset();
    FExternalTimeoutNEdit.reset();
    FImagePanel.reset();
    if (FHandle) DestroyWindow(FHandle);
}

INT_PTR CALLBACK TVantrelFPrtXPage::DialogProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    if (Msg == WM_INITDIALOG) {
        auto* Page = reinterpret_cast<TVantrelFPrtXPage*>(LParam);
        SetWindowLongPtrW(Wnd, DWLP_USER, LONG_PTR(Page));
        Page->FHandle = Wnd;
    }
    auto* Page = reinterpret_cast<TVantrelFPrtXPage*>(GetWindowLongPtrW(Wnd, DWLP_USER));
    if (!Page) return FALSE;
    if (Msg == WM_NCDESTROY) {
        SetWindowLongPtrW(Wnd, DWLP_USER, 0);
        Page->FHandle = nullptr;
        return FALSE;
    }
    try {
        return Page->Dispatch(Msg, WParam, LParam);
    } catch (...) {
        TCustomControl::ReportException();
        return FALSE;
    }
}

INT_PTR TVantrelFPrtXPage::Dispatch(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    switch (Msg) {
    case WM_INITDIALOG:
        try {
            CreateControls();
        } catch (...) {
            FCreateFailure = std::current_exception();
        }
        return FALSE;  // the focus is the container's to give
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        if (Msg != WM_CTLCOLORDLG) SetBkColor(HDC(WParam), GetSysColor(COLOR_BTNFACE));
        return INT_PTR(GetSysColorBrush(COLOR_BTNFACE));
    case WM_COMMAND: {
        const HWND From = HWND(LParam);
        const WORD Code = HIWORD(WParam);
        if (From == FPortCombo && Code == CBN_SELCHANGE) {
            PortComboChange();
        } else if (From == FBaudRateCombo && Code == CBN_SELCHANGE) {
            BaudRateComboChange();
        } else if (From == FPasswordEdit && Code == EN_CHANGE) {
            PasswordEditChange();
        } else if (From == FActiveCheck && Code == BN_CLICKED) {
            ActiveCheckClick();
        } else {
            return FALSE;
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

HWND TVantrelFPrtXPage::AddControl(const wchar_t* Class, TMsg Text, DWORD Style, RECT Bounds, int Id)
{
    const HWND Wnd =
        CreateWindowExW(0, Class, Wide(MessageText(Text)), WS_CHILD | WS_VISIBLE | Style, Bounds.left, Bounds.top,
                        Bounds.right, Bounds.bottom, FHandle, HMENU(INT_PTR(Id)), OwnModule(), nullptr);
    if (!Wnd) RaiseLastError("CreateWindowExW");
    SendMessageW(Wnd, WM_SETFONT, WPARAM(FFont.get()), FALSE);
    return Wnd;
}

void TVantrelFPrtXPage::CreateControls()
{
    SetWindowTextW(FHandle, Wide(FCaption));
    SetWindowPos(FHandle, nullptr, 0, 0, FormWidth, FormHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    FImagePanel = std::make_unique<TImagePanel>(FPanelFont, FLinkFont, FLinkAddress, FCopyright);
    FImagePanel->SetParentWindow(FHandle);
    FImagePanel->SetBounds(8, 8, 354, 134);
    SetWindowLongPtrW(FImagePanel->Handle(), GWLP_ID, idImagePanel);

    // In tab order: each label before the control its mnemonic gives the focus to.
    const auto Label = [&](TMsg Text, int Left, int Top, int Width) {
        AddControl(L"STATIC", Text, SS_LEFT, {Left, Top, Width, 13}, -1);
    };
    const auto Combo = [&](int Top, int Id) {
        return AddControl(L"COMBOBOX", TMsg::NoError,
                          CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | (Id == idPortCombo ? CBS_SORT : 0),
                          {80, Top, 73, 200}, Id);
    };
    Label(TMsg::PagePortLabel, 8, 152, 70);
    FPortCombo = Combo(148, idPortCombo);
    Label(TMsg::PageBaudRateLabel, 8, 180, 70);
    FBaudRateCombo = Combo(176, idBaudRateCombo);
    for (const wchar_t* Rate : BaudRates) SendMessageW(FBaudRateCombo, CB_ADDSTRING, 0, LPARAM(Rate));
    Label(TMsg::PagePasswordLabel, 8, 208, 70);
    FPasswordEdit = AddControl(L"EDIT", TMsg::NoError, ES_PASSWORD | ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER,
                               {80, 204, 73, 21}, idPasswordEdit);
    SendMessageW(FPasswordEdit, EM_SETLIMITTEXT, 4, 0);
    SendMessageW(FPasswordEdit, EM_SETPASSWORDCHAR, L'*', 0);

    const auto NumberEdit = [&](std::unique_ptr<TPOSNumberEdit>& Edit, TMsg Text, int Top, int Id,
                                void (TVantrelFPrtXPage::*Change)()) {
        Label(Text, 160, Top + 4, 126);
        Edit = std::make_unique<TPOSNumberEdit>(nullptr);
        Edit->SetParentWindow(FHandle);
        Edit->SetBounds(288, Top, 73, 21);
        Edit->SetFont(FFont.get());
        Edit->SetMax(TimeoutMax);
        Edit->SetPageIncrement(TimeoutPageIncrement);
        Edit->OnChange = [this, Change](TCustomControl&) { (this->*Change)(); };
        SetWindowLongPtrW(Edit->Handle(), GWLP_ID, Id);
    };
    NumberEdit(FInternalTimeoutNEdit, TMsg::PageInternalTimeoutLabel, 152, idInternalTimeoutNEdit,
               &TVantrelFPrtXPage::InternalTimeoutEditChange);
    NumberEdit(FExternalTimeoutNEdit, TMsg::PageExternalTimeoutLabel, 180, idExternalTimeoutNEdit,
               &TVantrelFPrtXPage::ExternalTimeoutEditChange);
    FActiveCheck =
        AddControl(L"BUTTON", TMsg::PageActiveCheck, BS_3STATE | WS_TABSTOP, {160, 208, 201, 17}, idActiveCheck);
}

template <typename TWork>
void TVantrelFPrtXPage::Reported(TWork&& Work)
{
    try {
        Work();
    } catch (...) {
        ShowException();
        throw;
    }
}

void TVantrelFPrtXPage::PropertyPageCreate()
{
    // A failure here is shown, and the page works all the same.
    try {
        FillPorts();
    } catch (...) {
        ShowException();
    }
    try {
        ReadVersion();
    } catch (...) {
        FImagePanel->FVersion.clear();
        ShowException();
    }
}

void TVantrelFPrtXPage::FillPorts()
{
    // The ports listed before a value the list could not read are offered
    // all the same.
    TSerialPortsList Ports;
    std::exception_ptr Failure;
    try {
        KvGetSerialPortsList(Ports);
    } catch (...) {
        Failure = std::current_exception();
    }
    for (const TSerialPortItem& Port : Ports) SendMessageW(FPortCombo, CB_ADDSTRING, 0, LPARAM(Wide(Port.Name)));
    if (Failure) std::rethrow_exception(Failure);
}

void TVantrelFPrtXPage::ReadVersion()
{
    const TKvVersionInfo Info;
    const uint32_t Product = uint32_t(Info.GetProductVersion() >> 32);
    FImagePanel->FVersion =
        TText(MessageText(TMsg::PageVersion)) + IntToText(Product >> 16) + u"." + IntToText(Product & 0xFFFF);
    if (TText Copyright = Info.GetValue(Info.GetTranslates(0), u"LegalCopyright"); !Copyright.empty())
        FImagePanel->FCopyright = std::move(Copyright);
    FImagePanel->Invalidate();
}

void TVantrelFPrtXPage::SetParentWindow(HWND Parent, POINT Place)
{
    if (Parent) {
        SetWindowLongPtrW(FHandle, GWL_STYLE, LONG_PTR(WS_CHILD | WS_CLIPSIBLINGS | DS_CONTROL));
        SetWindowLongPtrW(FHandle, GWL_EXSTYLE, LONG_PTR(WS_EX_CONTROLPARENT));
        SetParent(FHandle, Parent);
        SetWindowPos(FHandle, nullptr, Place.x, Place.y, FormWidth, FormHeight,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        return;
    }
    ShowWindow(FHandle, SW_HIDE);
    SetParent(FHandle, nullptr);
    SetWindowLongPtrW(FHandle, GWL_STYLE, LONG_PTR(WS_POPUP | DS_CONTROL));
}

void TVantrelFPrtXPage::ResetState()
{
    FPortNum = -1;
    FBaudRate = -1;
    FPasswordChanged = false;
    FInternalTimeoutChanged = false;
    FExternalTimeoutChanged = false;
    FActiveChanged = false;
}

void TVantrelFPrtXPage::UpdatePropertyPage(std::span<IPageObject* const> Objects)
{
    if (Objects.empty()) return;
    FFilling = true;
    try {
        Reported([&] {
            IPageObject& First = *Objects[0];
            const int32_t Port = First.GetInteger(PortNum);
            const int32_t Rate = First.GetInteger(BaudRate);
            SelectExact(FPortCombo, u"COM" + IntToText(Port));
            SelectExact(FBaudRateCombo, IntToText(Rate));
            SetWindowTextW(FPasswordEdit, Wide(First.GetText(Password)));
            FInternalTimeoutNEdit->SetPosition(First.GetInteger(InternalTimeout));
            FExternalTimeoutNEdit->SetPosition(First.GetInteger(ExternalTimeout));
            SendMessageW(FActiveCheck, BM_SETCHECK, First.GetBoolean(Active) ? BST_CHECKED : BST_UNCHECKED, 0);
            for (IPageObject* Other : Objects.subspan(1)) {
                if (Other->GetInteger(PortNum) != Port) ClearSelection(FPortCombo);
                if (Other->GetInteger(BaudRate) != Rate) ClearSelection(FBaudRateCombo);
                if (Other->GetText(Password) != WindowText(FPasswordEdit)) SetWindowTextW(FPasswordEdit, L"");
                if (Other->GetInteger(InternalTimeout) != FInternalTimeoutNEdit->Position())
                    FInternalTimeoutNEdit->Clear();
                if (Other->GetInteger(ExternalTimeout) != FExternalTimeoutNEdit->Position())
                    FExternalTimeoutNEdit->Clear();
                if (Other->GetBoolean(Active) != Checked())
                    SendMessageW(FActiveCheck, BM_SETCHECK, BST_INDETERMINATE, 0);
            }
        });
    } catch (...) {
        // What the filling changed is no edit, even when it stopped half way.
        FFilling = false;
        ResetState();
        throw;
    }
    FFilling = false;
    ResetState();
}

void TVantrelFPrtXPage::UpdateObject(std::span<IPageObject* const> Objects)
{
    Reported([&] {
        const bool WriteLink =
            FPortNum >= 0 || FBaudRate >= 0 || FPasswordChanged || FInternalTimeoutChanged || FExternalTimeoutChanged;
        for (IPageObject* Object : Objects) {
            // An object the page cannot reach fails the apply at its turn,
            // even when nothing is to be written to it.
            Object->RequireReachable();
            bool ChangeActive = FActiveChanged;
            bool NewActive = Checked();
            if (WriteLink) {
                // The driver takes link settings only on a closed connection;
                // one that was open is opened again with them.
                if (Object->GetBoolean(Active)) {
                    if (!ChangeActive) ChangeActive = NewActive = true;
                    Object->PutBoolean(Active, false);
                }
                if (FPortNum >= 0) Object->PutInteger(PortNum, FPortNum);
                if (FBaudRate >= 0) Object->PutInteger(BaudRate, FBaudRate);
                if (FPasswordChanged) Object->PutText(Password, WindowText(FPasswordEdit));
                if (FInternalTimeoutChanged) Object->PutInteger(InternalTimeout, FInternalTimeoutNEdit->Position());
                if (FExternalTimeoutChanged) Object->PutInteger(ExternalTimeout, FExternalTimeoutNEdit->Position());
            }
            if (ChangeActive) Object->PutBoolean(Active, NewActive);
        }
    });
    ResetState();
}

void TVantrelFPrtXPage::ShowException() const
{
    HWND Owner = FHandle;
    while (Owner && (GetWindowLongPtrW(Owner, GWL_STYLE) & WS_CHILD)) Owner = GetParent(Owner);
    const TText Text = ExceptionText();
    MessageBoxW(Owner, Wide(Text), Wide(MessageText(TMsg::ErrorCaption)), MB_OK | MB_ICONERROR);
}

void TVantrelFPrtXPage::Modified()
{
    if (!FFilling && OnModified) OnModified();
}

void TVantrelFPrtXPage::PortComboChange()
{
    const std::optional<TText> Item = Selected(FPortCombo);
    FPortNum = Item ? PortNumberOfItem(*Item).value_or(-1) : -1;
    Modified();
}

void TVantrelFPrtXPage::BaudRateComboChange()
{
    const std::optional<TText> Item = Selected(FBaudRateCombo);
    FBaudRate = Item ? DecimalToInt(*Item).value_or(-1) : -1;
    Modified();
}

void TVantrelFPrtXPage::PasswordEditChange()
{
    FPasswordChanged = true;
    Modified();
}

void TVantrelFPrtXPage::InternalTimeoutEditChange()
{
    FInternalTimeoutChanged = true;
    Modified();
}

void TVantrelFPrtXPage::ExternalTimeoutEditChange()
{
    FExternalTimeoutChanged = true;
    Modified();
}

void TVantrelFPrtXPage::ActiveCheckClick()
{
    // Grayed or clear turns checked, checked turns clear.
    SendMessageW(FActiveCheck, BM_SETCHECK, Checked() ? BST_UNCHECKED : BST_CHECKED, 0);
    FActiveChanged = true;
    Modified();
}

bool TVantrelFPrtXPage::Checked() const { return SendMessageW(FActiveCheck, BM_GETCHECK, 0, 0) == BST_CHECKED; }

TText TVantrelFPrtXPage::WindowText(HWND Wnd) const
{
    const int Length = GetWindowTextLengthW(Wnd);
    std::wstring Text(size_t(Length) + 1, L'\0');
    Text.resize(size_t(GetWindowTextW(Wnd, Text.data(), Length + 1)));
    return Narrow(Text);
}

}  // namespace Vant::Ui
