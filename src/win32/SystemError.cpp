#include "SystemError.h"

#include <string_view>

#include "Exceptions.h"

namespace Vant {

namespace {

bool EndsSentence(wchar_t Char) { return Char <= L' ' || Char == L'.'; }

}  // namespace

TText SystemErrorText(DWORD Code)
{
    wchar_t Buffer[1024];  // the longest system message is a few hundred characters
    const DWORD Length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, Code, 0,
                                        Buffer, DWORD(std::size(Buffer)), nullptr);
    std::wstring_view Text(Buffer, Length);
    while (!Text.empty() && EndsSentence(Text.back())) Text.remove_suffix(1);
    // wchar_t is a UTF-16 unit on Windows, as char16_t is.
    return TText(Text.begin(), Text.end());
}

void RaiseSystemError(DWORD Code, const char* Call) { throw ESystemError(int32_t(Code), SystemErrorText(Code), Call); }

void RaiseLastError(const char* Call) { RaiseSystemError(GetLastError(), Call); }

void RaiseLastErrorOr(DWORD Otherwise, const char* Call)
{
    const DWORD Code = GetLastError();
    RaiseSystemError(Code != ERROR_SUCCESS ? Code : Otherwise, Call);
}

}  // namespace Vant
