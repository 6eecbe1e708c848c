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
    // Texts with a place, %1, for what they are about.
    SettingsLineNumber,
    SettingsPasswordTooLong,
    NotAnInteger,
    ListIndexError,
    RegInvalidDataType,
    // The property page: its title after the maker's name, labels and messages.
    PageCaption,
    PagePortLabel,
    PageBaudRateLabel,
    PagePasswordLabel,
    PageInternalTimeoutLabel,
    PageExternalTimeoutLabel,
    PageActiveCheck,
    PageVersion,
    ErrorCaption,
};

// The details an operation appends to the message of its error: what it was
// refused, or which property a document holds twice or lacks. Each begins
// with ":\r\n". The numbers are the string resources' identifiers.
enum class TDetail : uint16_t {
    PropertiesInReceipt = 300,
    StandardReceipt,
    CompoundReceipt,
    DocCopy,
    UndecidedReceipt,
    DocAdjustments,
    DocTotal,
    ChangeSum,
    Taxes,
    EKLZData,
    ReceiptNumber,
    Payment,
    FiscalSign,
    GraphicHeader,
    GraphicPrinting,
    Barcode,
    PropSerialNumber,
    PropHeaderLine,
    PropDateTime,
    PropOperInfo,
    PropDocNumber,
    PropReceiptNumber,
    PropAccount,
    PropTaxPayerNumber,
    PropItem,
    PropTotal,
    PropTaxSum,
    PropFiscalSign,
    PropEKLZData,
    PropRegNumber,
    PropGraphicHeader,
    DayOpening,
    XReportByDep,
    XReportByOper,
    Reprint,
    WholeFiscalMemory,
    EKL,
    EKLZ,
    ParamQuery,
    ParamSet,
    TaxRates,
    DepartNames,
    ResourcePrint,
    SerialNumberRead,
    TaxPayerNumberRead,
    RegNumberRead,
    HeaderLinesRead,
    TitlesRead,
    SerialNumberSet,
    TitlesSet,
    OperPasswords,
    Display,
    Feed,
    ExStatus,
    HeaderAhead,
    PropPayment,
    PropChange,
    CustomDocument,
    UndecidedCustomDoc,
};

struct TFixedMessage {
    TMsg Id;
    const char16_t* Text;
};

struct TDetailMessage {
    TDetail Id;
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
extern const std::span<const TDetailMessage> DetailTable;
extern const std::span<const TCodeMessage> EcrErrorTable;
extern const std::span<const TCodeMessage> InvalidArgTable;
extern const std::span<const TCodeMessage> BadResponseTable;

TTextView MessageText(TMsg Id);
// A text with a place, %1 replaced by Arg.
TText FormatMessage(TMsg Id, TTextView Arg);
TTextView DetailText(TDetail Id);

// The detail of a code, or an empty text when the table does not know it.
TTextView CodeDetail(std::span<const TCodeMessage> Table, int32_t Code);

}  // namespace Vant
