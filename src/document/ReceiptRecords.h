#pragma once
// The records of an item line and of a sales receipt, as command 'K' carries
// them: ASCII fields, each followed by the NUL that separates it.

#include "Field.h"

namespace Vant {

// The price block of an item line on generations 1, 2, 6 and 8.
struct TVantPriceData {
    TField<2> Department;
    TField<4> Code;
    TField<5> Adjustment;  // percent with two decimals, the magnitude only
    TField<11> Quantity;
    TField<11> Price;
};
static_assert(sizeof(TVantPriceData) == 38);

// The price block of the V03 group: a longer item code and a unit of measure.
struct TVantPriceDataV03 {
    TField<2> Department;
    TField<6> Code;
    TField<5> Adjustment;
    TField<11> Quantity;
    TField<11> Price;
    TField<5> UnitName;
};
static_assert(sizeof(TVantPriceDataV03) == 46);

struct TVantReceiptHeader {
    TField<1> Oper;   // the operation letter
    TField<2> Flags;  // generations 6 and 8: how the operator is printed, in hexadecimal
    TField<1> CopiesNum;
    TField<1> PayType;
    TField<20> PayInfo;  // the payment block: one field of 21 bytes, over its separator
    TField<40> Account;
    TField<3> ItemsCount;
};
static_assert(sizeof(TVantReceiptHeader) == 75);

struct TVantItemData {
    TField<40> Desc;
    TField<2> Flags;  // the low byte of the item flag word, two hexadecimal digits
    TVantPriceData PriceData;
};
static_assert(sizeof(TVantItemData) == 82);

}  // namespace Vant
