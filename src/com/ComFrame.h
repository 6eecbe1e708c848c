#pragma once
// The one catch-all frame of every COM member, export and class factory: no
// C++ exception crosses it. A failure becomes its HRESULT by the table of
// KvComUtils.h, with error information for the thread (GUID, source and the
// driver's message); a failure that makes no error object clears the
// thread's, so a client never reads an earlier call's error.

#include <ole2.h>
#include <windows.h>

#include <string>
#include <type_traits>

#include "KvComUtils.h"

namespace Vant {

// Where a failing object's error information says the failure comes from:
// the default interface of its class, and its ProgID (empty: no source).
struct TErrorOrigin {
    GUID ErrorIid;
    std::wstring ProgId;
};

// Inside a catch handler only: installs the error information of the
// exception being handled when an origin is given (else clears the
// thread's), and answers the exception's HRESULT.
HRESULT HandleComFailure(const TErrorOrigin* Origin) noexcept;

// EOleSysError with Result and the system's text for it, when Result fails.
void OleCheck(HRESULT Result);

// The thread an apartment-threaded object lives on: the one that made it.
// COM delivers every call to such an object there, proxies included; only a
// program that hands a raw pointer to another thread calls it from elsewhere.
class TApartment {
public:
    TApartment() noexcept : FThreadId(GetCurrentThreadId()) {}
    bool IsCurrent() const noexcept { return GetCurrentThreadId() == FThreadId; }

private:
    DWORD FThreadId;
};

// The answer to a member called from a thread other than its object's: the
// member does nothing, and the calling thread keeps no earlier error
// information. A call then running on the object's own thread goes on
// undisturbed.
HRESULT WrongThread() noexcept;

// Runs Work; S_OK, or what Work answers when it answers an HRESULT.
template <typename TWork>
HRESULT ComCall(const TErrorOrigin* Origin, TWork&& Work) noexcept
{
    try {
        if constexpr (std::is_same_v<decltype(Work()), HRESULT>) {
            return Work();
        } else {
            Work();
            return S_OK;
        }
    } catch (...) {
        return HandleComFailure(Origin);
    }
}

// An out pointer: NULL gives E_POINTER (and no write through it); otherwise
// the out value is set on entry (NULL, 0), so a failed call never leaves the
// caller's old value or garbage there.
template <typename TOut>
bool ResetOut(TOut* Out) noexcept
{
    if (!Out) return false;
    *Out = TOut{};
    return true;
}

// The same for a member whose out values are set on entry: they are set so
// here too, as for any failed call.
template <typename... TOuts>
HRESULT WrongThread(TOuts*... Outs) noexcept
{
    (ResetOut(Outs), ...);
    return WrongThread();
}

// A call whose result goes out through Out: Work's value is stored there
// only when Work returns.
template <typename TOut, typename TWork>
HRESULT ComFetch(const TErrorOrigin* Origin, TOut* Out, TWork&& Work) noexcept
{
    if (!ResetOut(Out)) {
        SetErrorInfo(0, nullptr);
        return E_POINTER;
    }
    return ComCall(Origin, [&] { *Out = Work(); });
}

}  // namespace Vant
