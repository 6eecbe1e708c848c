#pragma once
// How a failure inside a COM member becomes the HRESULT its caller receives.
// The mapping is a pure table over the class of the exception, so it is
// written and tested without the platform; the Win32 half (ComFrame.h)
// installs the error information and runs the one catch-all frame.

#include <cstdint>
#include <exception>

#include "Exceptions.h"
#include "Text.h"

namespace Vant {

using HResult = int32_t;

// The HRESULTs the mapping produces, by number: the Win32 half checks them
// against the system's own names.
namespace ComResult {
inline constexpr HResult Unexpected = HResult(0x8000FFFF);
inline constexpr HResult OutOfMemory = HResult(0x8007000E);
inline constexpr HResult Pointer = HResult(0x80004003);
inline constexpr HResult ArrayIsLocked = HResult(0x8002000D);
inline constexpr HResult BadIndex = HResult(0x8002000B);
inline constexpr HResult BadVarType = HResult(0x80020008);
inline constexpr HResult InvalidArg = HResult(0x80070057);
inline constexpr HResult InvalidOperation = HResult(0x800710DD);  // ERROR_INVALID_OPERATION, 4317
inline constexpr HResult NotImpl = HResult(0x80004001);
inline constexpr HResult Overflow = HResult(0x8002000A);
inline constexpr HResult TypeMismatch = HResult(0x80020005);
}  // namespace ComResult

// A failure of the COM machinery that has no code of its own: the type
// information of a class, an entry of the registry.
class EOleError : public EBaseError {
public:
    using EBaseError::EBaseError;
};

// An OLE call failed with ErrorCode.
class EOleSysError : public EOleError {
public:
    EOleSysError(HResult AErrorCode, TText AMessage) : EOleError(std::move(AMessage)), FErrorCode(AErrorCode) {}
    HResult ErrorCode() const noexcept { return FErrorCode; }

private:
    HResult FErrorCode;
};

// A memory access fault that something turned into an exception.
class EAccessViolation : public EBaseError {
public:
    using EBaseError::EBaseError;
};

// The failures of an operation on a variant, one class for each way it fails.
class EVariantError : public EBaseError {
public:
    using EBaseError::EBaseError;
};
class EVariantArrayLockedError : public EVariantError {
public:
    using EVariantError::EVariantError;
};
class EVariantBadIndexError : public EVariantError {
public:
    using EVariantError::EVariantError;
};
class EVariantBadVarTypeError : public EVariantError {
public:
    using EVariantError::EVariantError;
};
class EVariantInvalidArgError : public EVariantError {
public:
    using EVariantError::EVariantError;
};
class EVariantInvalidOpError : public EVariantError {
public:
    using EVariantError::EVariantError;
};
class EVariantNotImplError : public EVariantError {
public:
    using EVariantError::EVariantError;
};
class EVariantOutOfMemoryError : public EVariantError {
public:
    using EVariantError::EVariantError;
};
class EVariantOverflowError : public EVariantError {
public:
    using EVariantError::EVariantError;
};
class EVariantTypeCastError : public EVariantError {
public:
    using EVariantError::EVariantError;
};

// The result of the default handling: E_UNEXPECTED, or the code of an OLE
// error when it is a failure code.
HResult DefaultSafeCallResult(const std::exception& E);

// The HRESULT of the first row of the table that E's class (or an ancestor)
// matches; DefResult when none does. Every driver error takes DefResult.
HResult KvComSafeException(const std::exception& E, HResult DefResult);

// What a client is told of a failure: the HRESULT and the description of its
// error information, which is the text the driver records as ErrMessage.
struct TComFailure {
    HResult Result;
    TText Description;
};
// Also for exceptions of no class of the table (a C++ exception outside the
// framework's tree, or no std::exception at all): E_UNEXPECTED.
TComFailure ComFailureOf(std::exception_ptr Failure);

}  // namespace Vant
