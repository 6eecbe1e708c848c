/*
 * Builds the messages of the driver's errors and fixes the codes each class carries. The
 * constructors pass a code, an extended code and a text identifier up to EVantError, which joins
 * the fixed text with the detail and hands the result to EBaseError. The device error is the
 * exception: its message is composed beforehand, because the code itself is part of the text.
 */
#include "VantErrors.h"

namespace Vant {

namespace {

// Joins the two without a separator, so a detail has to bring its own; an empty one leaves the
// fixed text as it is.
TText Compose(TMsg Text, TTextView AddMsg)
{
    TText Message(MessageText(Text));
    Message += AddMsg;
    return Message;
}

// For code 5 the result is the fixed text, the table's detail for 5 and then " (5)". A caller's
// AddMsg follows after the parenthesis, parted by a space that is left out when there is nothing
// to add.
TText EcrErrorMessage(int32_t Code, TTextView AddMsg)
{
    TText Message(MessageText(TMsg::EcrError));
    Message += CodeDetail(EcrErrorTable, Code);
    Message += u" (";
    Message += IntToText(Code);
    Message += u")";
    if (!AddMsg.empty()) {
        Message += u' ';
        Message += AddMsg;
    }
    return Message;
}

}  // namespace

EVantError::EVantError(int32_t ACode, int32_t ACodeEx, TText AMessage)
    : EBaseError(std::move(AMessage)), FCode(ACode), FCodeEx(ACodeEx)
{
}

// Composes the message first and delegates, so both constructors set the fields in one place.
EVantError::EVantError(int32_t ACode, int32_t ACodeEx, TMsg AText, TTextView AddMsg)
    : EVantError(ACode, ACodeEx, Compose(AText, AddMsg))
{
}

EVantRequestAborted::EVantRequestAborted() : EVantConnection(VANT_ERR_REQUEST_ABORTED, 0, TMsg::RequestAborted, {}) {}
EVantConnOpened::EVantConnOpened() : EVantConnection(VANT_ERR_CONN_OPENED, 0, TMsg::ConnOpened, {}) {}
EVantConnClosed::EVantConnClosed() : EVantConnection(VANT_ERR_CONN_CLOSED, 0, TMsg::ConnClosed, {}) {}
EVantNoResponse::EVantNoResponse() : EVantConnection(VANT_ERR_NO_RESPONSE, 0, TMsg::NoResponse, {}) {}
EVantUnknownDevice::EVantUnknownDevice() : EVantConnection(VANT_ERR_UNKNOWN_DEVICE, 0, TMsg::UnknownDevice, {}) {}

EVantOperationCancelled::EVantOperationCancelled()
    : EVantError(VANT_ERR_OPERATION_CANCELLED, 0, TMsg::OperationCancelled, {})
{
}

EVantUnsupported::EVantUnsupported(TTextView AddMsg) : EVantError(VANT_ERR_UNSUPPORTED, 0, TMsg::Unsupported, AddMsg) {}

EVantDocOverflow::EVantDocOverflow() : EVantDocError(VANT_ERR_DOC_OVERFLOW, 0, TMsg::DocOverflow, {}) {}
EVantNoDocument::EVantNoDocument() : EVantDocError(VANT_ERR_NO_DOCUMENT, 0, TMsg::NoDocument, {}) {}
EVantDocOpened::EVantDocOpened() : EVantDocError(VANT_ERR_DOC_OPENED, 0, TMsg::DocOpened, {}) {}

EVantForbidden::EVantForbidden(TTextView AddMsg) : EVantDocError(VANT_ERR_DOC_FORBIDDEN, 0, TMsg::Forbidden, AddMsg) {}

EVantForbiddenVersion::EVantForbiddenVersion(TTextView AddMsg)
    : EVantDocError(VANT_ERR_DOC_FORBIDDEN_VERSION, 0, TMsg::ForbiddenVersion, AddMsg)
{
}

EVantDuplication::EVantDuplication(int32_t ACodeEx, TTextView AddMsg)
    : EVantDocError(VANT_ERR_DUPLICATION, ACodeEx, TMsg::Duplication, AddMsg)
{
}

EVantNoProperty::EVantNoProperty(int32_t ACodeEx, TTextView AddMsg)
    : EVantDocError(VANT_ERR_NO_PROPERTY, ACodeEx, TMsg::NoProperty, AddMsg)
{
}

EVantInvalidArg::EVantInvalidArg(int32_t ACodeEx, TTextView AddMsg)
    : EVantError(VANT_ERR_INVALID_ARG, ACodeEx, TMsg::InvalidArg, AddMsg)
{
}

// The same code serves as the extended code and as the key to its text, so the two can't disagree.
// The two arguments select the constructor above, not this one again.
EVantInvalidArg::EVantInvalidArg(TxVantInvalidArgCode ACodeEx)
    : EVantInvalidArg(ACodeEx, CodeDetail(InvalidArgTable, ACodeEx))
{
}

EVantBadResponse::EVantBadResponse(int32_t ACodeEx, TTextView AddMsg)
    : EVantError(VANT_ERR_BAD_RESPONSE, ACodeEx, TMsg::BadResponse, AddMsg)
{
}

// Works as the one-argument EVantInvalidArg does, with the table of bad responses.
EVantBadResponse::EVantBadResponse(TxVantBadResponseCode ACodeEx)
    : EVantBadResponse(ACodeEx, CodeDetail(BadResponseTable, ACodeEx))
{
}

EVantEcrError::EVantEcrError(int32_t ACodeEx, TTextView AddMsg)
    : EVantError(VANT_ERR_ECR_ERROR, ACodeEx, EcrErrorMessage(ACodeEx, AddMsg))
{
}

}  // namespace Vant
