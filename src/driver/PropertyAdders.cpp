/*
 * Turns a request for one printed element into a record of kind, flag word, data bytes and offsets
 * in FProps. The work runs inside Command, directly or through AddOnceOnly, and starts with
 * RequirePropertyDocument, so a document other than a standard receipt must be open first. The
 * checks and the encoding come before AddDocProperty, which lets a refused argument leave the
 * buffer untouched. Calls depend on one another through FProps: RequireAbsent and AddPay look at
 * what earlier calls appended, and AddPay, AddFiscalSign and AddEKLZData leave notes there after a
 * successful append.
 */
#include "VantrelFPrt.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "Codecs.h"
#include "Encoders.h"
#include "TextCoding.h"
#include "VantErrors.h"

// The adders of a document's positioned properties: a custom or form
// document on generations 1, 2, 6 and 8, a compound receipt on the V03
// group. Each checks, in its own order, what the device and the open document
// allow, builds the property's flag word and data, and appends one record to
// the driver's buffer. Nothing goes to the device until the document is sent.

namespace Vant {

namespace {

// What a second property of a kind that the document holds once is called.

constexpr int32_t HeaderLineCount = 4;
// The upper bound fits in four bits: the document adjustments shift the index left by 8, so 15
// becomes 0x0F00 and stays clear of the line bits in the low byte.
constexpr int32_t MaxTaxIndex = 15;
constexpr int32_t MaxPercentAdj = 10000;  // 100.00 %

// The item line's bits of the flag word: bits 0-1 tell the line (0 percent
// adjustment, 1 amount adjustment, 2 item), bit 3 marks a void.
constexpr uint16_t LineAmountAdj = 0x01;
// The line bits combine with LineVoid: a voided item line on the V03 group is 0x02 | 0x08 = 0x0A.
constexpr uint16_t LineItem = 0x02;
constexpr uint16_t LineVoid = 0x08;
constexpr uint16_t LineNegative = 0x80;  // a discount
// The fixed flag byte of the change outside the V03 group.
constexpr uint16_t ChangeFlags = 0x30;
// Which copies print the line.
constexpr uint16_t OnOriginal = 0x10;
// Both copy bits are set when the matching NO_ flag is missing, so a caller that passes no flags
// gets the line on the original and on the copies.
constexpr uint16_t OnCopies = 0x20;
constexpr uint16_t BarcodeDoubleDensity = 0x01;

// The data of a property with room for its NUL; an item line needs more.
using TPropData = std::array<uint8_t, 41>;
using TItemBlock = std::array<uint8_t, 46>;

// Compares with the whole mask: a Flag made of several bits counts as given only when all of them
// are set in Flags.
bool Has(int32_t Flags, int32_t Flag) { return (Flags & Flag) == Flag; }

bool IsOneOf(TVantOperType Oper, std::initializer_list<TVantOperType> Accepted)
{
    return std::find(Accepted.begin(), Accepted.end(), Oper) != Accepted.end();
}

// Finds a duplicate by asking the buffer for the kind, so it sees what was appended earlier to the
// same buffer. Detail goes into the exception to tell which property was repeated.
void RequireAbsent(const TPropertyBuffer& Props, uint8_t PropType, TDetail Detail)
{
    if (Props.HasPropType(PropType)) throw EVantDuplication(PropType, Detail);
}

// Accepts 0 to 15. AddTaxSum narrows this further, because its index selects a property kind
// instead of filling a field of the word.
void RequireTaxIndex(int32_t TaxIndex)
{
    if (TaxIndex < 0 || TaxIndex > MaxTaxIndex) throw EVantInvalidArg(VANT_IAE_INVALID_TAX_INDEX);
}

// The flag byte of a free text line outside the V03 group.
uint16_t CustomFlags(int32_t Flags)
{
    uint16_t Byte = 0;
    if (Has(Flags, VANT_PROPF_FONT_9X9)) Byte |= 0x01;
    if (Has(Flags, VANT_PROPF_DOUBLE_WIDTH)) Byte |= 0x02;
    if (Has(Flags, VANT_PROPF_DOUBLE_HEIGHT)) Byte |= 0x04;
    if (Has(Flags, VANT_PROPF_UNDERLINE)) Byte |= 0x08;
    // The two copy flags are negative in the interface and positive in the byte. Flags of 0
    // therefore give 0x10 | 0x20 = 0x30, not an empty byte.
    if (!Has(Flags, VANT_PROPF_NO_ORIGINAL)) Byte |= OnOriginal;
    if (!Has(Flags, VANT_PROPF_NO_COPY)) Byte |= OnCopies;
    // 0xC0 already contains 0x40, so when both journal flags are given the result is that of the
    // second line, whatever the order of these two tests.
    if (Has(Flags, VANT_PROPF_JOURNAL_LINE2)) Byte |= 0xC0;
    if (Has(Flags, VANT_PROPF_JOURNAL_LINE1)) Byte |= 0x40;
    return Byte;
}

// The item bits of a line and whether its adjustment goes into the price block.
struct TItemBits {
    uint16_t Bits;
    bool KeepsAdjustment;
};

// Maps the item type and the voided flag to the line bits. Voided matters only for the three plain
// types on the V03 group; the vitVoid types carry the void bit whatever it says.
TItemBits ItemBits(TVantItemType ItemType, bool V03, bool Voided)
{
    switch (ItemType) {
    case vitItem:
        // Outside the V03 group an item line has no line bits, and the voided flag adds none here.
        // Its adjustment travels in the price block instead of on a line of its own.
        if (!V03) return {0, true};
        // The cast is needed because Voided is known only at run time, and braces do not allow a
        // narrowing from int. The void cases below are constants that fit, so they do without it.
        return {uint16_t(LineItem | (Voided ? LineVoid : 0)), false};
    case vitPercentAdj:
        return {uint16_t(Voided ? LineVoid : 0), true};
    case vitAmountAdj:
        return {uint16_t(LineAmountAdj | (Voided ? LineVoid : 0)), false};
    case vitVoidItem:
        return {LineItem | LineVoid, false};
    case vitVoidPercentAdj:
        return {LineVoid, true};
    case vitVoidAmountAdj:
        return {LineAmountAdj | LineVoid, false};
    }
    // Reached only by a value that matches no case. AddItem checks the range of the type before it
    // calls.
    return {0, false};
}

// Takes the raw integer because AddItem asks before it has checked the range and converted the
// value to TVantItemType.
bool IsAdjustmentLine(int32_t ItemType)
{
    return ItemType == vitPercentAdj || ItemType == vitAmountAdj || ItemType == vitVoidPercentAdj ||
           ItemType == vitVoidAmountAdj;
}

// A compound receipt of a buying or its refund takes no payment or tax-sum
// line: while one that this connection opened is cached or open, they are
// passed over without an error.
bool IsBuying(TVantOperType Oper) { return Oper == votBuying || Oper == votBuyingRefund; }

// The view covers the whole array, trailing NULs included, so the array's type decides how many
// bytes are handed over: 41 for a plain property, 46 for an item, 40 for a barcode.
template <size_t N>
TConstBytes Bytes(const std::array<uint8_t, N>& Data)
{
    return Data;
}

}  // namespace

// The connection is checked first, then the document: without one the error is EVantNoDocument,
// while an open standard receipt is refused because it takes its lines through AddReceiptItem.
// Other states pass, and the adders themselves tell a form from the rest.
void TVantrelFPrt::RequirePropertyDocument() const
{
    RequireConnected();
    if (GetDocStatus() == vdsClosed) throw EVantNoDocument();
    if (GetDocStatus() == vdsReceipt) throw EVantForbidden(TDetail::PropertiesInReceipt);
}

// Works in three stages: the type is checked against the generation and the operation, the price
// record of that generation is filled, and the flag word is put together from three sources. The
// append comes last, so a throw from an earlier stage leaves no half-made item in the buffer.
void TVantrelFPrt::AddItem(int32_t ItemType, TMoney Price, bool ItemIsTare, int32_t Department, int32_t Code,
                           int32_t Adjustment, int32_t Quantity, int32_t QuantityPrec, int32_t TaxIndex,
                           TTextView UnitName, int32_t Flags, int32_t HOffset, int32_t VOffset, int32_t RightOffset)
{
    Command([&] {
        RequirePropertyDocument();
        // Only a form is held to a single item here; in a compound receipt the item lines may
        // repeat.
        if (GetDocStatus() == vdsForm) RequireAbsent(FProps, VANT_PT_ITEM, TDetail::PropItem);
        const bool V03 = FDevice.IsV03();
        if (ItemType == vitVoidItem && !V03) throw EVantInvalidArg(VANT_IAE_UNSUPPORTED_ITEM_TYPE);
        if (IsAdjustmentLine(ItemType)) {
            if (!V03) throw EVantInvalidArg(VANT_IAE_UNSUPPORTED_ITEM_TYPE);
            // Adjustment lines go with these eight operations only. Others, such as cash in and
            // cash out, are refused with an error of their own, distinct from that of a generation
            // without such lines.
            if (!IsOneOf(GetCurrentOper(), {votSale, votRefund, votRefundCashless, votVoid, votBuying, votBuyingRefund,
                                            votBuyingVoid, votRefundMixed}))
                throw EVantInvalidArg(VANT_IAE_FORBIDDEN_ITEM_TYPE);
        }
        // Must stay ahead of the cast below: the checks above test for particular types, so a
        // number outside the range passes them and is caught only here.
        if (ItemType < vitItem || ItemType > vitVoidAmountAdj) throw EVantInvalidArg(VANT_IAE_INVALID_ITEM_TYPE);

        const auto Type = TVantItemType(ItemType);
        const TItemBits Item = ItemBits(Type, V03, Has(Flags, VANT_PROPF_VOIDED));
        // The percentage is the whole content of such a line, so zero is refused. The amount types
        // are not tested, since their Adjustment is dropped below.
        if (Adjustment == 0 && (Type == vitPercentAdj || Type == vitVoidPercentAdj))
            throw EVantInvalidArg(VANT_IAE_INVALID_ADJUSTMENT);

        // Adjustment is passed on only where ItemBits keeps it. On the V03 group an item given 500
        // is filled with 0, while a percent line given 500 keeps it; an item on the other
        // generations keeps it too.
        const TPriceLine Line{.ItemType = Type,
                              .ItemIsTare = ItemIsTare,
                              .Price = Price,
                              .Department = Department,
                              .Code = Code,
                              .Adjustment = Item.KeepsAdjustment ? Adjustment : 0,
                              .Quantity = Quantity,
                              .QuantityPrec = QuantityPrec,
                              .TaxIndex = TaxIndex,
                              .UnitName = UnitName};
        // Starts as NULs, and the price record is copied to its front, so the bytes after a
        // shorter record stay NUL. The copy does not check for room: a record that grows beyond 46
        // bytes needs a larger TItemBlock.
        TItemBlock Block{};
        uint16_t PriceFlags = 0;
        if (V03) {
            TVantPriceDataV03 Price03;
            PriceFlags = FillPriceData(FDevice, FDocState, Line, Price03);
            std::ranges::copy(RecordBytes(Price03), Block.begin());
        } else {
            TVantPriceData PriceData;
            PriceFlags = FillPriceData(FDevice, FDocState, Line, PriceData);
            std::ranges::copy(RecordBytes(PriceData), Block.begin());
        }
        // The three sources are merged by OR, so a bit set by one cannot be cleared by another:
        // the line bits, what FillPriceData reports about the price, and the caller's print flags.
        const uint16_t Word = Item.Bits | PriceFlags | ConvertFlagsV03(Flags, FDevice);
        FProps.AddDocProperty(FDevice, VANT_PT_ITEM, Word, Bytes(Block), HOffset, VOffset, RightOffset, true);
    });
}

void TVantrelFPrt::AddTotal(int32_t Flags, int32_t HOffset, int32_t VOffset, int32_t RightOffset)
{
    Command([&] {
        RequirePropertyDocument();
        // A form takes no total at all, so this refusal comes before the duplicate check.
        if (GetDocStatus() == vdsForm) throw EVantForbidden(TDetail::DocTotal);
        RequireAbsent(FProps, VANT_PT_TOTAL, TDetail::PropTotal);
        FProps.AddDocProperty(FDevice, VANT_PT_TOTAL, ConvertFlagsV03(Flags, FDevice), {}, HOffset, VOffset,
                              RightOffset, true);
    });
}

// PayInfo is accepted and not used.
void TVantrelFPrt::AddPay(int32_t PayType, TMoney PayCash, TMoney PayCashless, TTextView /*PayInfo*/, int32_t Flags,
                          int32_t HOffset, int32_t VOffset, int32_t RightOffset)
{
    Command([&] {
        RequirePropertyDocument();
        // Returns before the arguments are looked at, so a wrong payment type or sum also passes
        // without an error here. A closed document is still reported, because that check has
        // already run.
        if (IsBuying(Oper1)) return;
        if (GetDocStatus() == vdsForm && FDevice.IsFirstGeneration()) throw EVantForbiddenVersion(TDetail::Payment);
        // No change is given back on a payment by credit or card.
        if ((PayType == vptCredit || PayType == vptCard) && FProps.HasPropType(VANT_PT_CHANGE))
            throw EVantForbidden(TDetail::ChangeSum);
        TPropData Data{};
        // The return value is dropped. CloseReceipt puts it in the receipt header, whereas here
        // the V03 word takes the payment type itself, in the next step.
        FillPayInfo(FDevice, GetCurrentOper(), PayType, PayCash, PayCashless, Data);
        uint16_t Word = ConvertFlagsV03(Flags, FDevice);
        if (FDevice.IsV03()) Word |= uint16_t(PayType);
        FProps.AddDocProperty(FDevice, VANT_PT_PAY, Word, Bytes(Data), HOffset, VOffset, RightOffset, true);
        // Noted only once the record is in the buffer. With several payments the last one appended
        // decides the value.
        FProps.FDocPayType = TVantPayType(PayType);
    });
}

void TVantrelFPrt::AddChange(int32_t Flags, int32_t HOffset, int32_t VOffset, int32_t RightOffset)
{
    Command([&] {
        RequirePropertyDocument();
        // Outside the V03 group the caller's Flags are not read: the word is 0x30 even when a
        // print flag was given.
        const uint16_t Word = FDevice.IsV03() ? ConvertFlagsV03(Flags, FDevice) : ChangeFlags;
        FProps.AddDocProperty(FDevice, VANT_PT_CHANGE, Word, {}, HOffset, VOffset, RightOffset, true);
    });
}

void TVantrelFPrt::AddTaxSum(int32_t TaxIndex, int32_t Flags, int32_t HOffset, int32_t VOffset, int32_t RightOffset)
{
    Command([&] {
        RequirePropertyDocument();
        // Tests Oper1, while the list below tests GetCurrentOper(). votBuying in that list
        // therefore matters only when the current operation is a buying and Oper1 is neither a
        // buying nor its refund.
        if (IsBuying(Oper1)) return;
        if (!FDevice.HasTaxes()) throw EVantUnsupported(TDetail::Taxes);
        if (!IsOneOf(GetCurrentOper(), {votSale, votBuying})) throw EVantForbidden(TDetail::Taxes);
        RequireTaxIndex(TaxIndex);
        // Only the first five taxes have a tax-sum kind of their own: 15 plus
        // a higher index is the kind of the fiscal sign, the EKLZ data and
        // others, and would pass for them in the duplicate and mandatory
        // checks of the document.
        if (TaxIndex > VANT_PT_TAX4 - VANT_PT_TAX0) throw EVantInvalidArg(VANT_IAE_INVALID_TAX_INDEX);
        // Relies on the five tax kinds having consecutive numbers: with VANT_PT_TAX0 at 15, index
        // 3 gives 18. The duplicate check works on this kind, so sums of different taxes can stand
        // together in one document.
        const auto PropType = uint8_t(VANT_PT_TAX0 + TaxIndex);
        RequireAbsent(FProps, PropType, TDetail::PropTaxSum);
        FProps.AddDocProperty(FDevice, PropType, ConvertFlagsV03(Flags, FDevice), {}, HOffset, VOffset, RightOffset,
                              true);
    });
}

void TVantrelFPrt::AddDocPercentAdj(int32_t Value, int32_t TaxIndex, int32_t Flags, int32_t HOffset, int32_t VOffset,
                                    int32_t RightOffset)
{
    Command([&] {
        RequirePropertyDocument();
        if (!FDevice.IsV03()) throw EVantUnsupported(TDetail::DocAdjustments);
        if (IsOneOf(GetCurrentOper(), {votCashIn, votCashOut})) throw EVantForbidden(TDetail::DocAdjustments);
        // Value is in hundredths of a percent and signed: -525 is a discount of 5.25 %. The range
        // check also keeps the smallest integer, which has no positive counterpart, away from
        // std::abs below.
        if (Value == 0 || Value < -MaxPercentAdj || Value > MaxPercentAdj)
            throw EVantInvalidArg(VANT_IAE_INVALID_ADJUSTMENT);
        RequireTaxIndex(TaxIndex);
        // The tax goes into the high byte and the line bits into the low one. Tax 3 with a
        // discount adds 0x0300 and 0x80, that is 0x0380, to the converted print flags.
        uint16_t Word = ConvertFlagsV03(Flags, FDevice) | uint16_t(TaxIndex << 8);
        if (Value < 0) Word |= LineNegative;
        if (Has(Flags, VANT_PROPF_VOIDED)) Word |= LineVoid;
        TPropData Data{};
        // Only the magnitude is encoded; the sign is already in the word as LineNegative. For -525
        // the number handed over is 525.
        EncodeNumber(std::abs(Value), 2, true, Data);
        FProps.AddDocProperty(FDevice, VANT_PT_ADJUSTMENT, Word, Bytes(Data), HOffset, VOffset, RightOffset, true);
    });
}

void TVantrelFPrt::AddDocAmountAdj(TMoney Value, int32_t TaxIndex, int32_t Flags, int32_t HOffset, int32_t VOffset,
                                   int32_t RightOffset)
{
    Command([&] {
        RequirePropertyDocument();
        if (!FDevice.IsV03()) throw EVantUnsupported(TDetail::DocAdjustments);
        if (IsOneOf(GetCurrentOper(), {votCashIn, votCashOut})) throw EVantForbidden(TDetail::DocAdjustments);
        // Unlike the percent adjustment, an amount of zero is accepted. The limits are the same in
        // both directions.
        if (Value.Raw() < -VANT_MAX_SUM.Raw() || Value > VANT_MAX_SUM)
            throw EVantInvalidArg(VANT_IAE_INVALID_ADJUSTMENT);
        RequireTaxIndex(TaxIndex);
        // LineAmountAdj is what tells this record from a percent adjustment, since both are
        // appended under VANT_PT_ADJUSTMENT.
        uint16_t Word = ConvertFlagsV03(Flags, FDevice) | uint16_t(TaxIndex << 8) | LineAmountAdj;
        if (Value.Raw() <= 0) Word |= LineNegative;
        if (Has(Flags, VANT_PROPF_VOIDED)) Word |= LineVoid;
        TPropData Data{};
        // The data holds the amount without its sign, so -150 raw units are encoded as 150. The
        // limit checked above rules out the one value whose negation would overflow.
        EncodeSum(TMoney::FromRaw(Value.Raw() < 0 ? -Value.Raw() : Value.Raw()), Data);
        FProps.AddDocProperty(FDevice, VANT_PT_ADJUSTMENT, Word, Bytes(Data), HOffset, VOffset, RightOffset, true);
    });
}

// A property the device fills in itself and prints once in a document: no
// data of the client's, only its place and print flags.
void TVantrelFPrt::AddOnceOnly(uint8_t PropType, TDetail DupDetail, int32_t Flags, int32_t HOffset, int32_t VOffset)
{
    // The public adders that end here have no Command of their own, so the whole operation, checks
    // included, runs in this one.
    Command([&] {
        RequirePropertyDocument();
        RequireAbsent(FProps, PropType, DupDetail);
        FProps.AddDocProperty(FDevice, PropType, ConvertFlagsV03(Flags, FDevice), {}, HOffset, VOffset);
    });
}

void TVantrelFPrt::AddSerialNumber(int32_t Flags, int32_t HOffset, int32_t VOffset)
{
    AddOnceOnly(VANT_PT_SERIAL_NUMBER, TDetail::PropSerialNumber, Flags, HOffset, VOffset);
}

void TVantrelFPrt::AddHeaderLine(int32_t LineNum, int32_t Flags, int32_t HOffset, int32_t VOffset)
{
    Command([&] {
        RequirePropertyDocument();
        if (LineNum < 1 || LineNum > HeaderLineCount) throw EVantInvalidArg(VANT_IAE_INVALID_HEADER_LINE);
        const auto PropType = uint8_t(VANT_PT_HEADER_LINE1 - 1 + LineNum);
        RequireAbsent(FProps, PropType, TDetail::PropHeaderLine);
        FProps.AddDocProperty(FDevice, PropType, ConvertFlagsV03(Flags, FDevice), {}, HOffset, VOffset);
    });
}

void TVantrelFPrt::AddDateTime(int32_t Flags, int32_t HOffset, int32_t VOffset)
{
    AddOnceOnly(VANT_PT_DATE_TIME, TDetail::PropDateTime, Flags, HOffset, VOffset);
}

void TVantrelFPrt::AddOperInfo(int32_t OperInfo, int32_t Flags, int32_t HOffset, int32_t VOffset)
{
    Command([&] {
        RequirePropertyDocument();
        RequireAbsent(FProps, VANT_PT_OPER_INFO, TDetail::PropOperInfo);
        uint16_t Word = ConvertFlagsV03(Flags, FDevice);
        // The first two generations print the operator their own way.
        if (FDevice.ChoosesOperInfo()) {
            // OperInfo is checked only where it is used: on a device without the choice, an
            // out-of-range value is ignored. It enters the word unshifted, unlike in CloseReceipt,
            // which multiplies it by 64 for the receipt header.
            if (OperInfo < voiNumber || OperInfo > voiNumberName) throw EVantInvalidArg(VANT_IAE_INVALID_OPER_INFO);
            Word |= uint16_t(OperInfo);
        }
        FProps.AddDocProperty(FDevice, VANT_PT_OPER_INFO, Word, {}, HOffset, VOffset);
    });
}

void TVantrelFPrt::AddDocNumber(int32_t Flags, int32_t HOffset, int32_t VOffset)
{
    AddOnceOnly(VANT_PT_DOC_NUMBER, TDetail::PropDocNumber, Flags, HOffset, VOffset);
}

void TVantrelFPrt::AddReceiptNumber(int32_t Flags, int32_t HOffset, int32_t VOffset)
{
    Command([&] {
        RequirePropertyDocument();
        // The restriction concerns forms only; a compound receipt on the first generation passes
        // on to the duplicate check.
        if (GetDocStatus() == vdsForm && FDevice.IsFirstGeneration())
            throw EVantForbiddenVersion(TDetail::ReceiptNumber);
        RequireAbsent(FProps, VANT_PT_RECEIPT_NUMBER, TDetail::PropReceiptNumber);
        FProps.AddDocProperty(FDevice, VANT_PT_RECEIPT_NUMBER, ConvertFlagsV03(Flags, FDevice), {}, HOffset, VOffset);
    });
}

void TVantrelFPrt::AddAccount(TTextView Account, int32_t Flags, int32_t HOffset, int32_t VOffset)
{
    Command([&] {
        RequirePropertyDocument();
        RequireAbsent(FProps, VANT_PT_ACCOUNT, TDetail::PropAccount);
        // The account is checked against the device and encoded into a local array before the
        // append, so a throw from either step leaves the document without an account and the call
        // can be repeated.
        RequireAccount(FDevice, Account);
        TPropData Data{};
        EncodeString(Account, Data, CodingType(), false);
        FProps.AddDocProperty(FDevice, VANT_PT_ACCOUNT, ConvertFlagsV03(Flags, FDevice), Bytes(Data), HOffset, VOffset);
    });
}

void TVantrelFPrt::AddTaxPayerNumber(int32_t Flags, int32_t HOffset, int32_t VOffset)
{
    AddOnceOnly(VANT_PT_TAX_PAYER_NUMBER, TDetail::PropTaxPayerNumber, Flags, HOffset, VOffset);
}

void TVantrelFPrt::AddFiscalSign(int32_t Flags, int32_t HOffset, int32_t VOffset)
{
    Command([&] {
        RequirePropertyDocument();
        RequireAbsent(FProps, VANT_PT_FISCAL_SIGN, TDetail::PropFiscalSign);
        if (FDevice.IsV03()) throw EVantUnsupported(TDetail::FiscalSign);
        FProps.AddDocProperty(FDevice, VANT_PT_FISCAL_SIGN, ConvertFlagsV03(Flags, FDevice), {}, HOffset, VOffset);
        // The position is kept beside the record, and only after the append, so a refused sign
        // does not overwrite the stored offsets.
        FProps.FFiscalHOffset = HOffset;
        FProps.FFiscalVOffset = VOffset;
    });
}

void TVantrelFPrt::AddEKLZData(int32_t Flags, int32_t HOffset, int32_t VOffset)
{
    Command([&] {
        RequirePropertyDocument();
        RequireAbsent(FProps, VANT_PT_EKLZ_DATA, TDetail::PropEKLZData);
        if (!FDevice.FEKLZSupported) throw EVantUnsupported(TDetail::EKLZ);
        // A capable device is not enough: the current operation must be a sale, a buying or the
        // refund of either.
        if (!IsOneOf(GetCurrentOper(), {votSale, votRefund, votBuying, votBuyingRefund}))
            throw EVantForbidden(TDetail::EKLZData);
        FProps.AddDocProperty(FDevice, VANT_PT_EKLZ_DATA, ConvertFlagsV03(Flags, FDevice), {}, HOffset, VOffset);
        // Only the vertical offset is kept, whereas the fiscal sign keeps both.
        FProps.FEKLZVOffset = VOffset;
    });
}

void TVantrelFPrt::AddRegNumber(int32_t Flags, int32_t HOffset, int32_t VOffset)
{
    AddOnceOnly(RegNumberPropType, TDetail::PropRegNumber, Flags, HOffset, VOffset);
}

void TVantrelFPrt::AddGraphicHeader(int32_t Flags, int32_t /*HOffset: the header spans the line*/, int32_t VOffset)
{
    Command([&] {
        RequirePropertyDocument();
        // The capability is tested before the duplicate, so an unsupported device gives the same
        // error on every call.
        if (!FDevice.CapGraphicHeaderProperty()) throw EVantUnsupported(TDetail::GraphicHeader);
        RequireAbsent(FProps, VANT_PT_GRAPHIC_HEADER, TDetail::PropGraphicHeader);
        FProps.AddDocProperty(FDevice, VANT_PT_GRAPHIC_HEADER, ConvertFlagsV03(Flags, FDevice), {}, 0, VOffset);
    });
}

void TVantrelFPrt::AddBarcode(int32_t Mask1, int32_t Mask2, int32_t Mask3, int32_t Mask4, int32_t Mask5,
                              bool DoubleDensity, int32_t Flags, int32_t HOffset, int32_t VOffset)
{
    Command([&] {
        RequirePropertyDocument();
        if (!FDevice.HasBarcode()) throw EVantUnsupported(TDetail::Barcode);
        uint16_t Word = ConvertFlagsV03(Flags, FDevice);
        // The copy bits are added here on top of the converted flags, for V03 and other devices
        // alike.
        if (!Has(Flags, VANT_PROPF_NO_ORIGINAL)) Word |= OnOriginal;
        if (!Has(Flags, VANT_PROPF_NO_COPY)) Word |= OnCopies;
        if (DoubleDensity) Word |= BarcodeDoubleDensity;
        // Each pattern as its 32 bits, high word first: exactly the 40 data bytes.
        std::array<uint8_t, 40> Data{};
        const int32_t Masks[] = {Mask1, Mask2, Mask3, Mask4, Mask5};
        for (size_t i = 0; i < 5; ++i) {
            // The conversion to unsigned makes the shift bring in zeros for a negative mask. A
            // first mask of 0x12345678 puts 1234 at offset 0 and 5678 at offset 4; the second
            // starts at 8, and the fifth ends at byte 40.
            const auto Bits = uint32_t(Masks[i]);
            WordToHex(uint16_t(Bits >> 16), TBytes(Data).subspan(i * 8, 4));
            WordToHex(uint16_t(Bits & 0xFFFF), TBytes(Data).subspan(i * 8 + 4, 4));
        }
        FProps.AddDocProperty(FDevice, VANT_PT_BARCODE, Word, Bytes(Data), HOffset, VOffset);
    });
}

void TVantrelFPrt::AddCustom(TTextView Text, int32_t Flags, int32_t HOffset, int32_t VOffset)
{
    Command([&] {
        RequirePropertyDocument();
        // The only adder that uses CustomFlags: the same Flags give a different word on each side
        // of the V03 divide. There is no duplicate check, so a document can take many text lines.
        const uint16_t Word = FDevice.IsV03() ? ConvertFlagsV03(Flags, FDevice) : CustomFlags(Flags);
        TPropData Data{};
        EncodeString(Text, Data, CodingType(), false);
        FProps.AddDocProperty(FDevice, VANT_PT_CUSTOM, Word, Bytes(Data), HOffset, VOffset);
    });
}

}  // namespace Vant
