#include <gtest/gtest.h>

#include <ole2.h>
#include <olectl.h>
#include <windows.h>

#include <prsht.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ComPtr.h"
#include "TestLine.h"
#include "UiHost.h"
#include "VantFPrtXPage.h"
#include "VantFPrtX_TLB.h"

// The property page through the registered library, as a container drives
// it: IPropertyPage directly (the site, the objects, Activate, the dirty
// state, Apply), with the page's error boxes closed by their caption from a
// second thread; and the system's property frame, driven from a second
// thread as a user drives it, over one object, over two and over the
// control by its Properties verb, its pictures kept: Apply turns on with a
// change and off once applied, OK writes the objects, and OK with a refused
// value keeps the frame open. The objects are automation objects and
// controls: the page reads them late-bound, as it reads any class that
// lists it. The machine's port list is written into SERIALCOMM.

namespace Vant {
namespace {

using Ui::TBoxCloser;
using Ui::TVantrelFPrtXPage;
using Ui::WindowText;

constexpr wchar_t SerialComm[] = L"HARDWARE\\DEVICEMAP\\SERIALCOMM";
constexpr wchar_t HostClass[] = L"VantPageHost";
// The simulated printer's link password, and the driver's default.
constexpr wchar_t PrinterPassword[] = L"8536";

// The site a container gives the page: it counts what the page tells it.
class TSite final : public IPropertyPageSite {
public:
    std::vector<DWORD> Status;

    STDMETHODIMP QueryInterface(REFIID Iid, void** Out) override
    {
        if (IsEqualIID(Iid, IID_IUnknown) || IsEqualIID(Iid, IID_IPropertyPageSite)) {
            *Out = static_cast<IPropertyPageSite*>(this);
            return S_OK;
        }
        *Out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP OnStatusChange(DWORD Flags) override
    {
        Status.push_back(Flags);
        return S_OK;
    }
    STDMETHODIMP GetLocaleID(LCID* Locale) override
    {
        *Locale = LOCALE_USER_DEFAULT;
        return S_OK;
    }
    STDMETHODIMP GetPageContainer(IUnknown** Out) override
    {
        *Out = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP TranslateAccelerator(MSG*) override { return S_FALSE; }
};

// Properties by name, as any late-bound client reads them.
VARIANT Get(IDispatch* Object, const wchar_t* Name)
{
    DISPID Id = 0;
    LPOLESTR Names[] = {const_cast<LPOLESTR>(Name)};
    EXPECT_EQ(Object->GetIDsOfNames(IID_NULL, Names, 1, 0, &Id), S_OK) << Name;
    VARIANT Result;
    VariantInit(&Result);
    DISPPARAMS None{};
    EXPECT_EQ(Object->Invoke(Id, IID_NULL, 0, DISPATCH_PROPERTYGET, &None, &Result, nullptr, nullptr), S_OK) << Name;
    return Result;
}

int32_t GetInt(IDispatch* Object, const wchar_t* Name) { return Get(Object, Name).lVal; }
bool GetBool(IDispatch* Object, const wchar_t* Name) { return Get(Object, Name).boolVal != VARIANT_FALSE; }
std::wstring GetText(IDispatch* Object, const wchar_t* Name)
{
    VARIANT V = Get(Object, Name);
    std::wstring Text(V.bstrVal ? V.bstrVal : L"");
    VariantClear(&V);
    return Text;
}

void Put(IDispatch* Object, const wchar_t* Name, VARIANT Value)
{
    DISPID Id = 0;
    LPOLESTR Names[] = {const_cast<LPOLESTR>(Name)};
    ASSERT_EQ(Object->GetIDsOfNames(IID_NULL, Names, 1, 0, &Id), S_OK) << Name;
    DISPID Named = DISPID_PROPERTYPUT;
    DISPPARAMS Params{&Value, &Named, 1, 1};
    ASSERT_EQ(Object->Invoke(Id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &Params, nullptr, nullptr, nullptr), S_OK) << Name;
}

void PutInt(IDispatch* Object, const wchar_t* Name, int32_t Value)
{
    VARIANT V;
    V.vt = VT_I4;
    V.lVal = Value;
    Put(Object, Name, V);
}

void PutBool(IDispatch* Object, const wchar_t* Name, bool Value)
{
    VARIANT V;
    V.vt = VT_BOOL;
    V.boolVal = Value ? VARIANT_TRUE : VARIANT_FALSE;
    Put(Object, Name, V);
}

void PutText(IDispatch* Object, const wchar_t* Name, const wchar_t* Value)
{
    VARIANT V;
    V.vt = VT_BSTR;
    V.bstrVal = SysAllocString(Value);
    Put(Object, Name, V);
    SysFreeString(V.bstrVal);
}

class PageClients : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* Own = std::getenv("VANT_OWN_PREFIX");
        if (!Own || std::string(Own) != "1") GTEST_SKIP() << "changes the registry: run through scripts/wine-pty-test";
        if (!GetEnvironmentVariableW(L"DISPLAY", nullptr, 0)) GTEST_SKIP() << "no screen";
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
        WritePorts();
        const HRESULT Made =
            CoCreateInstance(CLSID_VantrelFPrtXPage, nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage, Page.OutVoid());
        if (Made == REGDB_E_CLASSNOTREG) GTEST_SKIP() << "the library is not registered here";
        ASSERT_EQ(Made, S_OK);
        WNDCLASSEXW Class{};
        Class.cbSize = sizeof Class;
        Class.lpfnWndProc = DefWindowProcW;
        Class.hInstance = GetModuleHandleW(nullptr);
        Class.lpszClassName = HostClass;
        RegisterClassExW(&Class);
        Host = CreateWindowExW(WS_EX_CONTROLPARENT, HostClass, L"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 260, nullptr,
                               nullptr, Class.hInstance, nullptr);
        ASSERT_NE(Host, nullptr);
    }
    void TearDown() override
    {
        if (Page) {
            Page->Deactivate();
            Page->SetObjects(0, nullptr);
            Page->SetPageSite(nullptr);
        }
        Page = {};
        Objects.clear();
        if (Host) DestroyWindow(Host);
        CoUninitialize();
    }

    // COM1, COM3, CNCA0, com12, COM10, COM2 and COM25 in this order, and the
    // simulated printer's port.
    static void WritePorts()
    {
        HKEY Key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, SerialComm, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS,
                                  nullptr, &Key, nullptr),
                  ERROR_SUCCESS);
        wchar_t Name[256];
        for (DWORD Length = 256; RegEnumValueW(Key, 0, Name, &Length, nullptr, nullptr, nullptr, nullptr) == 0;
             Length = 256)
            RegDeleteValueW(Key, Name);
        std::vector<std::wstring> Ports = {L"COM1", L"COM3", L"CNCA0", L"com12", L"COM10", L"COM2", L"COM25"};
        if (const auto Line = TestPortNum()) Ports.push_back(L"COM" + std::to_wstring(*Line));
        int Index = 0;
        for (const std::wstring& Port : Ports) {
            const std::wstring Device = L"\\Device\\Serial" + std::to_wstring(Index++);
            RegSetValueExW(Key, Device.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(Port.c_str()),
                           DWORD((Port.size() + 1) * sizeof(wchar_t)));
        }
        RegCloseKey(Key);
    }

    // The automation object by default, or the control.
    IDispatch* NewObject(int32_t PortNum, int32_t BaudRate, const CLSID& Class = CLSID_VantrelFPrtCOM)
    {
        TComPtr<IDispatch> Object;
        EXPECT_EQ(CoCreateInstance(Class, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, Object.OutVoid()), S_OK);
        PutInt(Object.Get(), L"PortNum", PortNum);
        PutInt(Object.Get(), L"BaudRate", BaudRate);
        Objects.push_back(std::move(Object));
        return Objects.back().Get();
    }

    // The page in the host over Given (every object made so far by default).
    HRESULT Show(std::vector<IUnknown*> Given = {})
    {
        if (Given.empty())
            for (const auto& Object : Objects) Given.push_back(Object.Get());
        EXPECT_EQ(Page->SetPageSite(&Site), S_OK);
        const HRESULT Set = Page->SetObjects(ULONG(Given.size()), Given.data());
        const RECT Place{10, 10, 10 + TVantrelFPrtXPage::FormWidth, 10 + TVantrelFPrtXPage::FormHeight};
        EXPECT_EQ(Page->Activate(Host, &Place, FALSE), S_OK);
        EXPECT_EQ(Page->Show(SW_SHOW), S_OK);
        return Set;
    }

    HWND Form() const { return GetWindow(Host, GW_CHILD); }
    HWND Control(int Id) const { return GetDlgItem(Form(), Id); }
    // The box inside a numeric edit.
    HWND NumberBox(int Id) const { return FindWindowExW(Control(Id), nullptr, L"Edit", nullptr); }
    std::wstring ComboText(int Id) const
    {
        const HWND Combo = Control(Id);
        const LRESULT Index = SendMessageW(Combo, CB_GETCURSEL, 0, 0);
        if (Index == CB_ERR) return L"(none)";
        wchar_t Text[64] = {};
        SendMessageW(Combo, CB_GETLBTEXT, WPARAM(Index), LPARAM(Text));
        return Text;
    }
    // A choice as the user makes it: the selection, and the notification.
    void Choose(int Id, const wchar_t* Item)
    {
        const HWND Combo = Control(Id);
        ASSERT_NE(SendMessageW(Combo, CB_SELECTSTRING, WPARAM(-1), LPARAM(Item)), CB_ERR) << Item;
        SendMessageW(Form(), WM_COMMAND, MAKEWPARAM(Id, CBN_SELCHANGE), LPARAM(Combo));
    }
    // Characters as the keyboard types them over the whole text.
    void Type(HWND Box, const wchar_t* Text)
    {
        SendMessageW(Box, EM_SETSEL, 0, -1);
        for (const wchar_t* C = Text; *C; ++C) SendMessageW(Box, WM_CHAR, *C, 1);
    }
    LRESULT CheckState() const { return SendMessageW(Control(TVantrelFPrtXPage::idActiveCheck), BM_GETCHECK, 0, 0); }

    TComPtr<IPropertyPage> Page;
    std::vector<TComPtr<IDispatch>> Objects;
    TSite Site;
    HWND Host = nullptr;
};

TEST_F(PageClients, ShowsOneObjectAndAppliesAnEditedTimeout)
{
    IDispatch* Object = NewObject(3, 19200);
    PutText(Object, L"Password", L"1234");
    PutInt(Object, L"InternalTimeout", 1500);
    PutInt(Object, L"ExternalTimeout", 40000);
    ASSERT_EQ(Show(), S_OK);

    EXPECT_EQ(ComboText(TVantrelFPrtXPage::idPortCombo), L"COM3");
    EXPECT_EQ(ComboText(TVantrelFPrtXPage::idBaudRateCombo), L"19200");
    EXPECT_EQ(WindowText(Control(TVantrelFPrtXPage::idPasswordEdit)), L"1234");
    EXPECT_EQ(WindowText(NumberBox(TVantrelFPrtXPage::idInternalTimeoutNEdit)), L"1500");
    EXPECT_EQ(WindowText(NumberBox(TVantrelFPrtXPage::idExternalTimeoutNEdit)), L"40000");
    EXPECT_EQ(CheckState(), BST_UNCHECKED);
    EXPECT_EQ(Page->IsPageDirty(), S_FALSE) << "filling the controls is no edit";
    EXPECT_TRUE(Site.Status.empty());

    Type(NumberBox(TVantrelFPrtXPage::idInternalTimeoutNEdit), L"2000");
    EXPECT_EQ(Page->IsPageDirty(), S_OK);
    ASSERT_FALSE(Site.Status.empty());
    EXPECT_EQ(Site.Status.back(), DWORD(PROPPAGESTATUS_DIRTY | PROPPAGESTATUS_VALIDATE));
    EXPECT_EQ(Page->Apply(), S_OK);
    EXPECT_EQ(GetInt(Object, L"InternalTimeout"), 2000);
    EXPECT_EQ(GetInt(Object, L"ExternalTimeout"), 40000);
    EXPECT_EQ(GetInt(Object, L"PortNum"), 3);
    EXPECT_EQ(GetText(Object, L"Password"), L"1234");
    EXPECT_EQ(Page->IsPageDirty(), S_FALSE);
}

TEST_F(PageClients, ValuesTheObjectsDoNotShareShowEmptyAndStayTheirsWhenUntouched)
{
    IDispatch* First = NewObject(3, 9600);
    IDispatch* Second = NewObject(3, 9600);
    PutText(First, L"Password", L"1234");
    PutText(Second, L"Password", L"5678");
    PutInt(First, L"ExternalTimeout", 30000);
    PutInt(Second, L"ExternalTimeout", 40000);
    ASSERT_EQ(Show(), S_OK);
    EXPECT_EQ(WindowText(Control(TVantrelFPrtXPage::idPasswordEdit)), L"");
    EXPECT_EQ(WindowText(NumberBox(TVantrelFPrtXPage::idExternalTimeoutNEdit)), L"");
    EXPECT_EQ(WindowText(NumberBox(TVantrelFPrtXPage::idInternalTimeoutNEdit)), L"1000") << "the one they share";
    EXPECT_EQ(Page->IsPageDirty(), S_FALSE);

    // Only the internal timeout is edited: the rest each keeps its own.
    Type(NumberBox(TVantrelFPrtXPage::idInternalTimeoutNEdit), L"2000");
    EXPECT_EQ(Page->Apply(), S_OK);
    EXPECT_EQ(GetInt(First, L"InternalTimeout"), 2000);
    EXPECT_EQ(GetInt(Second, L"InternalTimeout"), 2000);
    EXPECT_EQ(GetInt(First, L"ExternalTimeout"), 30000);
    EXPECT_EQ(GetInt(Second, L"ExternalTimeout"), 40000);
    EXPECT_EQ(GetText(First, L"Password"), L"1234");
    EXPECT_EQ(GetText(Second, L"Password"), L"5678");
}

TEST_F(PageClients, ListsThePortsSortedAndLeavesAnUnlistedPortAlone)
{
    IDispatch* Object = NewObject(7, 9600);  // COM7 is not listed
    ASSERT_EQ(Show(), S_OK);
    EXPECT_EQ(ComboText(TVantrelFPrtXPage::idPortCombo), L"(none)");
    const HWND Combo = Control(TVantrelFPrtXPage::idPortCombo);
    std::vector<std::wstring> Items;
    for (LRESULT I = 0; I < SendMessageW(Combo, CB_GETCOUNT, 0, 0); ++I) {
        wchar_t Text[64] = {};
        SendMessageW(Combo, CB_GETLBTEXT, WPARAM(I), LPARAM(Text));
        if (!TestPortNum() || Text != L"COM" + std::to_wstring(*TestPortNum())) Items.push_back(Text);
    }
    const std::vector<std::wstring> Sorted = {L"CNCA0", L"COM1", L"COM10", L"com12", L"COM2", L"COM25", L"COM3"};
    EXPECT_EQ(Items, Sorted);

    // Tab, as the container hands its keys to the page, moves to the next control.
    SetFocus(Combo);
    MSG Tab{Combo, WM_KEYDOWN, VK_TAB, 1, 0, {}};
    EXPECT_EQ(Page->TranslateAccelerator(&Tab), S_OK);
    EXPECT_EQ(GetFocus(), Control(TVantrelFPrtXPage::idBaudRateCombo));

    Choose(TVantrelFPrtXPage::idBaudRateCombo, L"57600");
    EXPECT_EQ(Page->Apply(), S_OK);
    EXPECT_EQ(GetInt(Object, L"PortNum"), 7);
    EXPECT_EQ(GetInt(Object, L"BaudRate"), 57600);
}

TEST_F(PageClients, AValueThatIsNoTextIsShownAndThePortsBeforeItStay)
{
    // After the ports, a value the list cannot read: the page made now
    // shows the error, and offers every port listed before it.
    HKEY Key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, SerialComm, 0, KEY_SET_VALUE, &Key), ERROR_SUCCESS);
    const DWORD Number = 5;
    RegSetValueExW(Key, L"\\Device\\Serial99", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&Number), sizeof Number);
    RegCloseKey(Key);
    TComPtr<IPropertyPage> Made;
    std::wstring Shown;
    {
        TBoxCloser Closer(L"Ошибка");
        ASSERT_EQ(
            CoCreateInstance(CLSID_VantrelFPrtXPage, nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage, Made.OutVoid()),
            S_OK);
        Shown = Closer.Text();
    }
    EXPECT_NE(Shown.find(L"Invalid data type for '\\Device\\Serial99'"), std::wstring::npos) << Shown;
    Page = std::move(Made);
    NewObject(3, 9600);
    ASSERT_EQ(Show(), S_OK);
    EXPECT_EQ(SendMessageW(Control(TVantrelFPrtXPage::idPortCombo), CB_GETCOUNT, 0, 0), TestPortNum() ? 8 : 7);
    EXPECT_EQ(ComboText(TVantrelFPrtXPage::idPortCombo), L"COM3");
}

// The numeric edit's box wants Tab itself, and moves on as the dialog would:
// Tab to the next control's box, Shift+Tab back past its own control.
TEST_F(PageClients, TabMovesOutOfANumericEdit)
{
    NewObject(3, 9600);
    ASSERT_EQ(Show(), S_OK);
    const HWND Internal = NumberBox(TVantrelFPrtXPage::idInternalTimeoutNEdit);
    const HWND External = NumberBox(TVantrelFPrtXPage::idExternalTimeoutNEdit);
    SetFocus(Internal);
    ASSERT_EQ(GetFocus(), Internal);
    MSG Tab{Internal, WM_KEYDOWN, VK_TAB, 1, 0, {}};
    EXPECT_EQ(Page->TranslateAccelerator(&Tab), S_OK);
    EXPECT_EQ(GetFocus(), External);

    BYTE State[256];
    GetKeyboardState(State);
    State[VK_SHIFT] = 0x80;
    SetKeyboardState(State);
    SendMessageW(External, WM_KEYDOWN, VK_TAB, 1);
    State[VK_SHIFT] = 0;
    SetKeyboardState(State);
    EXPECT_EQ(GetFocus(), Internal);
}

TEST_F(PageClients, TwoSpeedsShowNoneAndAChosenSpeedReachesBoth)
{
    IDispatch* First = NewObject(3, 9600);
    IDispatch* Second = NewObject(3, 19200);
    ASSERT_EQ(Show(), S_OK);
    EXPECT_EQ(ComboText(TVantrelFPrtXPage::idBaudRateCombo), L"(none)");
    EXPECT_EQ(ComboText(TVantrelFPrtXPage::idPortCombo), L"COM3");
    Choose(TVantrelFPrtXPage::idBaudRateCombo, L"57600");
    EXPECT_EQ(Page->Apply(), S_OK);
    EXPECT_EQ(GetInt(First, L"BaudRate"), 57600);
    EXPECT_EQ(GetInt(Second, L"BaudRate"), 57600);
}

TEST_F(PageClients, ANewPasswordReopensOnlyTheConnectedObject)
{
    const auto Line = TestPortNum();
    if (!Line) GTEST_SKIP() << NoTestLine;
    IDispatch* Connected = NewObject(*Line, 9600);
    IDispatch* Closed = NewObject(3, 9600);
    PutBool(Connected, L"Active", true);
    ASSERT_TRUE(GetBool(Connected, L"Active"));
    ASSERT_EQ(Show(), S_OK);
    EXPECT_EQ(CheckState(), BST_INDETERMINATE);

    SetWindowTextW(Control(TVantrelFPrtXPage::idPasswordEdit), PrinterPassword);
    EXPECT_EQ(Page->IsPageDirty(), S_OK);
    EXPECT_EQ(Page->Apply(), S_OK);
    EXPECT_TRUE(GetBool(Connected, L"Active"));
    EXPECT_FALSE(GetBool(Closed, L"Active"));
    EXPECT_EQ(GetText(Connected, L"Password"), PrinterPassword);
    EXPECT_EQ(GetText(Closed, L"Password"), PrinterPassword);
    PutBool(Connected, L"Active", false);
}

TEST_F(PageClients, ACheckClickAloneWritesOnlyActive)
{
    IDispatch* First = NewObject(3, 9600);
    IDispatch* Second = NewObject(3, 9600);
    PutBool(Second, L"Active", false);
    ASSERT_EQ(Show(), S_OK);
    // A click that turns it checked; COM3 has no printer, so the open fails
    // and is shown: the page stays dirty.
    TBoxCloser Closer(L"Ошибка");
    SendMessageW(Control(TVantrelFPrtXPage::idActiveCheck), BM_CLICK, 0, 0);
    EXPECT_EQ(CheckState(), BST_CHECKED);
    EXPECT_TRUE(FAILED(Page->Apply()));
    EXPECT_TRUE(Closer.Seen());
    EXPECT_EQ(Page->IsPageDirty(), S_OK);
    EXPECT_EQ(GetInt(First, L"BaudRate"), 9600);
}

TEST_F(PageClients, ARefusedPortIsShownAndTheApplyFails)
{
    IDispatch* Object = NewObject(3, 9600);
    ASSERT_EQ(Show(), S_OK);
    Choose(TVantrelFPrtXPage::idPortCombo, L"COM25");
    TBoxCloser Closer(L"Ошибка");
    const HRESULT Applied = Page->Apply();
    EXPECT_TRUE(FAILED(Applied));
    EXPECT_EQ(Closer.Text(), L"Неверное значение аргумента:\r\nневерный номер порта.");
    EXPECT_EQ(Page->IsPageDirty(), S_OK);
    EXPECT_EQ(GetInt(Object, L"PortNum"), 3);
}

TEST_F(PageClients, ObjectsThatAreNotThereAreShownNotReached)
{
    IDispatch* Object = NewObject(3, 9600);
    {
        // A Null first object: nothing to show, nothing shown.
        TBoxCloser Closer(L"Ошибка");
        EXPECT_EQ(Show({nullptr}), S_OK);
        EXPECT_FALSE(Closer.Seen());
        Page->Deactivate();
    }
    TComPtr<IStream> Foreign;  // answers no IDispatch
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, Foreign.Out()), S_OK);
    for (IUnknown* Further : {static_cast<IUnknown*>(nullptr), static_cast<IUnknown*>(Foreign.Get())}) {
        {
            TBoxCloser Closer(L"Ошибка");
            EXPECT_TRUE(FAILED(Show({Object, Further})));
            EXPECT_TRUE(Closer.Seen());
        }
        // With nothing to write (a port the page cannot name), it fails all the same.
        Choose(TVantrelFPrtXPage::idPortCombo, L"CNCA0");
        {
            TBoxCloser Closer(L"Ошибка");
            EXPECT_TRUE(FAILED(Page->Apply()));
            EXPECT_TRUE(Closer.Seen());
        }
        // An apply writes the first object and fails at the other, shown.
        Choose(TVantrelFPrtXPage::idBaudRateCombo, Further ? L"57600" : L"19200");
        {
            TBoxCloser Closer(L"Ошибка");
            EXPECT_TRUE(FAILED(Page->Apply()));
            EXPECT_TRUE(Closer.Seen());
        }
        EXPECT_EQ(GetInt(Object, L"BaudRate"), Further ? 57600 : 19200);
        EXPECT_EQ(Page->IsPageDirty(), S_OK);
        Page->Deactivate();
    }
}

// An object that a container watches: it answers IDispatch through an
// automation object, and lets property-change sinks connect to it.
class TWatchedObject final : public IDispatch,
                             public IConnectionPointContainer,
                             public IConnectionPoint,
                             public IEnumConnections {
public:
    explicit TWatchedObject(IDispatch* AInner) : FInner(AInner) {}

    STDMETHODIMP QueryInterface(REFIID Iid, void** Out) override
    {
        if (IsEqualIID(Iid, IID_IUnknown) || IsEqualIID(Iid, IID_IDispatch))
            *Out = static_cast<IDispatch*>(this);
        else if (IsEqualIID(Iid, IID_IConnectionPointContainer))
            *Out = static_cast<IConnectionPointContainer*>(this);
        else {
            *Out = nullptr;
            return E_NOINTERFACE;
        }
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    STDMETHODIMP GetTypeInfoCount(UINT* Count) override { return FInner->GetTypeInfoCount(Count); }
    STDMETHODIMP GetTypeInfo(UINT Index, LCID Locale, ITypeInfo** Info) override
    {
        return FInner->GetTypeInfo(Index, Locale, Info);
    }
    STDMETHODIMP GetIDsOfNames(REFIID Iid, LPOLESTR* Names, UINT Count, LCID Locale, DISPID* Ids) override
    {
        return FInner->GetIDsOfNames(Iid, Names, Count, Locale, Ids);
    }
    STDMETHODIMP Invoke(DISPID Id, REFIID Iid, LCID Locale, WORD Flags, DISPPARAMS* Params, VARIANT* Result,
                        EXCEPINFO* Exception, UINT* ArgError) override
    {
        return FInner->Invoke(Id, Iid, Locale, Flags, Params, Result, Exception, ArgError);
    }

    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    STDMETHODIMP FindConnectionPoint(REFIID Iid, IConnectionPoint** Point) override
    {
        *Point = IsEqualIID(Iid, IID_IPropertyNotifySink) ? static_cast<IConnectionPoint*>(this) : nullptr;
        return *Point ? S_OK : CONNECT_E_NOCONNECTION;
    }

    STDMETHODIMP GetConnectionInterface(IID* Iid) override
    {
        *Iid = IID_IPropertyNotifySink;
        return S_OK;
    }
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** Container) override
    {
        *Container = this;
        return S_OK;
    }
    STDMETHODIMP Advise(IUnknown* Sink, DWORD* Cookie) override
    {
        FSink = Sink;
        *Cookie = 1;
        return S_OK;
    }
    STDMETHODIMP Unadvise(DWORD) override
    {
        FSink = nullptr;
        return S_OK;
    }
    STDMETHODIMP EnumConnections(IEnumConnections** Connections) override
    {
        FNext = 0;
        *Connections = this;
        return S_OK;
    }

    STDMETHODIMP Next(ULONG Count, CONNECTDATA* Data, ULONG* Fetched) override
    {
        ULONG Given = 0;
        if (Count > 0 && FSink && FNext == 0) {
            FSink->AddRef();
            Data[0] = {FSink, 1};
            Given = 1;
            ++FNext;
        }
        if (Fetched) *Fetched = Given;
        return Given == Count ? S_OK : S_FALSE;
    }
    STDMETHODIMP Skip(ULONG) override { return E_NOTIMPL; }
    STDMETHODIMP Reset() override
    {
        FNext = 0;
        return S_OK;
    }
    STDMETHODIMP Clone(IEnumConnections**) override { return E_NOTIMPL; }

private:
    IDispatch* FInner;
    IUnknown* FSink = nullptr;
    ULONG FNext = 0;
};

class TChangeSink final : public IPropertyNotifySink {
public:
    std::vector<DISPID> Changed;

    STDMETHODIMP QueryInterface(REFIID Iid, void** Out) override
    {
        if (IsEqualIID(Iid, IID_IUnknown) || IsEqualIID(Iid, IID_IPropertyNotifySink)) {
            *Out = static_cast<IPropertyNotifySink*>(this);
            return S_OK;
        }
        *Out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP OnChanged(DISPID Id) override
    {
        Changed.push_back(Id);
        return S_OK;
    }
    STDMETHODIMP OnRequestEdit(DISPID) override { return S_OK; }
};

TEST_F(PageClients, ASuccessfulApplyTellsTheFirstObjectsSinks)
{
    TWatchedObject First(NewObject(3, 9600)), Second(NewObject(3, 9600));
    TChangeSink FirstSink, SecondSink;
    DWORD Cookie = 0;
    First.Advise(&FirstSink, &Cookie);
    Second.Advise(&SecondSink, &Cookie);
    ASSERT_EQ(Show({static_cast<IDispatch*>(&First), static_cast<IDispatch*>(&Second)}), S_OK);

    Choose(TVantrelFPrtXPage::idPortCombo, L"COM25");
    {
        TBoxCloser Closer(L"Ошибка");
        EXPECT_TRUE(FAILED(Page->Apply()));
        EXPECT_TRUE(Closer.Seen());
    }
    EXPECT_TRUE(FirstSink.Changed.empty()) << "a failed apply changed nothing to tell";

    Choose(TVantrelFPrtXPage::idPortCombo, L"COM2");
    EXPECT_EQ(Page->Apply(), S_OK);
    EXPECT_EQ(FirstSink.Changed, std::vector<DISPID>{DISPID_UNKNOWN});
    EXPECT_TRUE(SecondSink.Changed.empty());
    EXPECT_EQ(GetInt(Objects[1].Get(), L"PortNum"), 2);
    Page->Deactivate();
    EXPECT_EQ(Page->SetObjects(0, nullptr), S_OK);  // before the watched objects go
}

TEST_F(PageClients, OverTheControlApplyTellsEachOfItsChangeSinks)
{
    // The control's own point, which holds many sinks: the first of three
    // leaves, and the other two hear the apply.
    TComPtr<IConnectionPointContainer> Container;
    ASSERT_EQ(
        NewObject(3, 9600, CLSID_VantrelFPrtX)->QueryInterface(IID_IConnectionPointContainer, Container.OutVoid()),
        S_OK);
    TComPtr<IConnectionPoint> Point;
    ASSERT_EQ(Container->FindConnectionPoint(IID_IPropertyNotifySink, Point.Out()), S_OK);
    TChangeSink Sinks[3];
    DWORD Cookies[3] = {};
    for (int I = 0; I < 3; ++I) ASSERT_EQ(Point->Advise(&Sinks[I], &Cookies[I]), S_OK);
    ASSERT_EQ(Point->Unadvise(Cookies[0]), S_OK);
    ASSERT_EQ(Show(), S_OK);

    Choose(TVantrelFPrtXPage::idBaudRateCombo, L"57600");
    EXPECT_EQ(Page->Apply(), S_OK);
    EXPECT_EQ(GetInt(Objects[0].Get(), L"BaudRate"), 57600);
    EXPECT_TRUE(Sinks[0].Changed.empty()) << "a sink that left hears nothing";
    EXPECT_EQ(Sinks[1].Changed, std::vector<DISPID>{DISPID_UNKNOWN});
    EXPECT_EQ(Sinks[2].Changed, std::vector<DISPID>{DISPID_UNKNOWN});
    for (int I = 1; I < 3; ++I) EXPECT_EQ(Point->Unadvise(Cookies[I]), S_OK);
}

// A property sheet as a frame sees it that leaves the dirty state and Apply
// to the sheet's own messages: a window that keeps the pages each
// PSM_CHANGED names, with the host as its page's dialog inside it.
class TSheet {
public:
    explicit TSheet(HWND APageDialog) : FPageDialog(APageDialog)
    {
        WNDCLASSEXW Class{};
        Class.cbSize = sizeof Class;
        Class.lpfnWndProc = &Proc;
        Class.hInstance = GetModuleHandleW(nullptr);
        Class.lpszClassName = L"VantPageSheet";
        RegisterClassExW(&Class);
        FWindow = CreateWindowExW(0, Class.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 260, nullptr, nullptr,
                                  Class.hInstance, nullptr);
        SetWindowLongPtrW(FWindow, GWLP_USERDATA, LONG_PTR(this));
        SetWindowLongPtrW(FPageDialog, GWL_STYLE, WS_CHILD | WS_VISIBLE);
        SetParent(FPageDialog, FWindow);
    }
    ~TSheet()
    {
        SetParent(FPageDialog, nullptr);
        SetWindowLongPtrW(FPageDialog, GWL_STYLE, WS_POPUP | WS_VISIBLE);
        DestroyWindow(FWindow);
    }
    // A notification to the page, as the sheet sends it; the page's answer.
    LRESULT Notify(UINT Code) const
    {
        PSHNOTIFY Notice{};
        Notice.hdr.hwndFrom = FWindow;
        Notice.hdr.code = Code;
        return SendMessageW(FPageDialog, WM_NOTIFY, 0, LPARAM(&Notice));
    }
    std::vector<HWND> Changed;

private:
    static LRESULT CALLBACK Proc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
    {
        auto* Sheet = reinterpret_cast<TSheet*>(GetWindowLongPtrW(Wnd, GWLP_USERDATA));
        if (Msg == PSM_CHANGED && Sheet) Sheet->Changed.push_back(HWND(WParam));
        return DefWindowProcW(Wnd, Msg, WParam, LParam);
    }
    HWND FPageDialog, FWindow = nullptr;
};

TEST_F(PageClients, InAPropertySheetTheSheetsApplyRunsThePagesOwnAndOnlyOnce)
{
    TWatchedObject Object(NewObject(3, 9600));
    TChangeSink Sink;
    DWORD Cookie = 0;
    Object.Advise(&Sink, &Cookie);
    TSheet Sheet(Host);
    ASSERT_EQ(Show({static_cast<IDispatch*>(&Object)}), S_OK);

    // A parent that has not shown itself a sheet hears nothing of an edit.
    Choose(TVantrelFPrtXPage::idBaudRateCombo, L"19200");
    EXPECT_TRUE(Sheet.Changed.empty());
    // Once it has, the page tells it of that edit, and of each after.
    EXPECT_EQ(Sheet.Notify(PSN_SETACTIVE), 0);
    EXPECT_EQ(Sheet.Changed, std::vector<HWND>{Host});

    EXPECT_EQ(Sheet.Notify(PSN_APPLY), PSNRET_NOERROR);
    EXPECT_EQ(GetInt(Objects[0].Get(), L"BaudRate"), 19200);
    EXPECT_EQ(Page->IsPageDirty(), S_FALSE);
    // A frame that applies the page itself after the sheet: nothing is written twice.
    EXPECT_EQ(Page->Apply(), S_OK);
    EXPECT_EQ(Sink.Changed.size(), 1u);

    Choose(TVantrelFPrtXPage::idPortCombo, L"COM25");
    EXPECT_EQ(Sheet.Changed.size(), 2u);
    {
        TBoxCloser Closer(L"Ошибка");
        EXPECT_EQ(Sheet.Notify(PSN_APPLY), PSNRET_INVALID_NOCHANGEPAGE) << "the sheet stays, on the page";
        EXPECT_TRUE(Closer.Seen());
    }
    EXPECT_EQ(Page->IsPageDirty(), S_OK);
    EXPECT_EQ(GetInt(Objects[0].Get(), L"PortNum"), 3);
    Page->Deactivate();
    EXPECT_EQ(Page->SetObjects(0, nullptr), S_OK);  // before the watched object goes
}

// ---- the system's property frame

// The sheet's Apply button, beside OK and Cancel.
constexpr int ApplyButton = 0x3021;

// Pixels of the logo's blue (its register and the family's name) in a shot.
int32_t LogoPixels(const Ui::TShot& Shot)
{
    int32_t Count = 0;
    for (const uint32_t P : Shot.Pixels) Count += Ui::Near(P, 0x2D5FA8, 29);
    return Count;
}

// A user in the system's property frame, from a second thread while the
// test's thread waits in the call that shows it: the frame is found by its
// title ("Properties for Vantrel" under Wine) and the page in it, then the
// steps run; a frame they leave open is cancelled.
class TFrameUser {
public:
    explicit TFrameUser(std::function<void(TFrameUser&)> ASteps) : FSteps(std::move(ASteps)), FThread([this] { Run(); })
    {
    }
    ~TFrameUser() { Join(); }
    bool ShowedThePage()
    {
        Join();
        return FForm != nullptr;
    }

    HWND Frame() const { return FFrame; }
    bool ApplyEnabled() const { return IsWindowEnabled(GetDlgItem(FFrame, ApplyButton)); }
    // A choice as the user makes it: the selection, and the notification.
    void Choose(int Id, const wchar_t* Item) const
    {
        const HWND Combo = GetDlgItem(FForm, Id);
        SendMessageW(Combo, CB_SELECTSTRING, WPARAM(-1), LPARAM(Item));
        SendMessageW(FForm, WM_COMMAND, MAKEWPARAM(Id, CBN_SELCHANGE), LPARAM(Combo));
    }
    // A click on a button of the frame; back once the frame has handled it,
    // with whatever it showed on the way. The frame's modal loop looks at
    // its end only between posted messages, as a real click is one: a
    // posted message after the sent one lets it see an OK.
    void Press(int Button) const
    {
        SendMessageW(FFrame, WM_COMMAND, MAKEWPARAM(Button, BN_CLICKED), LPARAM(GetDlgItem(FFrame, Button)));
        PostMessageW(FFrame, WM_NULL, 0, 0);
    }
    bool Closed() const
    {
        return Ui::WaitUntil([&] { return !IsWindow(FFrame) || !IsWindowVisible(FFrame); });
    }
    Ui::TShot Shoot(const std::string& Name) const
    {
        RedrawWindow(FFrame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        Sleep(300);  // the painted surface reaches the screen
        // The client area: the same whether Wine draws a title bar or not.
        RECT R;
        GetClientRect(FFrame, &R);
        return Ui::ShootWindow(FFrame, R.right, R.bottom, Name);
    }

private:
    void Join()
    {
        if (FThread.joinable()) FThread.join();
    }
    void Run()
    {
        // The page's own form has the name in its caption too and is a window
        // of its own until the frame takes it in: the frame is the one with the tabs.
        FFrame = Ui::WaitForWindow([](HWND W) {
            return Ui::ClassName(W) == L"#32770" && Ui::WindowText(W).find(L"Vantrel") != std::wstring::npos &&
                   FindWindowExW(W, nullptr, L"SysTabControl32", nullptr);
        });
        if (!FFrame) return;
        // The page's form: the parent of its port box.
        EnumChildWindows(
            FFrame,
            [](HWND Child, LPARAM Param) CALLBACK -> BOOL {
                if (GetDlgCtrlID(Child) == TVantrelFPrtXPage::idPortCombo) *reinterpret_cast<HWND*>(Param) = Child;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&FForm));
        if (FForm) FForm = GetParent(FForm);
        if (FForm) FSteps(*this);
        if (IsWindow(FFrame) && IsWindowVisible(FFrame)) PostMessageW(FFrame, WM_COMMAND, IDCANCEL, 0);
    }

    std::function<void(TFrameUser&)> FSteps;
    HWND FFrame = nullptr, FForm = nullptr;
    std::thread FThread;
};

class PageInTheSystemFrame : public PageClients {
protected:
    // The frame over every object made so far, until the user closes it.
    HRESULT ShowFrame(CLSID PageClass = CLSID_VantrelFPrtXPage)
    {
        std::vector<IUnknown*> Given;
        for (const auto& Object : Objects) Given.push_back(Object.Get());
        return OleCreatePropertyFrame(Host, 0, 0, L"Vantrel", ULONG(Given.size()), Given.data(), 1, &PageClass,
                                      LOCALE_USER_DEFAULT, 0, nullptr);
    }
};

TEST_F(PageInTheSystemFrame, ApplyTurnsOnWithAChangeAndWritesTheObject)
{
    // The page a container finds by asking the object for its pages.
    TWatchedObject Object(NewObject(3, 9600));
    TComPtr<ISpecifyPropertyPages> Specify;
    ASSERT_EQ(Objects[0]->QueryInterface(IID_ISpecifyPropertyPages, Specify.OutVoid()), S_OK);
    CAUUID Pages{};
    ASSERT_EQ(Specify->GetPages(&Pages), S_OK);
    ASSERT_EQ(Pages.cElems, 1u);
    const CLSID PageClass = Pages.pElems[0];
    CoTaskMemFree(Pages.pElems);
    EXPECT_TRUE(IsEqualCLSID(PageClass, CLSID_VantrelFPrtXPage));
    TChangeSink Sink;
    DWORD Cookie = 0;
    Object.Advise(&Sink, &Cookie);

    struct {
        bool AtFirst = true, Changed = false, AfterApply = true, Closed = false;
        int32_t Logo = 0;
        size_t Notices = 0;
    } Seen;
    TFrameUser User([&](TFrameUser& U) {
        Seen.AtFirst = U.ApplyEnabled();
        Seen.Logo = LogoPixels(U.Shoot("frame-one-object"));
        U.Choose(TVantrelFPrtXPage::idBaudRateCombo, L"57600");
        Seen.Changed = U.ApplyEnabled();
        U.Shoot("frame-one-object-changed");
        U.Press(ApplyButton);
        Seen.AfterApply = U.ApplyEnabled();
        Seen.Notices = Sink.Changed.size();
        U.Shoot("frame-one-object-applied");
        U.Choose(TVantrelFPrtXPage::idPortCombo, L"COM2");
        U.Press(IDOK);
        Seen.Closed = U.Closed();
    });
    std::vector<IUnknown*> Given = {static_cast<IDispatch*>(&Object)};
    EXPECT_EQ(OleCreatePropertyFrame(Host, 0, 0, L"Vantrel", 1, Given.data(), 1, const_cast<CLSID*>(&PageClass),
                                     LOCALE_USER_DEFAULT, 0, nullptr),
              S_OK);
    ASSERT_TRUE(User.ShowedThePage());
    EXPECT_GT(Seen.Logo, 1000);
    EXPECT_FALSE(Seen.AtFirst) << "nothing changed yet";
    EXPECT_TRUE(Seen.Changed) << "a change turns Apply on";
    EXPECT_FALSE(Seen.AfterApply) << "and Apply turns itself off";
    EXPECT_EQ(Seen.Notices, 1u) << "Apply wrote the object";
    EXPECT_TRUE(Seen.Closed);
    EXPECT_EQ(Sink.Changed.size(), 2u) << "OK wrote it once more, and nothing twice";
    EXPECT_EQ(GetInt(Objects[0].Get(), L"BaudRate"), 57600);
    EXPECT_EQ(GetInt(Objects[0].Get(), L"PortNum"), 2);
}

TEST_F(PageInTheSystemFrame, OKOverTwoObjectsWritesTheChosenSpeedToBoth)
{
    IDispatch* Automation = NewObject(3, 9600);
    IDispatch* Control = NewObject(3, 19200, CLSID_VantrelFPrtX);
    bool Changed = false, Closed = false;
    int32_t Logo = 0;
    TFrameUser User([&](TFrameUser& U) {
        Logo = LogoPixels(U.Shoot("frame-two-objects"));
        U.Choose(TVantrelFPrtXPage::idBaudRateCombo, L"57600");
        Changed = U.ApplyEnabled();
        U.Shoot("frame-two-objects-changed");
        U.Press(IDOK);
        Closed = U.Closed();
    });
    EXPECT_EQ(ShowFrame(), S_OK);
    ASSERT_TRUE(User.ShowedThePage());
    EXPECT_GT(Logo, 1000);
    EXPECT_TRUE(Changed);
    EXPECT_TRUE(Closed);
    EXPECT_EQ(GetInt(Automation, L"BaudRate"), 57600);
    EXPECT_EQ(GetInt(Control, L"BaudRate"), 57600);
}

TEST_F(PageInTheSystemFrame, ARefusedValueIsShownAndOKKeepsTheFrameOpen)
{
    IDispatch* Object = NewObject(3, 9600);
    struct {
        std::wstring Shown;
        bool Open = false, Dirty = false, Closed = false;
    } Seen;
    TFrameUser User([&](TFrameUser& U) {
        U.Choose(TVantrelFPrtXPage::idPortCombo, L"COM25");
        {
            TBoxCloser Closer(L"Ошибка");
            U.Press(IDOK);
            Seen.Shown = Closer.Text();
        }
        Seen.Open = IsWindowVisible(U.Frame());
        Seen.Dirty = U.ApplyEnabled();
        U.Shoot("frame-refused");
        // Corrected, it applies.
        U.Choose(TVantrelFPrtXPage::idPortCombo, L"COM2");
        U.Press(IDOK);
        Seen.Closed = U.Closed();
    });
    EXPECT_EQ(ShowFrame(), S_OK);
    ASSERT_TRUE(User.ShowedThePage());
    EXPECT_EQ(Seen.Shown, L"Неверное значение аргумента:\r\nневерный номер порта.");
    EXPECT_TRUE(Seen.Open) << "OK with a refused value keeps the frame";
    EXPECT_TRUE(Seen.Dirty) << "and the page to apply again";
    EXPECT_TRUE(Seen.Closed);
    EXPECT_EQ(GetInt(Object, L"PortNum"), 2);
}

TEST_F(PageInTheSystemFrame, ThePropertiesVerbOfTheControlShowsThePageThatApplies)
{
    IDispatch* Control = NewObject(3, 9600, CLSID_VantrelFPrtX);
    TComPtr<IOleObject> Ole;
    ASSERT_EQ(Control->QueryInterface(IID_IOleObject, Ole.OutVoid()), S_OK);
    bool Closed = false;
    int32_t Logo = 0;
    TFrameUser User([&](TFrameUser& U) {
        Logo = LogoPixels(U.Shoot("frame-control-verb"));
        U.Choose(TVantrelFPrtXPage::idBaudRateCombo, L"115200");
        U.Press(IDOK);
        Closed = U.Closed();
    });
    EXPECT_EQ(Ole->DoVerb(OLEIVERB_PROPERTIES, nullptr, nullptr, 0, Host, nullptr), S_OK);
    ASSERT_TRUE(User.ShowedThePage());
    EXPECT_GT(Logo, 1000);
    EXPECT_TRUE(Closed);
    EXPECT_EQ(GetInt(Control, L"BaudRate"), 115200);
}

}  // namespace
}  // namespace Vant
