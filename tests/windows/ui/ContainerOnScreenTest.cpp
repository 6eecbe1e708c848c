// The control VantrelFPrtX in a container of our own on a screen, through
// the built library: activated in place in the container's window, where it
// draws as the window control does; its settings saved to a stream and to a
// property bag and read into a new control; a stream whose password was
// protected on another machine; and a designer's UserMode that opens no port.

#include <gtest/gtest.h>

#include <ole2.h>
#include <olectl.h>
#include <windows.h>

#include <string>

#include "ComPtr.h"
#include "SavedSettings.h"
#include "TestLine.h"
#include "UiHost.h"
#include "VantFPrtX_TLB.h"

namespace Vant::Ui {
namespace {

// Colours as 0xRRGGBB, the order in which the shots are compared. A COLORREF from GDI has red in
// the low byte and must be turned round first.
constexpr uint32_t Black = 0x000000, White = 0xFFFFFF, SignRed = 0xE01010, Band = 0x2D5FA8;
// Where the control sits in the form, in client coordinates: 155 by 155 pixels, with right and
// bottom exclusive. The site reports it and DoVerb is given it, so the two agree.
constexpr RECT Place{20, 10, 20 + 155, 10 + 155};

// Maps the Unix path of the built library to Wine's drive Z, so /a/b.ocx becomes Z:\a\b.ocx. Each
// byte becomes one wchar_t, which suits ASCII paths.
std::wstring OcxFile()
{
    std::wstring Path = L"Z:";
    for (const char* C = VANT_OCX_FILE; *C; ++C) Path += *C == '/' ? L'\\' : wchar_t(*C);
    return Path;
}

// The container's site: its window, the place of the control, and the
// ambient UserMode. Lives on the test's stack.
class TSite : public IOleClientSite, public IOleInPlaceSite, public IDispatch {
public:
    // Keeps the window handle without owning it; the fixture destroys the form.
    TSite(HWND AWindow, bool AUserMode) : FWindow(AWindow), FUserMode(AUserMode) {}

    STDMETHODIMP QueryInterface(REFIID Iid, void** Out) override
    {
        *Out = nullptr;
        // Each interface is a separate base with its own vtable pointer, so the cast has to name
        // the right one. IUnknown is answered through IOleClientSite every time, as COM identity
        // requires one pointer for it.
        if (IsEqualIID(Iid, IID_IUnknown) || IsEqualIID(Iid, IID_IOleClientSite))
            *Out = static_cast<IOleClientSite*>(this);
        else if (IsEqualIID(Iid, IID_IOleWindow) || IsEqualIID(Iid, IID_IOleInPlaceSite))
            *Out = static_cast<IOleInPlaceSite*>(this);
        else if (IsEqualIID(Iid, IID_IDispatch))
            *Out = static_cast<IDispatch*>(this);
        else
            return E_NOINTERFACE;
        return S_OK;
    }
    // The counts are constant and never reach zero, because the stack owns the object. A site must
    // therefore outlive the controls that hold it, which is why each test declares it before them.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    STDMETHODIMP SaveObject() override { return S_OK; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** Out) override
    {
        *Out = nullptr;
        return E_NOTIMPL;
    }
    // There is no container object to offer. The output is cleared all the same, as COM expects of
    // a failing call.
    STDMETHODIMP GetContainer(IOleContainer** Out) override
    {
        *Out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

    // The form is the window that the control makes itself a child of; the in-place test checks
    // this with GetParent.
    STDMETHODIMP GetWindow(HWND* Out) override
    {
        *Out = FWindow;
        return S_OK;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    // S_OK is the permission to activate; S_FALSE would refuse it.
    STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnInPlaceActivate() override
    {
        ++InPlaceActivations;
        return S_OK;
    }
    STDMETHODIMP OnUIActivate() override { return S_OK; }
    // No frame and no document window, so there are no menus or toolbars to negotiate. Position
    // and clip are the same rectangle, so no part of the control is cut off.
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** Frame, IOleInPlaceUIWindow** Doc, LPRECT Pos, LPRECT Clip,
                                  LPOLEINPLACEFRAMEINFO) override
    {
        *Frame = nullptr;
        *Doc = nullptr;
        *Pos = Place;
        *Clip = Place;
        return S_OK;
    }
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnInPlaceDeactivate() override
    {
        ++InPlaceDeactivations;
        return S_OK;
    }
    STDMETHODIMP DiscardUndoState() override { return S_OK; }
    STDMETHODIMP DeactivateAndUndo() override { return S_OK; }
    STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }

    STDMETHODIMP GetTypeInfoCount(UINT* Count) override
    {
        *Count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    // Answers one ambient property, UserMode, and reports every other id as not found. A
    // VARIANT_BOOL holds -1 for true, not 1, hence the explicit choice of constants.
    STDMETHODIMP Invoke(DISPID Id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* Result, EXCEPINFO*, UINT*) override
    {
        if (Id != DISPID_AMBIENT_USERMODE || !Result) return DISP_E_MEMBERNOTFOUND;
        V_VT(Result) = VT_BOOL;
        V_BOOL(Result) = FUserMode ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }

    // Counted by the callbacks above, so that a test can tell one activation from none or several.
    int InPlaceActivations = 0, InPlaceDeactivations = 0;

private:
    HWND FWindow;
    bool FUserMode;
};

// Sets up COM, the control's class factory and a visible form for each test. The factory comes
// straight from the library's own DllGetClassObject, so the control need not be registered on the
// machine.
class ContainerOnScreen : public testing::Test {
protected:
    void SetUp() override
    {
        // A single-threaded apartment, as in-place controls need, with Pump serving its messages.
        // S_FALSE would mean that COM was already initialized on this thread, and fails the test
        // too.
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
        FOcx = LoadLibraryW(OcxFile().c_str());
        ASSERT_NE(FOcx, nullptr);
        auto* GetClassObject = reinterpret_cast<HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**)>(
            reinterpret_cast<void*>(GetProcAddress(FOcx, "DllGetClassObject")));
        ASSERT_EQ(GetClassObject(CLSID_VantrelFPrtX, IID_IClassFactory, Factory.OutVoid()), S_OK);
        WNDCLASSEXW Class{sizeof Class};
        Class.lpfnWndProc = DefWindowProcW;
        Class.hInstance = GetModuleHandleW(nullptr);
        Class.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
        Class.lpszClassName = L"VantContainerForm";
        // The result is not looked at: the class stays registered after the first test in the
        // process, and registering it again fails. The check on the window below covers both
        // cases.
        RegisterClassExW(&Class);
        // A popup at 0, 0 has no border or caption, so its client coordinates equal screen
        // coordinates and GetWindowRect can be compared with Place directly. WS_CLIPCHILDREN keeps
        // the form's background from being painted over the control.
        Form = CreateWindowExW(0, Class.lpszClassName, L"form", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 200, 180,
                               nullptr, nullptr, Class.hInstance, nullptr);
        ASSERT_NE(Form, nullptr);
    }
    void TearDown() override
    {
        // The factory has to be released before COM is shut down. TearDown also runs when SetUp
        // stopped half way, hence the test of Form.
        Factory = {};
        if (Form) DestroyWindow(Form);
        CoUninitialize();
    }

    // Creates a control and gives it its site before the caller loads or activates it, so that the
    // ambient UserMode can be asked for by then. The checks are EXPECT, since ASSERT cannot be
    // used in a function that returns a value.
    TComPtr<IVantrelFPrtX10> NewControl(TSite& Site)
    {
        TComPtr<IVantrelFPrtX10> Control;
        EXPECT_EQ(Factory->CreateInstance(nullptr, IID_IVantrelFPrtX10, Control.OutVoid()), S_OK);
        TComPtr<IOleObject> Ole;
        EXPECT_EQ(Control->QueryInterface(IID_IOleObject, Ole.OutVoid()), S_OK);
        EXPECT_EQ(Ole->SetClientSite(&Site), S_OK);
        return Control;
    }

    // Empties the message queue five times, waiting up to 20 ms between rounds for more to arrive.
    // Painting and posted messages get their turn without an endless loop, at a cost of about 100
    // ms when nothing happens.
    static void Pump()
    {
        for (int I = 0; I < 5; ++I) {
            MSG Msg;
            while (PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&Msg);
                DispatchMessageW(&Msg);
            }
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
    }

    HMODULE FOcx = nullptr;
    TComPtr<IClassFactory> Factory;
    HWND Form = nullptr;
};

TEST_F(ContainerOnScreen, InPlaceInTheFormItDrawsAsTheWindowControl)
{
    TSite Site(Form, true);
    TComPtr<IVantrelFPrtX10> Control = NewControl(Site);
    TComPtr<IOleObject> Ole;
    ASSERT_EQ(Control->QueryInterface(IID_IOleObject, Ole.OutVoid()), S_OK);
    DWORD Status = 0;
    EXPECT_EQ(Ole->GetMiscStatus(DVASPECT_CONTENT, &Status), S_OK);
    // Compared as a whole, so a flag too many fails as much as one missing.
    EXPECT_EQ(Status, 0x20191u);

    ASSERT_EQ(Ole->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &Site, 0, Form, &Place), S_OK);
    EXPECT_EQ(Site.InPlaceActivations, 1);
    TComPtr<IOleInPlaceObject> InPlace;
    ASSERT_EQ(Control->QueryInterface(IID_IOleInPlaceObject, InPlace.OutVoid()), S_OK);
    HWND Window = nullptr;
    ASSERT_EQ(InPlace->GetWindow(&Window), S_OK);
    EXPECT_EQ(GetParent(Window), Form);
    RECT Bounds{};
    GetWindowRect(Window, &Bounds);
    // Screen coordinates against client ones: they match because the form stands at the screen's
    // origin without a border.
    EXPECT_EQ(Bounds.left, Place.left);
    EXPECT_EQ(Bounds.top, Place.top);
    EXPECT_EQ(Bounds.right - Bounds.left, 155);

    // Not connected: the black frame, the red sign through (77, 33), a white lamp.
    UpdateWindow(Form);
    Pump();
    TShot Shot = ShootWindow(Window, 155, 155, "in-place-not-connected");
    // The first and the last pixel of the 155 by 155 picture, so the frame is seen at both ends.
    EXPECT_TRUE(Near(Shot.At(0, 0), Black));
    EXPECT_TRUE(Near(Shot.At(154, 154), Black));
    EXPECT_TRUE(Near(Shot.At(77, 33), SignRed, 60));
    EXPECT_TRUE(Near(Shot.At(142, 142), White, 10));
    ShootWindow(Form, 200, 180, "in-place-form");

    // This part needs a device on the line. Without one the test goes on with the picture of a
    // control that is not connected.
    if (const auto Port = TestPortNum()) {
        ASSERT_EQ(Control->put_PortNum(*Port), S_OK);
        ASSERT_EQ(Control->put_Active(VARIANT_TRUE), S_OK);
        Pump();
        Shot = ShootWindow(Window, 155, 155, "in-place-connected");
        EXPECT_TRUE(Near(Shot.At(77, 129), Band, 50)) << "the 731-1F of the third series";
        EXPECT_FALSE(Near(Shot.At(77, 33), SignRed, 60));
        // Disconnected again because the drawing below expects the red sign, which the connected
        // picture does not show.
        ASSERT_EQ(Control->put_Active(VARIANT_FALSE), S_OK);
    }

    // Drawn on a DC of the container's where it has no window.
    TComPtr<IViewObject2> View;
    ASSERT_EQ(Control->QueryInterface(IID_IViewObject2, View.OutVoid()), S_OK);
    SIZEL Extent{};
    EXPECT_EQ(View->GetExtent(DVASPECT_CONTENT, -1, nullptr, &Extent), S_OK);
    // 155 * 2540 / 96 = 4101.04, cut to 4101.
    EXPECT_EQ(Extent.cx, 4101) << "155 pixels at 96 an inch, in hundredths of a millimetre";
    const HDC Screen = GetDC(nullptr);
    const HDC Memory = CreateCompatibleDC(Screen);
    // Made to match the screen's DC, since a new memory DC starts with a monochrome bitmap of one
    // pixel, in which no colours could be read back.
    const HBITMAP Bitmap = CreateCompatibleBitmap(Screen, 200, 200);
    const HGDIOBJ Old = SelectObject(Memory, Bitmap);
    // Starts away from the origin, so a control that ignored the bounds and drew at 0, 0 would
    // miss the points read below. 165 - 10 and 175 - 20 are both 155.
    const RECTL Target{10, 20, 165, 175};
    ASSERT_EQ(View->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, Memory, &Target, nullptr, nullptr, 0), S_OK);
    // Black is the same in either byte order, so this pixel needs no swap; the sign below does.
    EXPECT_TRUE(Near(GetPixel(Memory, 10, 20) & 0xFFFFFF, Black));
    const COLORREF Sign = GetPixel(Memory, 10 + 77, 20 + 33);  // 0x00BBGGRR
    EXPECT_TRUE(Near((GetRValue(Sign) << 16) | (GetGValue(Sign) << 8) | GetBValue(Sign), SignRed, 60));
    // Bounds of twice its size, as a print preview asks: the same picture, fitted.
    const RECTL Twice{0, 0, 310, 310};
    const HBITMAP Large = CreateCompatibleBitmap(Screen, 320, 320);
    SelectObject(Memory, Large);
    ASSERT_EQ(View->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, Memory, &Twice, nullptr, nullptr, 0), S_OK);
    const auto Rgb = [&](int X, int Y) {
        const COLORREF C = GetPixel(Memory, X, Y);
        return uint32_t(GetRValue(C) << 16 | GetGValue(C) << 8 | GetBValue(C));
    };
    EXPECT_TRUE(Near(Rgb(0, 0), Black));
    EXPECT_TRUE(Near(Rgb(309, 309), Black));
    // The sign's point of the 155 pixel picture at double scale: (77, 33) becomes (154, 66).
    EXPECT_TRUE(Near(Rgb(2 * 77, 2 * 33), SignRed, 60));
    EXPECT_TRUE(Near(Rgb(2 * 142, 2 * 142), White, 10)) << "the lamp, where twice its size puts it";
    // A bitmap cannot be deleted while it is selected in a DC, so each one is replaced before it
    // goes: Large by Bitmap, then Bitmap by the one the DC came with.
    SelectObject(Memory, Bitmap);
    DeleteObject(Large);
    SelectObject(Memory, Old);
    DeleteObject(Bitmap);
    DeleteDC(Memory);
    ReleaseDC(nullptr, Screen);

    ASSERT_EQ(InPlace->InPlaceDeactivate(), S_OK);
    EXPECT_EQ(Site.InPlaceDeactivations, 1);
    // The form has no child window left once the control is deactivated.
    EXPECT_EQ(FindWindowExW(Form, nullptr, nullptr, nullptr), nullptr) << "back in the parking window";
    EXPECT_EQ(Ole->Close(OLECLOSE_NOSAVE), S_OK);
    // The control lets go of the site while the site still exists.
    EXPECT_EQ(Ole->SetClientSite(nullptr), S_OK);
}

TEST_F(ContainerOnScreen, StreamAndPropertyBagCarryTheSettings)
{
    const auto Port = TestPortNum();
    // Active is set to true below, which needs a peer that answers.
    if (!Port) GTEST_SKIP() << NoTestLine;
    TSite Site(Form, true);
    TComPtr<IVantrelFPrtX10> First = NewControl(Site);
    ASSERT_EQ(First->put_PortNum(*Port), S_OK);
    ASSERT_EQ(First->put_BaudRate(19200), S_OK);
    ASSERT_EQ(First->put_InternalTimeout(700), S_OK);
    ASSERT_EQ(First->put_ExternalTimeout(45000), S_OK);
    ASSERT_EQ(First->put_BorderSize(3), S_OK);
    ASSERT_EQ(First->put_ShowState(VARIANT_FALSE), S_OK);
    BSTR Secret = SysAllocString(L"8536");
    ASSERT_EQ(First->put_Password(Secret), S_OK);
    // An input BSTR stays with the caller, so it is freed here after the call.
    SysFreeString(Secret);
    ASSERT_EQ(First->put_Active(VARIANT_TRUE), S_OK);

    TComPtr<IStream> Stream = SavedStream(First.Get());
    TBag Bag;
    TComPtr<IPersistPropertyBag> FirstBag;
    ASSERT_EQ(First->QueryInterface(IID_IPersistPropertyBag, FirstBag.OutVoid()), S_OK);
    // The first TRUE clears the dirty state, the second asks for every property, including those
    // still at their defaults.
    ASSERT_EQ(FirstBag->Save(&Bag, TRUE, TRUE), S_OK);
    // Closed and released before the next control is made, since a serial port can be open in one
    // place at a time.
    ASSERT_EQ(First->Close(VARIANT_FALSE), S_OK);
    First = {};

    // Never in the clear, in either.
    STATSTG Stat{};
    // STATFLAG_NONAME leaves out the stream's name, which would otherwise have to be freed. The
    // size is what is wanted.
    Stream->Stat(&Stat, STATFLAG_NONAME);
    std::string Bytes(size_t(Stat.cbSize.QuadPart), '\0');
    Stream->Read(Bytes.data(), ULONG(Bytes.size()), nullptr);
    EXPECT_EQ(Bytes.find("8536"), std::string::npos);
    EXPECT_NE(Bytes.find("ProtectedPassword="), std::string::npos);
    EXPECT_EQ(Bag.Values.count(L"Password"), 0u);
    // Stops the test if the key is missing, because operator[] below would insert an empty value
    // and the search in it would pass.
    ASSERT_EQ(Bag.Values.count(L"ProtectedPassword"), 1u);
    EXPECT_EQ(Bag.Values[L"ProtectedPassword"].find(L"8536"), std::wstring::npos);
    EXPECT_EQ(Bag.Values[L"BorderSize"], L"3");
    EXPECT_EQ(Bag.Values[L"Active"], L"True");
    const LARGE_INTEGER Start{};
    // The Read above moved the position to the end, and Load reads from where the stream stands.
    Stream->Seek(Start, STREAM_SEEK_SET, nullptr);

    for (const bool FromBag : {false, true}) {
        TComPtr<IVantrelFPrtX10> Second = NewControl(Site);
        if (FromBag) {
            TComPtr<IPersistPropertyBag> Persist;
            ASSERT_EQ(Second->QueryInterface(IID_IPersistPropertyBag, Persist.OutVoid()), S_OK);
            ASSERT_EQ(Persist->Load(&Bag, nullptr), S_OK);
        } else {
            TComPtr<IPersistStreamInit> Persist;
            ASSERT_EQ(Second->QueryInterface(IID_IPersistStreamInit, Persist.OutVoid()), S_OK);
            ASSERT_EQ(Persist->Load(Stream.Get()), S_OK);
        }
        LONG Value = 0;
        // Starts as true, so the false expected of ShowState has to come from the getter.
        VARIANT_BOOL Flag = VARIANT_TRUE;
        BSTR Text = nullptr;
        // The comma runs the getter first and then yields the variable it filled, which is what
        // gets compared.
        EXPECT_EQ((Second->get_PortNum(&Value), Value), *Port) << FromBag;
        EXPECT_EQ((Second->get_BaudRate(&Value), Value), 19200);
        EXPECT_EQ((Second->get_InternalTimeout(&Value), Value), 700);
        EXPECT_EQ((Second->get_ExternalTimeout(&Value), Value), 45000);
        EXPECT_EQ((Second->get_BorderSize(&Value), Value), 3);
        EXPECT_EQ((Second->get_ShowState(&Flag), Flag), VARIANT_FALSE);
        ASSERT_EQ(Second->get_Password(&Text), S_OK);
        EXPECT_STREQ(Text, L"8536");
        SysFreeString(Text);
        // Connected once the loading was over.
        EXPECT_EQ((Second->get_Active(&Flag), Flag), VARIANT_TRUE);
        LONG Model = 0;
        EXPECT_EQ(Second->get_EcrModel(reinterpret_cast<TxVantEcrModel*>(&Model)), S_OK);
        // A model other than 0 shows that the device was identified, so Active here means an open
        // port and not just a stored wish.
        EXPECT_NE(Model, 0);
        // Frees the port for the second round, which connects as well.
        ASSERT_EQ(Second->Close(VARIANT_FALSE), S_OK);
    }
}

TEST_F(ContainerOnScreen, APasswordProtectedElsewhereCountsAsAbsent)
{
    TSite Site(Form, true);
    TComPtr<IVantrelFPrtX10> Control = NewControl(Site);
    BSTR Before = nullptr;
    // Read from a control that has loaded nothing, so this is the default that both loads below
    // must leave in place.
    ASSERT_EQ(Control->get_Password(&Before), S_OK);
    // Protected for another user or machine: no key here turns it back.
    TComPtr<IStream> Stream =
        StreamOf("BorderSize=2\nPortNum=5\nProtectedPassword=01035C372A01624D8CB8AAE05A6B65FFF107E690\n"
                 "BaudRate=19200\nCancelException=False\nSpecialDecoding=False\n");
    TComPtr<IPersistStreamInit> Persist;
    ASSERT_EQ(Control->QueryInterface(IID_IPersistStreamInit, Persist.OutVoid()), S_OK);
    ASSERT_EQ(Persist->Load(Stream.Get()), S_OK);
    LONG Value = 0;
    EXPECT_EQ((Control->get_PortNum(&Value), Value), 5);
    // BaudRate comes after the protected password in the stream, so finding it set shows that
    // loading went on past the value that could not be used.
    EXPECT_EQ((Control->get_BaudRate(&Value), Value), 19200);
    EXPECT_EQ((Control->get_BorderSize(&Value), Value), 2);
    BSTR After = nullptr;
    ASSERT_EQ(Control->get_Password(&After), S_OK);
    EXPECT_STREQ(After, Before) << "the default";
    SysFreeString(After);

    // The same from a property bag.
    TBag Bag;
    Bag.Values = {{L"PortNum", L"4"},
                  {L"ProtectedPassword", L"01035C372A01624D8CB8AAE05A6B65FFF107E690"},
                  {L"BaudRate", L"57600"},
                  {L"ShowState", L"False"}};
    TComPtr<IVantrelFPrtX10> FromBag = NewControl(Site);
    TComPtr<IPersistPropertyBag> BagPersist;
    ASSERT_EQ(FromBag->QueryInterface(IID_IPersistPropertyBag, BagPersist.OutVoid()), S_OK);
    // The second argument is an optional error log, and none is given.
    ASSERT_EQ(BagPersist->Load(&Bag, nullptr), S_OK);
    EXPECT_EQ((FromBag->get_PortNum(&Value), Value), 4);
    EXPECT_EQ((FromBag->get_BaudRate(&Value), Value), 57600);
    VARIANT_BOOL Shown = VARIANT_TRUE;
    EXPECT_EQ((FromBag->get_ShowState(&Shown), Shown), VARIANT_FALSE);
    ASSERT_EQ(FromBag->get_Password(&After), S_OK);
    EXPECT_STREQ(After, Before) << "the default";
    // Kept until here because both the stream and the bag are compared with it.
    SysFreeString(Before);
    SysFreeString(After);

    // Any other fault still refuses the whole stream.
    TComPtr<IVantrelFPrtX10> Other = NewControl(Site);
    TComPtr<IPersistStreamInit> OtherPersist;
    ASSERT_EQ(Other->QueryInterface(IID_IPersistStreamInit, OtherPersist.OutVoid()), S_OK);
    EXPECT_NE(OtherPersist->Load(StreamOf("PortNum=6\nBaudRate=fast\n").Get()), S_OK);
    // PortNum=6 stands before the bad line, yet the port is still 1: a refused stream leaves no
    // part of itself behind.
    EXPECT_EQ((Other->get_PortNum(&Value), Value), 1);
}

TEST_F(ContainerOnScreen, InADesignerActiveOpensNoPort)
{
    const auto Port = TestPortNum();
    // Without a device the model would be 0 whether or not a port was opened, and the test would
    // show nothing.
    if (!Port) GTEST_SKIP() << NoTestLine;
    // UserMode is false, which tells the control that it is being designed and not run.
    TSite Designer(Form, false);
    TComPtr<IVantrelFPrtX10> Control = NewControl(Designer);
    const std::string Text = "Active=True\nPortNum=" + std::to_string(*Port) + "\nCancelException=False\n";
    TComPtr<IPersistStreamInit> Persist;
    ASSERT_EQ(Control->QueryInterface(IID_IPersistStreamInit, Persist.OutVoid()), S_OK);
    ASSERT_EQ(Persist->Load(StreamOf(Text).Get()), S_OK);
    VARIANT_BOOL Active = VARIANT_FALSE;
    EXPECT_EQ((Control->get_Active(&Active), Active), VARIANT_TRUE) << "wanted, as the form says";
    // Starts at -1, so the 0 below has to be written by the control.
    LONG Model = -1;
    EXPECT_EQ(Control->get_EcrModel(reinterpret_cast<TxVantEcrModel*>(&Model)), S_OK);
    EXPECT_EQ(Model, 0) << "but nothing was identified: no port was opened";
    // And it saves as wanted.
    TComPtr<IStream> Saved = SavedStream(Control.Get());
    STATSTG Stat{};
    Saved->Stat(&Stat, STATFLAG_NONAME);
    std::string Bytes(size_t(Stat.cbSize.QuadPart), '\0');
    Saved->Read(Bytes.data(), ULONG(Bytes.size()), nullptr);
    // Searched with its line end, so the value must be exactly True. Designing a form thus keeps
    // the setting for when it runs.
    EXPECT_NE(Bytes.find("Active=True\n"), std::string::npos);
}

}  // namespace
}  // namespace Vant::Ui
