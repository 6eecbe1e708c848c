#include "Encoders.h"

#include <algorithm>
#include <array>
#include <type_traits>

#include "Checked.h"
#include "Codecs.h"
#include "TextCoding.h"
#include "VantErrors.h"

namespace Vant {

namespace {

template <typename... TGeneration>
constexpr uint32_t Generations(TGeneration... Generation)
{
    return ((uint32_t(1) << Generation) | ...);
}

constexpr uint32_t AllGenerations = Generations(1, 2, 3, 6, 7, 8, 9);

struct TOperLetter {
    TVantOperType Oper;
    char Letter;
    uint32_t Generations;  // the generations that take the operation
};

// The day opening and the reports are no document operations: they have no row.
constexpr TOperLetter OperLetters[] = {
    {votSale, '0', AllGenerations},
    {votRefund, '1', AllGenerations},
    {votRefundCashless, 'C', Generations(3, 7, 9)},
    {votVoid, 'A', Generations(1, 2, 6)},
    {votCashIn, '2', AllGenerations},
    {votCashOut, '3', AllGenerations},
    {votBuying, 'D', Generations(3, 6, 8)},
    {votBuyingRefund, 'E', Generations(3, 6, 8)},
    {votBuyingVoid, 'F', Generations(6)},
    {votRefundMixed, 'D', Generations(3, 7, 9)},
};

bool TakesGeneration(uint32_t Set, int32_t Generation)
{
    return Generation >= 0 && Generation < 32 && (Set & (uint32_t(1) << Generation)) != 0;
}

bool IsCashOnly(TVantOperType Oper) { return Oper == votCashIn || Oper == votCashOut; }

struct TPriceLimits {
    int32_t Adjustment;  // hundredths of a percent
    int32_t Code;
};

// The device of the V03 group takes adjustments up to 100.00 %, but the
// five characters of the field hold 99.99 at most: a 100 % adjustment is
// refused here rather than written over the separator that follows.
template <typename TBlock>
constexpr TPriceLimits PriceLimits =
    std::is_same_v<TBlock, TVantPriceDataV03> ? TPriceLimits{9999, 999999} : TPriceLimits{9999, 9999};

// Quantity / 10^QuantityPrec x Price above the largest amount. The product
// can need more than 64 bits (2 147 483 647 times 99 999 999.99), so the
// bound is divided instead: for positive integers Q x P > L exactly when
// Q > L / P, rounded down.
bool LineSumExceeds(int32_t Quantity, int32_t QuantityPrec, TMoney Price)
{
    if (Price.Raw() == 0) return false;
    int64_t Limit = VANT_MAX_SUM.Raw();
    for (int32_t i = 0; i < QuantityPrec; ++i) Limit *= 10;
    return int64_t(Quantity) > Limit / Price.Raw();
}

template <typename TBlock>
uint16_t FillPrice(const TEcrDevice& Device, const TDocState& Doc, const TPriceLine& Line, TBlock& Block)
{
    constexpr bool V03Block = std::is_same_v<TBlock, TVantPriceDataV03>;
    constexpr TPriceLimits Limits = PriceLimits<TBlock>;
    Block = {};
    uint16_t Result = 0;
    const bool CashOnly = IsCashOnly(Doc.GetCurrentOper());

    if (!CashOnly) {
        if (V03Block || Device.HasItemTax()) {
            if (Line.TaxIndex < 0 || Line.TaxIndex > 15) throw EVantInvalidArg(VANT_IAE_INVALID_TAX_INDEX);
            Result = uint16_t(V03Block ? Line.TaxIndex << 8 : Line.TaxIndex);
        }
        if constexpr (V03Block) EncodeString(Line.UnitName, Block.UnitName.Bytes(), Device.FCodingType, false);
    }

    // An amount adjustment given as zero or less is a discount of that magnitude.
    TMoney Price = Line.Price;
    if ((Line.ItemType == vitAmountAdj || Line.ItemType == vitVoidAmountAdj) && Price.Raw() <= 0) {
        // Beyond the largest amount either way, and its magnitude may not exist.
        if (Price.Raw() < -VANT_MAX_SUM.Raw()) throw EVantInvalidArg(VANT_IAE_INVALID_ITEM_SUM);
        Price = TMoney::FromRaw(-Price.Raw());
        Result |= ItemFlagNegative;
    }
    if (Price.Raw() < 0 || Price > VANT_MAX_SUM) throw EVantInvalidArg(VANT_IAE_INVALID_ITEM_SUM);
    EncodeSum(Price, Block.Price.Bytes());
    if (CashOnly) return Result;  // a cash-in or cash-out line carries only its amount

    if (Line.ItemIsTare) Result |= ItemFlagTare;
    // A programmable form has no department unless the control tape needs one.
    const bool Form = Doc.GetDocStatus() == vdsForm;
    if (!Form || Device.FEKLZSupported) {
        if (Line.Department < 0 || Line.Department > 99 || (Device.FEKLZSupported && Line.Department == 0))
            throw EVantInvalidArg(VANT_IAE_INVALID_DEPARTMENT);
        EncodeNumber(Line.Department, 0, false, Block.Department.Bytes());
    }
    if (Form) return Result;

    if (Line.Code < 0 || Line.Code > Limits.Code) throw EVantInvalidArg(VANT_IAE_INVALID_ITEM_CODE);
    EncodeNumber(Line.Code, 0, false, Block.Code.Bytes());

    const int32_t Magnitude = Line.Adjustment < 0 ? CheckedSub<int32_t>(0, Line.Adjustment) : Line.Adjustment;
    if (Magnitude > Limits.Adjustment) throw EVantInvalidArg(VANT_IAE_INVALID_ADJUSTMENT);
    if (Magnitude > 0) EncodeNumber(Magnitude, 2, true, Block.Adjustment.Bytes());
    if (Line.Adjustment < 0) Result |= ItemFlagNegative;

    if (Line.Quantity < 0) return Result;  // a line without quantity
    if (Line.QuantityPrec < 0 || Line.QuantityPrec > 3) throw EVantInvalidArg(VANT_IAE_INVALID_QUAN_PREC);
    if (LineSumExceeds(Line.Quantity, Line.QuantityPrec, Price)) throw EVantInvalidArg(VANT_IAE_TOTAL_OVERFLOW);
    EncodeNumber(Line.Quantity, Line.QuantityPrec, true, Block.Quantity.Bytes());
    return Result;
}

struct TPrintFlagBit {
    int32_t Mask;
    int32_t Value;  // the bits of Mask that give Bit
    uint16_t Bit;
};

// VANT_PROPF_FONT_14X30 is 2, VANT_PROPF_FONT_10X30 is 3 (both low bits);
// the other property flags add nothing to the word.
constexpr TPrintFlagBit PrintFlagBits[] = {
    {2, 0, 0x0020},        // neither large font
    {3, 3, 0x1000},        // VANT_PROPF_FONT_10X30
    {8, 8, 0x2000},        // VANT_PROPF_DOUBLE_WIDTH
    {16, 16, 0x4000},      // VANT_PROPF_DOUBLE_HEIGHT
    {1024, 1024, 0x8000},  // VANT_PROPF_NO_JOURNAL
};

}  // namespace

char ConvertOperType(int32_t Oper, const TEcrDevice& Device)
{
    for (const TOperLetter& Row : OperLetters) {
        if (int32_t(Row.Oper) != Oper) continue;
        if (!TakesGeneration(Row.Generations, Device.FGeneration))
            throw EVantInvalidArg(VANT_IAE_UNSUPPORTED_OPER_TYPE);
        return Row.Letter;
    }
    throw EVantInvalidArg(VANT_IAE_INVALID_OPER_TYPE);
}

uint16_t FillPriceData(const TEcrDevice& Device, const TDocState& Doc, const TPriceLine& Line, TVantPriceData& Block)
{
    return FillPrice(Device, Doc, Line, Block);
}

uint16_t FillPriceData(const TEcrDevice& Device, const TDocState& Doc, const TPriceLine& Line, TVantPriceDataV03& Block)
{
    return FillPrice(Device, Doc, Line, Block);
}

char FillPayInfo(const TEcrDevice& Device, TVantOperType CurrentOper, int32_t PayType, TMoney PayCash,
                 TMoney PayCashless, TBytes CorePayInfo)
{
    if (PayType < vptCash || PayType > vptProg3) throw EVantInvalidArg(VANT_IAE_INVALID_PAY_TYPE);
    if (IsCashOnly(CurrentOper)) {
        if (PayType != vptCash) throw EVantInvalidArg(VANT_IAE_FORBIDDEN_PAY_TYPE);
        return '0';
    }
    if (PayCash.Raw() < 0 || PayCash > VANT_MAX_SUM) throw EVantInvalidArg(VANT_IAE_INVALID_PAY_SUM);
    // Two amounts of eleven characters at most, each with its NUL.
    std::array<uint8_t, 24> Texts{};
    size_t Used = size_t(EncodeSum(PayCash, Texts)) + 1;
    if (PayType != vptCash) {
        if (!Device.TakesCashlessPayment()) throw EVantInvalidArg(VANT_IAE_UNSUPPORTED_PAY_TYPE);
        if (PayCashless.Raw() < 0 || PayCashless.Raw() > VANT_MAX_SUM.Raw() - PayCash.Raw())
            throw EVantInvalidArg(VANT_IAE_INVALID_PAY_SUM);
        Used += size_t(EncodeSum(PayCashless, TBytes(Texts).subspan(Used))) + 1;
    }
    if (Used > CorePayInfo.size()) throw EVantInvalidArg(VANT_IAE_INVALID_PAY_SUM);
    std::fill(CorePayInfo.begin(), CorePayInfo.end(), uint8_t(0));
    std::copy_n(Texts.begin(), Used, CorePayInfo.begin());
    return char('0' + PayType);
}

void RequireAccount(const TEcrDevice& Device, TTextView Account)
{
    const bool Digits =
        !Account.empty() && std::ranges::all_of(Account, [](char16_t C) { return C >= u'0' && C <= u'9'; });
    if (Device.IsFirstGeneration() && !Digits) throw EVantInvalidArg(VANT_IAE_INVALID_ACCOUNT);
}

uint16_t ConvertFlagsV03(int32_t Flags, const TEcrDevice& Device)
{
    if (!Device.IsV03()) return 0;
    uint16_t Word = 0;
    for (const TPrintFlagBit& Row : PrintFlagBits)
        if ((Flags & Row.Mask) == Row.Value) Word |= Row.Bit;
    return Word;
}

}  // namespace Vant
