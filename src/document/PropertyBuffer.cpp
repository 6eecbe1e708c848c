#include "PropertyBuffer.h"

#include <algorithm>

#include "Codecs.h"
#include "DocumentState.h"
#include "Exceptions.h"
#include "VantErrors.h"

namespace Vant {

namespace {

constexpr int32_t MaxHOffset = 99;
constexpr int32_t MaxVOffset = 999;
constexpr int32_t MaxVOffsetGen1 = 99;
constexpr int32_t MaxRightOffset = 39;

bool InRange(int32_t Value, int32_t Low, int32_t High) { return Value >= Low && Value <= High; }

void CopyData(TConstBytes Data, TBytes Room)
{
    std::copy_n(Data.begin(), std::min(Data.size(), Room.size()), Room.begin());
}

// The offsets in as many digits as they have: the field ends with a NUL of
// its own, except a three-digit vertical offset in the 53-byte record, which
// fills its three bytes.
void PutVOffset(int32_t VOffset, uint8_t (&Field)[3])
{
    TField<3> Digits;
    EncodeNumber(VOffset, 0, false, Digits.Bytes());
    std::copy_n(Digits.FData, 3, Field);
}

// The vertical order against the properties already in the buffer: the fiscal
// sign and the EKLZ data lie strictly below every checked property, no checked
// property (on generation 1 none at all) lies below the fiscal sign, and on a
// device with an EKLZ nothing lies below its data.
void CheckVerticalOrder(const TPropertyBuffer& Buffer, const TEcrDevice& Device, uint8_t PropType, int32_t VOffset)
{
    if (PropType == VANT_PT_FISCAL_SIGN && VOffset <= Buffer.FMaxVOffset)
        throw EVantInvalidArg(VANT_IAE_INVALID_FISCAL_VOFFSET);
    if (PropType == VANT_PT_EKLZ_DATA && VOffset <= Buffer.FMaxVOffset)
        throw EVantInvalidArg(VANT_IAE_INVALID_EKLZ_VOFFSET);
    if ((Device.IsFirstGeneration() || IsCheckedVOffsetKind(PropType)) && VOffset > Buffer.FFiscalVOffset)
        throw EVantInvalidArg(VANT_IAE_INVALID_FISCAL_VOFFSET);
    if (Device.FEKLZSupported && VOffset > Buffer.FEKLZVOffset) throw EVantInvalidArg(VANT_IAE_INVALID_EKLZ_VOFFSET);
}

}  // namespace

void TPropertyBuffer::AddDocProperty(const TEcrDevice& Device, uint8_t PropType, uint16_t Flags, TConstBytes Data,
                                     int32_t HOffset, int32_t VOffset, int32_t RightOffset, bool UseRightOffset)
{
    if (FDocPropsCount >= MaxDocProps || FDocPropsCount >= DocCapacity(Device).DocProps) throw EVantDocOverflow();
    // A kind has two digits: a larger one would be written as another kind.
    if (PropType > 99) throw EIntOverflow();

    const bool WithRightOffset = UseRightOffset && Device.HasRightOffset();
    if (WithRightOffset && !InRange(RightOffset, 0, MaxRightOffset))
        throw EVantInvalidArg(VANT_IAE_INVALID_PROP_OFFSET);
    if (!InRange(HOffset, 0, MaxHOffset)) throw EVantInvalidArg(VANT_IAE_INVALID_PROP_OFFSET);
    if (!InRange(VOffset, 0, Device.IsFirstGeneration() ? MaxVOffsetGen1 : MaxVOffset))
        throw EVantInvalidArg(VANT_IAE_INVALID_PROP_OFFSET);
    CheckVerticalOrder(*this, Device, PropType, VOffset);

    // Every check has passed: the record is written whole, in its slot.
    const size_t Slot = size_t(FDocPropsCount);
    if (Device.IsV03()) {
        TVantDocPropertyDataV03 Record;
        EncodeNumber(PropType, -2, true, Record.PropType.Bytes());
        WordToHex(Flags, Record.Flags.Chars());
        if (PropType == VANT_PT_ITEM)
            CopyData(Data, Record.ItemData());
        else
            CopyData(Data, Record.Data.Chars());
        EncodeNumber(HOffset, 0, false, Record.HOffset.Bytes());
        EncodeNumber(VOffset, 0, false, Record.VOffset.Bytes());
        FDocPropsV03[Slot] = Record;
    } else {
        TVantDocPropertyData Record;
        EncodeNumber(PropType, -2, true, Record.PropType.Bytes());
        ByteToHex(uint8_t(Flags & 0xFF), Record.Flags.Chars());
        CopyData(Data, Record.Data.Chars());
        // The right offset takes the last two bytes of the data, over
        // whatever stood there, and its NUL.
        if (WithRightOffset) EncodeNumber(RightOffset, 0, false, Record.Data.Bytes().last(3));
        EncodeNumber(HOffset, 0, false, Record.HOffset.Bytes());
        PutVOffset(VOffset, Record.VOffset);
        FDocProps[Slot] = Record;
    }

    FDocPropTypes.set(PropType);
    ++FDocPropsCount;
    if (IsCheckedVOffsetKind(PropType)) FMaxVOffset = std::max(FMaxVOffset, VOffset);
}

TVantDocPropertyDataV08 ConvertPropertyV08(const TVantDocPropertyData& Record)
{
    TVantDocPropertyDataV08 Out;
    auto Copy = [](TConstBytes From, TBytes To) { std::copy(From.begin(), From.end(), To.begin()); };
    Copy(Record.PropType.Chars(), Out.PropType.Chars());
    Copy(Record.Flags.Chars(), Out.Flags.Chars());
    Copy(Record.HOffset.Chars(), Out.HOffset.Chars());
    Copy(Record.VOffset, Out.VOffset.Chars());
    Copy(Record.Data.Chars(), Out.Data.Chars());
    return Out;
}

}  // namespace Vant
