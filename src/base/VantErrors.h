#pragma once
// The driver's own errors. Each class carries a fixed code (the last error's
// ErrCode) and an extended code (ErrCodeEx), and builds its Russian message
// from a fixed text of the string table and an optional detail that begins
// with ":\r\n". EVantConnection and EVantDocError exist to be caught as groups.
// A detail of the string table is passed by its identifier; the templates
// that take one let an empty {} still mean "no detail".

#include <concepts>

#include "Exceptions.h"
#include "ExtendedCodes.h"
#include "MessageTable.h"

namespace Vant {

// The values of ErrCode, as the type library's TxVantErrorCode names them.
enum TxVantErrorCode : int32_t {
    VANT_SUCCESS = 0,
    VANT_ERR_CONN_OPENED = 1,
    VANT_ERR_CONN_CLOSED = 2,
    VANT_ERR_NO_RESPONSE = 3,
    VANT_ERR_UNKNOWN_DEVICE = 4,
    VANT_ERR_NO_CONVERSION = 5,
    VANT_ERR_UNSUPPORTED = 6,
    VANT_ERR_DOC_OVERFLOW = 7,
    VANT_ERR_NO_DOCUMENT = 8,
    VANT_ERR_DOC_OPENED = 9,
    VANT_ERR_DOC_FORBIDDEN = 10,
    VANT_ERR_DOC_FORBIDDEN_VERSION = 11,
    VANT_ERR_DUPLICATION = 12,
    VANT_ERR_NO_PROPERTY = 13,
    VANT_ERR_INVALID_ARG = 14,
    VANT_ERR_BAD_RESPONSE = 15,
    VANT_ERR_OUT_OF_MEMORY = 16,
    VANT_ERR_OS_ERROR = 17,
    VANT_ERR_ECR_ERROR = 18,
    VANT_ERR_UNKNOWN = 999,
};

// Codes outside the type library's names.
inline constexpr int32_t VANT_ERR_REQUEST_ABORTED = -1;
inline constexpr int32_t VANT_ERR_OPERATION_CANCELLED = 20;

class EVantError : public EBaseError {
public:
    int32_t Code() const noexcept { return FCode; }
    int32_t CodeEx() const noexcept { return FCodeEx; }

protected:
    EVantError(int32_t ACode, int32_t ACodeEx, TText AMessage);
    EVantError(int32_t ACode, int32_t ACodeEx, TMsg AText, TTextView AddMsg);

private:
    int32_t FCode;
    int32_t FCodeEx;
};

class EVantConnection : public EVantError {
protected:
    using EVantError::EVantError;
};

class EVantRequestAborted : public EVantConnection {
public:
    EVantRequestAborted();
};

class EVantConnOpened : public EVantConnection {
public:
    EVantConnOpened();
};

class EVantConnClosed : public EVantConnection {
public:
    EVantConnClosed();
};

class EVantNoResponse : public EVantConnection {
public:
    EVantNoResponse();
};

class EVantUnknownDevice : public EVantConnection {
public:
    EVantUnknownDevice();
};

class EVantOperationCancelled : public EVantError {
public:
    EVantOperationCancelled();
};

class EVantUnsupported : public EVantError {
public:
    explicit EVantUnsupported(TTextView AddMsg = {});
    template <std::same_as<TDetail> D>
    explicit EVantUnsupported(D AddMsg) : EVantUnsupported(DetailText(AddMsg))
    {
    }
};

class EVantDocError : public EVantError {
protected:
    using EVantError::EVantError;
};

class EVantDocOverflow : public EVantDocError {
public:
    EVantDocOverflow();
};

class EVantNoDocument : public EVantDocError {
public:
    EVantNoDocument();
};

class EVantDocOpened : public EVantDocError {
public:
    EVantDocOpened();
};

class EVantForbidden : public EVantDocError {
public:
    explicit EVantForbidden(TTextView AddMsg = {});
    template <std::same_as<TDetail> D>
    explicit EVantForbidden(D AddMsg) : EVantForbidden(DetailText(AddMsg))
    {
    }
};

class EVantForbiddenVersion : public EVantDocError {
public:
    explicit EVantForbiddenVersion(TTextView AddMsg = {});
    template <std::same_as<TDetail> D>
    explicit EVantForbiddenVersion(D AddMsg) : EVantForbiddenVersion(DetailText(AddMsg))
    {
    }
};

// CodeEx is the property type (TxVantDocPropertyType) that is duplicated or missing.
class EVantDuplication : public EVantDocError {
public:
    EVantDuplication(int32_t ACodeEx, TTextView AddMsg);
    template <std::same_as<TDetail> D>
    EVantDuplication(int32_t ACodeEx, D AddMsg) : EVantDuplication(ACodeEx, DetailText(AddMsg))
    {
    }
};

class EVantNoProperty : public EVantDocError {
public:
    EVantNoProperty(int32_t ACodeEx, TTextView AddMsg);
    template <std::same_as<TDetail> D>
    EVantNoProperty(int32_t ACodeEx, D AddMsg) : EVantNoProperty(ACodeEx, DetailText(AddMsg))
    {
    }
};

class EVantInvalidArg : public EVantError {
public:
    EVantInvalidArg(int32_t ACodeEx, TTextView AddMsg);
    // The code knows its own detail: the invalid-argument table's text.
    explicit EVantInvalidArg(TxVantInvalidArgCode ACodeEx);
};

class EVantBadResponse : public EVantError {
public:
    EVantBadResponse(int32_t ACodeEx, TTextView AddMsg);
    explicit EVantBadResponse(TxVantBadResponseCode ACodeEx);
};

// CodeEx is the device's own result code; the message names it from the
// device error table and always ends with the code in parentheses.
class EVantEcrError : public EVantError {
public:
    explicit EVantEcrError(int32_t ACodeEx, TTextView AddMsg = {});
};

}  // namespace Vant
