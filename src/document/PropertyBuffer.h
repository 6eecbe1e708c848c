#pragma once
// The properties of a custom document or a compound receipt as the driver
// collects them: positioned records, kept exactly as they go on the wire,
// and the vertical order that keeps the fiscal sign and the EKLZ data below
// the mandatory properties. Nothing here talks to the device.

#include <array>
#include <bitset>
#include <cstdint>
#include <span>

#include "Device.h"
#include "Field.h"
#include "PropertyRecords.h"
#include "Types.h"

namespace Vant {

inline constexpr int32_t MaxDocProps = 300;
// The offsets of a fiscal sign or EKLZ data not yet placed, and the largest
// vertical offset of a buffer without checked properties.
inline constexpr int32_t NoFiscalHOffset = -27;
inline constexpr int32_t NoVOffset = INT32_MAX;
inline constexpr int32_t NoMaxVOffset = -1;

// VANT_PROPS_CHECK_VOFFSET: the mandatory kinds, serial number to fiscal
// sign, whose vertical order is kept.
constexpr bool IsCheckedVOffsetKind(uint8_t PropType) { return PropType <= VANT_PT_FISCAL_SIGN; }

struct TPropertyBuffer {
    int32_t FDocPropsCount = 0;
    // Only one of the two is used: the one of the connected device's group.
    std::array<TVantDocPropertyData, MaxDocProps> FDocProps;
    std::array<TVantDocPropertyDataV03, MaxDocProps> FDocPropsV03;
    std::bitset<256> FDocPropTypes;      // the kinds already in the buffer
    TVantPayType FDocPayType = vptCash;  // that of the last payment property
    // The fiscal sign's and the EKLZ data's place, set by their adders once
    // the property is in.
    int32_t FFiscalHOffset = NoFiscalHOffset;
    int32_t FFiscalVOffset = NoVOffset;
    int32_t FEKLZVOffset = NoVOffset;
    int32_t FMaxVOffset = NoMaxVOffset;  // the lowest checked property so far

    // Appends one property: Flags is the flag word already converted, Data is
    // cut to the record's room, RightOffset (0..39) is written only when
    // asked for and only on generations 6 and 8. A refused property changes
    // nothing, neither the bookkeeping nor the next record.
    void AddDocProperty(const TEcrDevice& Device, uint8_t PropType, uint16_t Flags, TConstBytes Data, int32_t HOffset,
                        int32_t VOffset, int32_t RightOffset = 0, bool UseRightOffset = false);

    bool HasPropType(uint8_t PropType) const { return FDocPropTypes.test(PropType); }

    // The buffered records, in the order added, of either layout.
    std::span<const TVantDocPropertyData> Props() const { return std::span(FDocProps).first(size_t(FDocPropsCount)); }
    std::span<const TVantDocPropertyDataV03> PropsV03() const
    {
        return std::span(FDocPropsV03).first(size_t(FDocPropsCount));
    }

    // A new document: empty, with nothing placed. The records themselves
    // stay; the count says none of them is in.
    void Reset()
    {
        ResetPortion();
        FFiscalVOffset = NoVOffset;
        FEKLZVOffset = NoVOffset;
        FMaxVOffset = NoMaxVOffset;
    }
    // A portion of a compound receipt was sent: the buffer empties, but the
    // vertical order spans the whole receipt.
    void ResetPortion()
    {
        FDocPropsCount = 0;
        FDocPropTypes.reset();
        FDocPayType = vptCash;
        FFiscalHOffset = NoFiscalHOffset;
    }
};

}  // namespace Vant
