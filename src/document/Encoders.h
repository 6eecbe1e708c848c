#pragma once
// The field encoders the document operations share: the operation letter,
// the price block of an item line, the payment block and the print-flag word
// of the V03 group. They never talk to the device; a refused argument raises
// EVantInvalidArg with its own extended code, and the driver's state is left
// alone (the caller's block may be partly written).
//
// Arguments arrive from COM as 32-bit integers: an enumeration is checked as
// such before it is narrowed, so that 257 is refused and never read as 1.

#include <cstdint>

#include "Device.h"
#include "DocState.h"
#include "Field.h"
#include "Money.h"
#include "ReceiptRecords.h"
#include "Text.h"
#include "Types.h"

namespace Vant {

// The item flag word.
inline constexpr uint16_t ItemFlagTare = 0x0040;
inline constexpr uint16_t ItemFlagNegative = 0x0080;  // a discount: the block carries magnitudes only

// The one-letter operation code for the connected generation.
char ConvertOperType(int32_t Oper, const TEcrDevice& Device);

// One item line. Adjustment is in hundredths of a percent, negative for a
// discount; Quantity is scaled by 10 to the power QuantityPrec and negative
// for a line without quantity.
struct TPriceLine {
    TVantItemType ItemType = vitItem;
    bool ItemIsTare = false;
    TMoney Price;
    int32_t Department = 0;
    int32_t Code = 0;
    int32_t Adjustment = 0;
    int32_t Quantity = -1;
    int32_t QuantityPrec = 0;
    int32_t TaxIndex = 0;
    TTextView UnitName;
};

// The price block of the line and its flag word, for a document in the
// state Doc. Each block is that of its own group of devices: the 38-byte one
// for generations 1, 2, 6 and 8, the 46-byte one for the V03 group.
uint16_t FillPriceData(const TEcrDevice& Device, const TDocState& Doc, const TPriceLine& Line, TVantPriceData& Block);
uint16_t FillPriceData(const TEcrDevice& Device, const TDocState& Doc, const TPriceLine& Line,
                       TVantPriceDataV03& Block);

// The payment block written into CorePayInfo (all of it: the amounts, then
// NULs), and the pay-type character. A cash-in or cash-out document takes
// cash only and carries no amount: its field is left untouched.
char FillPayInfo(const TEcrDevice& Device, TVantOperType CurrentOper, int32_t PayType, TMoney PayCash,
                 TMoney PayCashless, TBytes CorePayInfo);

// An account number the device takes: the first generation takes digits
// only, and at least one.
void RequireAccount(const TEcrDevice& Device, TTextView Account);

// The print-flag word of the V03 group from TxVantPropFlags; 0 elsewhere.
uint16_t ConvertFlagsV03(int32_t Flags, const TEcrDevice& Device);

}  // namespace Vant
