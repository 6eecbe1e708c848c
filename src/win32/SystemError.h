#pragma once
// The system's own words for an error code, and the operating-system error
// that carries them.

#include <windows.h>

#include "Text.h"

namespace Vant {

// The system's message for Code in the user's language, without the line
// break and full stop that end it: the driver's message puts the code after
// it in parentheses. Empty when the system has no text for the code.
TText SystemErrorText(DWORD Code);

// ESystemError with Code and its text; Call names the system call that
// failed (a string literal).
[[noreturn]] void RaiseSystemError(DWORD Code, const char* Call);
// The same for the calling thread's last error.
[[noreturn]] void RaiseLastError(const char* Call);
// The same after a call that may fail without setting the last error (the
// version-resource queries): the caller clears it before the call, and
// Otherwise stands in for a code the call left at 0, so that an error never
// carries 0, the code of success.
[[noreturn]] void RaiseLastErrorOr(DWORD Otherwise, const char* Call);

}  // namespace Vant
