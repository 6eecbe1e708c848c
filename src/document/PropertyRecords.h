#pragma once
// The records of a positioned document property, as the custom document and
// the compound receipt carry them: one printed element with its kind, print
// flags, offsets and data. Three layouts, one per group of devices.

#include <cstddef>
#include <cstdint>

#include "Field.h"

namespace Vant {

// The property kinds as the type library names them. The registration
// number, which the type library numbers 24, travels as kind 25.
enum TxVantDocPropertyType : uint8_t {
    VANT_PT_SERIAL_NUMBER = 0,
    VANT_PT_HEADER_LINE1 = 1,
    VANT_PT_HEADER_LINE2 = 2,
    VANT_PT_HEADER_LINE3 = 3,
    VANT_PT_HEADER_LINE4 = 4,
    VANT_PT_DATE_TIME = 5,
    VANT_PT_OPER_INFO = 6,
    VANT_PT_DOC_NUMBER = 7,
    VANT_PT_RECEIPT_NUMBER = 8,
    VANT_PT_ACCOUNT = 9,
    VANT_PT_TAX_PAYER_NUMBER = 10,
    VANT_PT_ITEM = 11,
    VANT_PT_TOTAL = 12,
    VANT_PT_PAY = 13,
    VANT_PT_CHANGE = 14,
    VANT_PT_TAX0 = 15,
    VANT_PT_TAX1 = 16,
    VANT_PT_TAX2 = 17,
    VANT_PT_TAX3 = 18,
    VANT_PT_TAX4 = 19,
    VANT_PT_FISCAL_SIGN = 20,
    VANT_PT_ADJUSTMENT = 21,
    VANT_PT_EKLZ_DATA = 22,
    VANT_PT_GRAPHIC_HEADER = 23,
    VANT_PT_BARCODE = 98,
    VANT_PT_CUSTOM = 99,
};

// The registration number's kind on the wire.
inline constexpr uint8_t RegNumberPropType = 25;

// The print flags a client gives a property (the Flags of the adders).
enum TxVantPropFlags : int32_t {
    VANT_PROPF_FONT_14X30 = 2,
    VANT_PROPF_FONT_10X30 = 3,
    VANT_PROPF_FONT_9X9 = 4,
    VANT_PROPF_DOUBLE_WIDTH = 8,
    VANT_PROPF_DOUBLE_HEIGHT = 16,
    VANT_PROPF_UNDERLINE = 32,
    VANT_PROPF_NO_ORIGINAL = 64,
    VANT_PROPF_NO_COPY = 128,
    VANT_PROPF_JOURNAL_LINE1 = 256,
    VANT_PROPF_JOURNAL_LINE2 = 512,
    VANT_PROPF_NO_JOURNAL = 1024,
    VANT_PROPF_VOIDED = 2048,
};

// Generations 1, 2 and 6 as it stands, generation 8 after conversion. A
// three-digit vertical offset fills its field and the data follows at once.
// On generations 6 and 8 a money line may carry its right offset in the
// last two bytes of Data.
struct TVantDocPropertyData {
    TField<2> PropType;  // two decimal digits, leading zero
    TField<2> Flags;     // the low byte of the flag word, two hexadecimal digits
    TField<2> HOffset;
    uint8_t VOffset[3] = {};  // no separator of its own
    TField<40> Data;
};
static_assert(sizeof(TVantDocPropertyData) == 53);

// What generation 8 receives: the same fields, with a separator after the
// vertical offset.
struct TVantDocPropertyDataV08 {
    TField<2> PropType;
    TField<2> Flags;
    TField<2> HOffset;
    TField<3> VOffset;
    TField<40> Data;
};
static_assert(sizeof(TVantDocPropertyDataV08) == 54);

// The V03 group: the whole flag word, and room for a longer item line.
struct TVantDocPropertyDataV03 {
    TField<2> PropType;
    TField<4> Flags;  // the flag word, four hexadecimal digits, high byte first
    TField<2> HOffset;
    TField<3> VOffset;
    uint8_t Reserved[5] = {};  // an item's data starts here
    TField<40> Data;

    // An item's 45 bytes: Reserved and the characters of Data together.
    TBytes ItemData() { return RecordBytes(*this).subspan(offsetof(TVantDocPropertyDataV03, Reserved), 45); }
};
static_assert(sizeof(TVantDocPropertyDataV03) == 61);

// The 54-byte form of a 53-byte record, field by field.
TVantDocPropertyDataV08 ConvertPropertyV08(const TVantDocPropertyData& Record);

}  // namespace Vant
