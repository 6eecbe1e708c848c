#include "Exceptions.h"

#include "MessageTable.h"

namespace Vant {

EBaseError::EBaseError(TText AMessage) : FMessage(std::move(AMessage)), FWhat(TextToUtf8(FMessage)) {}

EOutOfMemory::EOutOfMemory() : EBaseError(TText(MessageText(TMsg::OutOfMemory))) {}

namespace {

TText SystemErrorMessage(int32_t Code, TTextView SystemText)
{
    TText Message(MessageText(TMsg::OSError));
    Message += u":\r\n";
    Message += SystemText;
    Message += u" (";
    Message += IntToText(Code);
    Message += u")";
    return Message;
}

}  // namespace

ESystemError::ESystemError(int32_t AErrorCode, TTextView ASystemText, const char* ACall)
    : EBaseError(SystemErrorMessage(AErrorCode, ASystemText)), FErrorCode(AErrorCode), FCall(ACall)
{
}

EIntOverflow::EIntOverflow() : EBaseError(TText(MessageText(TMsg::IntOverflow))) {}

EListError::EListError(int32_t Index) : EBaseError(FormatMessage(TMsg::ListIndexError, IntToText(Index))) {}

ERegistryError::ERegistryError(TTextView ValueName) : EBaseError(FormatMessage(TMsg::RegInvalidDataType, ValueName)) {}

}  // namespace Vant
