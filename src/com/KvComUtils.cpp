#include "KvComUtils.h"

#include <new>

#include "MessageTable.h"

namespace Vant {

namespace {

struct TSafeExceptionRow {
    bool (*Matches)(const std::exception& E);
    HResult (*Result)(const std::exception& E, HResult DefResult);
};

template <typename TClass>
bool Is(const std::exception& E)
{
    return dynamic_cast<const TClass*>(&E) != nullptr;
}

template <HResult Code>
HResult Fixed(const std::exception&, HResult)
{
    return Code;
}

// Only a failure code passes: S_OK or S_FALSE in an OLE error must never turn
// a failed call into a success.
HResult OleErrorCode(const std::exception& E, HResult DefResult)
{
    const HResult Code = dynamic_cast<const EOleSysError&>(E).ErrorCode();
    return Code < 0 ? Code : DefResult;
}

// The severity bit and the Win32 facility, by a plain OR over the whole code:
// code 0 still fails, and bits already set in the upper half stay set.
HResult SystemErrorCode(const std::exception& E, HResult)
{
    const auto Code = uint32_t(dynamic_cast<const ESystemError&>(E).ErrorCode());
    return HResult(Code | 0x80070000u);
}

// In this order; the first row that matches decides.
constexpr TSafeExceptionRow SafeExceptionTable[] = {
    {Is<EOleSysError>, OleErrorCode},
    {Is<ESystemError>, SystemErrorCode},
    {Is<EOutOfMemory>, Fixed<ComResult::OutOfMemory>},
    {Is<std::bad_alloc>, Fixed<ComResult::OutOfMemory>},  // the language's own form of the same
    {Is<EAccessViolation>, Fixed<ComResult::Pointer>},
    {Is<EVariantArrayLockedError>, Fixed<ComResult::ArrayIsLocked>},
    {Is<EVariantBadIndexError>, Fixed<ComResult::BadIndex>},
    {Is<EVariantBadVarTypeError>, Fixed<ComResult::BadVarType>},
    {Is<EVariantInvalidArgError>, Fixed<ComResult::InvalidArg>},
    {Is<EVariantInvalidOpError>, Fixed<ComResult::InvalidOperation>},
    {Is<EVariantNotImplError>, Fixed<ComResult::NotImpl>},
    {Is<EVariantOutOfMemoryError>, Fixed<ComResult::OutOfMemory>},
    {Is<EVariantOverflowError>, Fixed<ComResult::Overflow>},
    {Is<EVariantTypeCastError>, Fixed<ComResult::TypeMismatch>},
};

}  // namespace

HResult DefaultSafeCallResult(const std::exception& E)
{
    const auto* Ole = dynamic_cast<const EOleSysError*>(&E);
    return Ole && Ole->ErrorCode() < 0 ? Ole->ErrorCode() : ComResult::Unexpected;
}

HResult KvComSafeException(const std::exception& E, HResult DefResult)
{
    for (const auto& Row : SafeExceptionTable) {
        if (Row.Matches(E)) return Row.Result(E, DefResult);
    }
    return DefResult;
}

TComFailure ComFailureOf(std::exception_ptr Failure)
{
    try {
        std::rethrow_exception(Failure);
    } catch (const EBaseError& E) {
        return {KvComSafeException(E, DefaultSafeCallResult(E)), E.Message()};
    } catch (const std::bad_alloc& E) {
        return {KvComSafeException(E, DefaultSafeCallResult(E)), TText(MessageText(TMsg::OutOfMemory))};
    } catch (const std::exception& E) {
        return {KvComSafeException(E, DefaultSafeCallResult(E)), TText(MessageText(TMsg::UnknownError))};
    } catch (...) {
        return {ComResult::Unexpected, TText(MessageText(TMsg::UnknownError))};
    }
}

}  // namespace Vant
