#include "ComFrame.h"

#include "ComPtr.h"
#include "SystemError.h"

namespace Vant {

// The table of KvComUtils.h is written by number; the system's names agree.
static_assert(ComResult::Unexpected == E_UNEXPECTED && ComResult::OutOfMemory == E_OUTOFMEMORY &&
              ComResult::Pointer == E_POINTER && ComResult::ArrayIsLocked == DISP_E_ARRAYISLOCKED &&
              ComResult::BadIndex == DISP_E_BADINDEX && ComResult::BadVarType == DISP_E_BADVARTYPE &&
              ComResult::InvalidArg == E_INVALIDARG &&
              ComResult::InvalidOperation == HRESULT_FROM_WIN32(ERROR_INVALID_OPERATION) &&
              ComResult::NotImpl == E_NOTIMPL && ComResult::Overflow == DISP_E_OVERFLOW &&
              ComResult::TypeMismatch == DISP_E_TYPEMISMATCH);

namespace {

// The error object of one failure; false when the system cannot make it.
bool InstallErrorInfo(const TErrorOrigin& Origin, const TText& Description)
{
    TComPtr<ICreateErrorInfo> Create;
    if (FAILED(CreateErrorInfo(Create.Out()))) return false;
    Create->SetGUID(Origin.ErrorIid);
    if (!Origin.ProgId.empty()) Create->SetSource(const_cast<LPOLESTR>(Origin.ProgId.c_str()));
    // OLECHAR is a UTF-16 unit on Windows, as char16_t is.
    Create->SetDescription(const_cast<LPOLESTR>(reinterpret_cast<const OLECHAR*>(Description.c_str())));
    TComPtr<IErrorInfo> Info;
    if (FAILED(Create->QueryInterface(IID_IErrorInfo, Info.OutVoid()))) return false;
    return SUCCEEDED(SetErrorInfo(0, Info.Get()));
}

}  // namespace

void OleCheck(HRESULT Result)
{
    if (FAILED(Result)) throw EOleSysError(Result, SystemErrorText(DWORD(Result)));
}

HRESULT WrongThread() noexcept
{
    SetErrorInfo(0, nullptr);
    return RPC_E_WRONG_THREAD;
}

HRESULT HandleComFailure(const TErrorOrigin* Origin) noexcept
{
    try {
        const TComFailure Failure = ComFailureOf(std::current_exception());
        if (!Origin || !InstallErrorInfo(*Origin, Failure.Description)) SetErrorInfo(0, nullptr);
        return Failure.Result;
    } catch (...) {
        // Not even the description could be copied.
        SetErrorInfo(0, nullptr);
        return E_OUTOFMEMORY;
    }
}

}  // namespace Vant
