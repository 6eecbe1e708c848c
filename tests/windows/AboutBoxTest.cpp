// The control's about box on a screen, through the built library: AboutBox
// blocks until a key or the close image closes the box (and no other key
// does), the version label reads what the library's version resource says,
// the caption is the product's name, the box is dragged by any point but its
// link and close image, and the thread's other windows are disabled while
// it is open.

#include <gtest/gtest.h>

#include <ole2.h>
#include <windows.h>

#include <new>
#include <stdexcept>
#include <string>
#include <thread>

#include "ComPtr.h"
#include "VantFPrtXAbout.h"
#include "VantFPrtX_TLB.h"
#include "WinePath.h"
#include "ui/UiHost.h"

namespace Vant {
namespace {

std::wstring OcxFile() { return WinePath(VANT_OCX_FILE); }

// What the second thread saw while the box was open.
struct TSeen {
    bool Found = false;
    std::wstring Caption, Version;
    LRESULT OnPicture = 0, OnClose = 0, OnLink = 0;
    BOOL OtherEnabled = TRUE;
    bool OpenAfterOtherKey = false;
};

// A message that closes the box, as the keyboard or the mouse sends it.
struct TCloser {
    const char* Name;
    UINT Message;
    WPARAM WParam;
    LPARAM LParam;
};

LRESULT HitAt(HWND Form, POINT Client)
{
    ClientToScreen(Form, &Client);
    return SendMessageW(Form, WM_NCHITTEST, 0, MAKELPARAM(Client.x, Client.y));
}

// On a desktop of its own under a virtual screen (see CMakeLists.txt).
class AboutOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!GetEnvironmentVariableW(L"DISPLAY", nullptr, 0)) GTEST_SKIP() << "no screen";
        FDesktop = CreateDesktopW(L"VantAboutOnScreen", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
        ASSERT_NE(FDesktop, nullptr);
        ASSERT_TRUE(SetThreadDesktop(FDesktop));
    }
    void TearDown() override
    {
        if (FDesktop) CloseDesktop(FDesktop);
    }

    HDESK FDesktop = nullptr;
};

TEST_F(AboutOnScreen, AboutBoxBlocksUntilAClosingKeyOrTheCloseImageClosesIt)
{
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    const HMODULE Ocx = LoadLibraryW(OcxFile().c_str());
    ASSERT_NE(Ocx, nullptr);
    auto* GetClassObject = reinterpret_cast<HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**)>(
        reinterpret_cast<void*>(GetProcAddress(Ocx, "DllGetClassObject")));
    TComPtr<IClassFactory> Factory;
    ASSERT_EQ(GetClassObject(CLSID_VantrelFPrtX, IID_IClassFactory, Factory.OutVoid()), S_OK);
    TComPtr<IVantrelFPrtX10> Control;
    ASSERT_EQ(Factory->CreateInstance(nullptr, IID_IVantrelFPrtX10, Control.OutVoid()), S_OK);

    // Another window of this thread, as a container's form would be.
    const HWND Other =
        CreateWindowExW(0, L"STATIC", L"form", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(Other, nullptr);

    const TCloser Closers[] = {
        {"Space", WM_KEYDOWN, VK_SPACE, 0},
        {"Esc", WM_KEYDOWN, VK_ESCAPE, 0},
        {"Enter", WM_KEYDOWN, VK_RETURN, 0},
        {"Alt+Space", WM_SYSKEYDOWN, VK_SPACE, LPARAM(1) << 29},
        {"Alt+Enter", WM_SYSKEYDOWN, VK_RETURN, LPARAM(1) << 29},
        {"the close image", WM_LBUTTONUP, 0, MAKELPARAM(234, 13)},
    };
    for (const TCloser& Closer : Closers) {
        SCOPED_TRACE(Closer.Name);
        TSeen Seen;
        std::thread Second([&] {
            SetThreadDesktop(FDesktop);
            // Shown, once made: its labels are filled while it is made.
            const HWND Form = Ui::WaitForWindow([](HWND W) { return Ui::ClassName(W) == Ui::AboutFormClass; });
            if (!Form) return;
            Seen.Found = true;
            Seen.Caption = Ui::WindowText(Form);
            Seen.Version = Ui::WindowText(GetDlgItem(Form, Ui::VersionLabelId));
            Seen.OnPicture = HitAt(Form, {120, 100});
            Seen.OnClose = HitAt(Form, {234, 13});
            Seen.OnLink = HitAt(Form, {20, 198});
            Seen.OtherEnabled = IsWindowEnabled(Other);
            // A key that is not one of the three leaves the box open.
            SendMessageW(Form, WM_KEYDOWN, 'A', 0);
            Seen.OpenAfterOtherKey = IsWindowVisible(Form);
            PostMessageW(Form, Closer.Message, Closer.WParam, Closer.LParam);
        });
        const HRESULT Shown = Control->AboutBox();
        Second.join();

        EXPECT_EQ(Shown, S_OK);
        ASSERT_TRUE(Seen.Found);
        // "Драйвер фискальных регистраторов Vantrel"
        EXPECT_EQ(Seen.Caption, L"\x0414\x0440\x0430\x0439\x0432\x0435\x0440 \x0444\x0438\x0441\x043A\x0430\x043B"
                                L"\x044C\x043D\x044B\x0445 \x0440\x0435\x0433\x0438\x0441\x0442\x0440\x0430\x0442"
                                L"\x043E\x0440\x043E\x0432 Vantrel");
        EXPECT_EQ(Seen.Version, L"\x0412\x0435\x0440\x0441\x0438\x044F 1.7");  // "Версия 1.7"
        EXPECT_EQ(Seen.OnPicture, HTCAPTION);
        EXPECT_EQ(Seen.OnClose, HTCLIENT);
        EXPECT_EQ(Seen.OnLink, HTCLIENT);
        EXPECT_TRUE(Seen.OpenAfterOtherKey);
        EXPECT_FALSE(Seen.OtherEnabled) << "the thread's other windows wait while the box is open";
        EXPECT_TRUE(IsWindowEnabled(Other)) << "and are enabled again after";
        EXPECT_EQ(FindWindowW(Ui::AboutFormClass, nullptr), nullptr);
    }

    DestroyWindow(Other);
    Control = {};
    Factory = {};
    CoUninitialize();
}

// Reading the version may fail with an error of any kind, not only the
// library's own: the box reports it, then opens all the same, without a
// version. The box is shown as the control shows it, with a reader that fails.
TEST_F(AboutOnScreen, AnyFailureToReadTheVersionIsReportedAndTheBoxStillOpens)
{
    struct TCase {
        const char* Name;
        Ui::TAboutTexts (*Read)();
        const wchar_t* Report;
    };
    const TCase Cases[] = {
        {"out of memory", []() -> Ui::TAboutTexts { throw std::bad_alloc(); },
         L"Недостаточно памяти для выполнения операции"},
        {"an error of the language's own", []() -> Ui::TAboutTexts { throw std::out_of_range("translation 0"); },
         L"Неизвестная ошибка"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // The report comes while the box is made, before it shows; its
        // caption is the system's own for an error.
        Ui::TBoxCloser Report(L"Ошибка", FDesktop);
        std::wstring Version = L"unread";
        bool Open = false;
        std::thread Second([&] {
            SetThreadDesktop(FDesktop);
            const HWND Form = Ui::WaitForWindow([](HWND W) { return Ui::ClassName(W) == Ui::AboutFormClass; });
            if (!Form) return;
            Version = Ui::WindowText(GetDlgItem(Form, Ui::VersionLabelId));
            // Answered by the box's own loop: it is there, and waits for a closing key.
            SendMessageW(Form, WM_KEYDOWN, 'A', 0);
            Open = IsWindowVisible(Form);
            PostMessageW(Form, WM_KEYDOWN, VK_ESCAPE, 0);
        });
        Ui::ShowVantFPrtXAbout(Case.Read);
        Second.join();

        EXPECT_TRUE(Report.Seen());
        EXPECT_EQ(Report.Text(), Case.Report);
        EXPECT_TRUE(Open) << "the box opens after the report";
        EXPECT_EQ(Version, L"");
        EXPECT_EQ(FindWindowW(Ui::AboutFormClass, nullptr), nullptr);
    }
}

}  // namespace
}  // namespace Vant
