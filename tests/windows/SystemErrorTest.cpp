#include <gtest/gtest.h>

#include <windows.h>

#include "Exceptions.h"
#include "SystemError.h"
#include "WinHandle.h"

namespace Vant {
namespace {

TEST(Win32SystemError, TextIsTheSystemsSentenceWithoutItsEnding)
{
    const TText Text = SystemErrorText(ERROR_ACCESS_DENIED);
    ASSERT_FALSE(Text.empty());
    for (char16_t Ending : {u'.', u'\r', u'\n', u' ', u'\0'}) EXPECT_NE(Text.back(), Ending);

    EXPECT_EQ(SystemErrorText(0x2FFFFFFF), u"");  // a code the system has no text for

    try {
        RaiseSystemError(ERROR_ACCESS_DENIED, "CreateFileW");
        FAIL() << "nothing raised";
    } catch (const ESystemError& E) {
        EXPECT_EQ(E.ErrorCode(), 5);
        EXPECT_STREQ(E.Call(), "CreateFileW");  // for whoever reads the error, not in its message
        EXPECT_EQ(E.Message(), u"Ошибка операционной системы:\r\n" + Text + u" (5)");
    }
}

// A call that failed without a last error still raises a code of failure;
// one that set its own keeps it.
TEST(Win32SystemError, ALastErrorOfZeroGivesWayToTheCallersCode)
{
    for (const auto& [Last, Code] : {std::pair{DWORD(ERROR_SUCCESS), 1814}, std::pair{DWORD(ERROR_ACCESS_DENIED), 5}}) {
        SetLastError(Last);
        try {
            RaiseLastErrorOr(ERROR_RESOURCE_NAME_NOT_FOUND, "VerQueryValueW");
            ADD_FAILURE() << "nothing raised for last error " << Last;
        } catch (const ESystemError& E) {
            EXPECT_EQ(E.ErrorCode(), Code);
            EXPECT_STREQ(E.Call(), "VerQueryValueW");
        }
    }
}

TEST(Win32Handle, ClosesOnceAndRaisesWhatTheSystemRefuses)
{
    TWinHandle Event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(Event);
    Event.Close();
    EXPECT_FALSE(Event);
    Event.Close();  // nothing left to close

    EXPECT_FALSE(TWinHandle(INVALID_HANDLE_VALUE));

    TWinHandle Bogus(reinterpret_cast<HANDLE>(uintptr_t(0x7FFC)));
    try {
        Bogus.Close();
        FAIL() << "nothing raised";
    } catch (const ESystemError& E) {
        EXPECT_EQ(E.ErrorCode(), int32_t(ERROR_INVALID_HANDLE));
        EXPECT_STREQ(E.Call(), "CloseHandle");
    }
    EXPECT_FALSE(Bogus);
}

}  // namespace
}  // namespace Vant
