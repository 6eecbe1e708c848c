#pragma once
// The library's string table: every message the driver shows, in one place.
// The Windows string-table resource is made from these tables, so a text is
// changed here and nowhere else.

#include <cstdint>
#include <span>

#include "Text.h"

namespace Vant {

// Fixed texts. The numbers are the string resources' identifiers.
enum class TMsg : uint16_t {
    NoError = 100,
    OutOfMemory,
    OSError,
    UnknownError,
    PortOpenError,
    IntOverflow,
    RequestAborted,
    ConnOpened,
    ConnClosed,
    NoResponse,
    UnknownDevice,
    OperationCancelled,
    Unsupported,
    DocOverflow,
    NoDocument,
    DocOpened,
    Forbidden,
    ForbiddenVersion,
    Duplication,
    NoProperty,
    InvalidArg,
    BadResponse,
    EcrError,
    SettingsBadLine,
    UnknownSetting,
    BadSettingValue,
    PasswordNotUnprotected,
};

struct TFixedMessage {
    TMsg Id;
    const char16_t* Text;
};

// One row of a code table: the code, its name in the type library (none for
// the few codes it does not name) and the detail, separator included.
struct TCodeMessage {
    int32_t Code;
    const char* Name;
    const char16_t* Detail;
};

extern const std::span<const TFixedMessage> FixedMessageTable;
extern const std::span<const TCodeMessage> EcrErrorTable;
extern const std::span<const TCodeMessage> InvalidArgTable;
extern const std::span<const TCodeMessage> BadResponseTable;

TTextView MessageText(TMsg Id);

// The detail of a code, or an empty text when the table does not know it.
TTextView CodeDetail(std::span<const TCodeMessage> Table, int32_t Code);

}  // namespace Vant
