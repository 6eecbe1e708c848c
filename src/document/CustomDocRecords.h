#pragma once
// The header of a custom or programmable-form document, as commands 'N' and
// 'P' carry it ahead of the property records: the operation, the flag byte,
// the layout of the original and its copies on the sheet, the payment type
// and the count of records that follow.

#include "Field.h"

namespace Vant {

// The document flags a client gives the close (its Flags).
enum TxVantDocFlags : int32_t {
    VANT_DOCF_PRINT_RECEIPT = 1,  // on the receipt tape, not on an inserted sheet
    VANT_DOCF_REVERSE = 2,        // turned by 180 degrees
    VANT_DOCF_BOTTOM_REJ = 4,     // the inserted sheet leaves downwards
};

// From generation 2 the flag byte carries the index of the impression with
// the fiscal sign in its high four bits.
struct TVantCustomDocHeader {
    TField<1> Oper;        // the operation letter
    TField<2> Flags;       // the flag byte, two hexadecimal digits
    TField<1> HCopiesNum;  // copies across, one digit
    TField<1> VCopiesNum;  // copies down, one digit
    TField<2> VOrigOffset;
    TField<2> HCopyOffset;
    TField<2> VCopyOffset;
    TField<1> PayType;     // one digit
    TField<3> PropsCount;  // 1..300
};
static_assert(sizeof(TVantCustomDocHeader) == 24);

}  // namespace Vant
