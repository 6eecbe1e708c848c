#include "VantrelFPrt.h"

#include <vector>

#include "Codecs.h"
#include "DocumentState.h"
#include "Encoders.h"
#include "VantErrors.h"

// The custom document and the document on a programmable form, of
// generations 1, 2, 6 and 8: opened and filled in the driver alone; only the
// close talks to the device, with the header and every property in one 'N'
// or 'P'. A close is never carried out twice: when its answer fails, the
// device's last document tells whether the document was registered.

namespace Vant {

namespace {

constexpr uint8_t CmdCustomDoc = 'N';
constexpr uint8_t CmdFormDoc = 'P';

constexpr int32_t MaxCopiesNum = 9;
constexpr int32_t MaxDocOffset = 99;
// The copies across start this many print positions right of the fiscal
// sign at least, or they would print over it.
constexpr int32_t FiscalSignWidth = 27;
// The fiscal impression's index has the four high bits of the flag byte.
constexpr int32_t MaxFiscalCopy = 15;

// When a property is mandatory in the document being closed.
enum class TNeed : uint8_t {
    Always,
    FirstGeneration,
    Custom,            // a custom document, not a form
    CustomSale,        // a custom sale
    CustomSaleInCash,  // a custom sale whose last payment gives change
};

struct TMandatory {
    uint32_t Kinds;  // a bit per kind: any one of them will do
    uint8_t CodeEx;  // the kind the error names
    TNeed Need;
    TDetail Detail;
};

constexpr uint32_t Kind(uint8_t PropType) { return uint32_t(1) << PropType; }

// In the order they are looked for.
constexpr TMandatory MandatoryProperties[] = {
    {Kind(VANT_PT_SERIAL_NUMBER), VANT_PT_SERIAL_NUMBER, TNeed::Always, TDetail::PropSerialNumber},
    {Kind(VANT_PT_HEADER_LINE1) | Kind(VANT_PT_HEADER_LINE2) | Kind(VANT_PT_HEADER_LINE3) | Kind(VANT_PT_HEADER_LINE4) |
         Kind(VANT_PT_GRAPHIC_HEADER),
     VANT_PT_HEADER_LINE1, TNeed::Always, TDetail::PropHeaderLine},
    {Kind(VANT_PT_DATE_TIME), VANT_PT_DATE_TIME, TNeed::Always, TDetail::PropDateTime},
    {Kind(VANT_PT_OPER_INFO), VANT_PT_OPER_INFO, TNeed::Always, TDetail::PropOperInfo},
    {Kind(VANT_PT_DOC_NUMBER), VANT_PT_DOC_NUMBER, TNeed::Always, TDetail::PropDocNumber},
    {Kind(VANT_PT_ACCOUNT), VANT_PT_ACCOUNT, TNeed::FirstGeneration, TDetail::PropAccount},
    {Kind(VANT_PT_TAX_PAYER_NUMBER), VANT_PT_TAX_PAYER_NUMBER, TNeed::Always, TDetail::PropTaxPayerNumber},
    {Kind(VANT_PT_ITEM), VANT_PT_ITEM, TNeed::Always, TDetail::PropItem},
    {Kind(VANT_PT_RECEIPT_NUMBER), VANT_PT_RECEIPT_NUMBER, TNeed::Custom, TDetail::PropReceiptNumber},
    {Kind(VANT_PT_TOTAL), VANT_PT_TOTAL, TNeed::Custom, TDetail::PropTotal},
    {Kind(VANT_PT_PAY), VANT_PT_PAY, TNeed::CustomSale, TDetail::PropPayment},
    {Kind(VANT_PT_CHANGE), VANT_PT_CHANGE, TNeed::CustomSaleInCash, TDetail::PropChange},
    {Kind(VANT_PT_FISCAL_SIGN), VANT_PT_FISCAL_SIGN, TNeed::Always, TDetail::PropFiscalSign},
};

bool GivesChange(TVantPayType PayType)
{
    return PayType == vptCash || PayType == vptCashCredit || PayType == vptCashCard;
}

bool IsNeeded(TNeed Need, const TEcrDevice& Device, const TDocState& Doc, TVantPayType LastPayType)
{
    const bool Custom = Doc.GetDocStatus() == vdsCustom;
    const bool CustomSale = Custom && Doc.GetCurrentOper() == votSale;
    switch (Need) {
    case TNeed::Always:
        return true;
    case TNeed::FirstGeneration:
        return Device.IsFirstGeneration();
    case TNeed::Custom:
        return Custom;
    case TNeed::CustomSale:
        return CustomSale;
    case TNeed::CustomSaleInCash:
        return CustomSale && GivesChange(LastPayType);
    }
    return true;
}

bool HasAnyOf(const TPropertyBuffer& Props, uint32_t Kinds)
{
    for (uint8_t PropType = 0; PropType < 32; ++PropType)
        if ((Kinds & Kind(PropType)) != 0 && Props.HasPropType(PropType)) return true;
    return false;
}

void RequireMandatoryProperties(const TPropertyBuffer& Props, const TEcrDevice& Device, const TDocState& Doc)
{
    for (const TMandatory& Row : MandatoryProperties)
        if (IsNeeded(Row.Need, Device, Doc, Props.FDocPayType) && !HasAnyOf(Props, Row.Kinds))
            throw EVantNoProperty(Row.CodeEx, Row.Detail);
}

void RequireDocOffset(int32_t Offset)
{
    if (Offset < 0 || Offset > MaxDocOffset) throw EVantInvalidArg(VANT_IAE_INVALID_OFFSET);
}

// The flag byte: on generation 1 the low byte of Flags; from generation 2
// its low four bits and the index of the impression with the fiscal sign in
// the high four, which hold no index above 15 however many copies there are.
uint8_t FlagByte(const TEcrDevice& Device, int32_t Flags, int32_t Impressions, int32_t FiscalCopy)
{
    if (Device.IsFirstGeneration()) return uint8_t(Flags & 0xFF);
    if (FiscalCopy < 0 || FiscalCopy >= Impressions || FiscalCopy > MaxFiscalCopy)
        throw EVantInvalidArg(VANT_IAE_INVALID_FISCAL_COPY);
    return uint8_t((Flags & 0x0F) | (FiscalCopy << 4));
}

// The payment type of the header: that of the last payment when the
// document has one, else the client's, as far as the operation takes it.
// The client's value is checked whole: a negative one is no cash.
uint8_t PayTypeDigit(const TPropertyBuffer& Props, int32_t PayType, TVantOperType Oper, const TEcrDevice& Device)
{
    if (Props.HasPropType(VANT_PT_PAY)) return uint8_t('0' + Props.FDocPayType);
    if (PayType == vptCashCredit || PayType == vptCashCard) throw EVantInvalidArg(VANT_IAE_FORBIDDEN_PAY_TYPE);
    if (PayType < vptCash || PayType > vptCashCard) throw EVantInvalidArg(VANT_IAE_INVALID_PAY_TYPE);
    if (PayType == vptCredit || PayType == vptCard) {
        if (Oper == votCashIn || Oper == votCashOut) throw EVantInvalidArg(VANT_IAE_FORBIDDEN_PAY_TYPE);
        if (Oper != votSale && Device.CreditOnlyInSales()) throw EVantInvalidArg(VANT_IAE_FORBIDDEN_PAY_TYPE);
    }
    return uint8_t('0' + PayType);
}

}  // namespace

void TVantrelFPrt::OpenCustomDoc(bool UseForm, int32_t Oper)
{
    Command([&] {
        RequireConnected();
        RequireNoDocument(FDocState);
        if (FDevice.IsV03()) throw EVantUnsupported(TDetail::CustomDocument);
        const char Letter = ConvertOperType(Oper, FDevice);  // a refused operation leaves the state closed
        FCustomDocHeader = {};
        FCustomDocHeader.Oper.FData[0] = uint8_t(Letter);
        FDocState = {.FDocStatus = UseForm ? vdsForm : vdsCustom, .FCurrentOper = TVantOperType(Oper)};
        FProps.Reset();
        FUndecidedCustomDoc.reset();
        DoStatusUpdate();
    });
}

void TVantrelFPrt::CancelCustomDoc()
{
    Command([&] {
        RequireConnected();
        RequireDocument(FDocState, {vdsCustom, vdsForm}, TDetail::CustomDocument);
        EndCustomDoc();  // nothing to send: the device has seen nothing of the document
    });
}

void TVantrelFPrt::CloseCustomDoc(int32_t PayType, int32_t Flags, int32_t HCopiesNum, int32_t VCopiesNum,
                                  int32_t VOrigOffset, int32_t HCopyOffset, int32_t VCopyOffset, int32_t FiscalCopy)
{
    Command([&] {
        RequireConnected();
        RequireDocument(FDocState, {vdsCustom, vdsForm}, TDetail::CustomDocument);
        if (FProps.FDocPropsCount == 0) throw EVantNoDocument();
        RequireMandatoryProperties(FProps, FDevice, FDocState);

        // Built apart, so that a refused argument leaves the document as it was.
        TVantCustomDocHeader Header = FCustomDocHeader;
        for (const int32_t Copies : {HCopiesNum, VCopiesNum})
            if (Copies < 0 || Copies > MaxCopiesNum) throw EVantInvalidArg(VANT_IAE_INVALID_COPIES_NUM);
        EncodeNumber(HCopiesNum, 0, false, Header.HCopiesNum.Bytes());
        EncodeNumber(VCopiesNum, 0, false, Header.VCopiesNum.Bytes());
        RequireDocOffset(VOrigOffset);
        EncodeNumber(VOrigOffset, 0, false, Header.VOrigOffset.Bytes());
        RequireDocOffset(HCopyOffset);
        if (HCopiesNum > 0 && HCopyOffset < FProps.FFiscalHOffset + FiscalSignWidth)
            throw EVantInvalidArg(VANT_IAE_INVALID_FISCAL_HOFFSET);
        EncodeNumber(HCopyOffset, 0, false, Header.HCopyOffset.Bytes());
        RequireDocOffset(VCopyOffset);
        EncodeNumber(VCopyOffset, 0, false, Header.VCopyOffset.Bytes());
        const int32_t Impressions = (HCopiesNum + 1) * (VCopiesNum + 1);
        ByteToHex(FlagByte(FDevice, Flags, Impressions, FiscalCopy), Header.Flags.Chars());
        Header.PayType.FData[0] = PayTypeDigit(FProps, PayType, GetCurrentOper(), FDevice);
        EncodeNumber(FProps.FDocPropsCount, 0, false, Header.PropsCount.Bytes());
        FCustomDocHeader = Header;

        const uint8_t Cmd = GetDocStatus() == vdsForm ? CmdFormDoc : CmdCustomDoc;
        FResults.FCountersPresent = false;
        TDocCheck Check{.OperType = GetCurrentOper()};
        TVantOperType LastType;
        Check.PrevDocNum = InternalDocNumber(LastType);
        if (FUndecidedCustomDoc) {
            // An earlier close of this document may have been registered. When
            // the device's last document has moved on, it is this document, or
            // a document of another kind that may have come before or after it.
            if (Check.PrevDocNum != *FUndecidedCustomDoc) {
                if (LastType != Check.OperType) throw EVantForbidden(TDetail::UndecidedCustomDoc);
                return EndCustomDoc();
            }
            FUndecidedCustomDoc.reset();  // it was not: this close sends the document
        }

        // Generation 8 takes each record in its 54-byte form, as a piece of
        // its own; the others take the 53-byte records as one block.
        std::vector<TVantDocPropertyDataV08> Converted;
        std::vector<TConstBytes> Pieces{RecordBytes(FCustomDocHeader)};
        if (FDevice.SendsLongPropertyRecords()) {
            for (const TVantDocPropertyData& Record : FProps.Props()) Converted.push_back(ConvertPropertyV08(Record));
            for (const TVantDocPropertyDataV08& Record : Converted) Pieces.push_back(RecordBytes(Record));
        } else {
            Pieces.push_back(RecordBytes(FProps.Props()));
        }
        try {
            RegisterDocument(
                Cmd, vctProtocol, Pieces, [&] { FLink.WaitAndReceiveResponse(Cmd, {}, vctProtocol); }, Check);
        } catch (...) {
            if (Check.Undecided) FUndecidedCustomDoc = Check.PrevDocNum;
            throw;
        }
        EndCustomDoc();
    });
}

void TVantrelFPrt::EndCustomDoc()
{
    FProps.Reset();
    FUndecidedCustomDoc.reset();
    FDocState = {.FDocStatus = vdsClosed};
    DoStatusUpdate();
}

}  // namespace Vant
