#include "LastDocument.h"

#include "Checked.h"
#include "Codecs.h"
#include "Encoders.h"
#include "VantErrors.h"

namespace Vant {

namespace {

bool IsMD3(const TEcrDevice& Device)
{
    return Device.FEcrModel == vem731_1FMD && Device.FEcrVersion == 0x100 && Device.FEcrSubVersion >= 0x300;
}

struct TAnswerLength {
    int32_t Generation;  // 0: any generation of Model
    TVantEcrModel Model;
    size_t Length;
};

// Tried in order. A device that matches no row sends 48 bytes: up to the
// receipt number.
constexpr TAnswerLength AnswerLengths[] = {
    {8, vemUnknown, sizeof(TCoreData)},
    {7, vemUnknown, 54},
    {9, vemUnknown, 54},
    {0, vemKordaFKZ, 54},
    {1, vemUnknown, 42},
    {2, vemUnknown, 42},
    {0, vemQTFAZ, 54},
};

constexpr size_t DefaultAnswerLength = 48;

size_t AnswerLength(const TEcrDevice& Device)
{
    if (IsMD3(Device)) return sizeof(TCoreDataMD3);
    for (const TAnswerLength& Row : AnswerLengths) {
        const bool Matches = Row.Generation != 0 ? Device.FGeneration == Row.Generation : Device.FEcrModel == Row.Model;
        if (Matches) return Row.Length;
    }
    return DefaultAnswerLength;
}

struct TDocTypeLetter {
    char Letter;
    TVantOperType V03;    // the V03 group, in the full layout
    TVantOperType Older;  // generations 1, 2, 6 and 8
    TVantOperType MD3;    // votUnknown: the letter is refused
};

// The letters of the document operations read back, and those of the day
// opening and the reports.
constexpr TDocTypeLetter DocTypeLetters[] = {
    {'0', votSale, votSale, votSale},
    {'1', votRefund, votRefund, votRefund},
    {'2', votCashIn, votCashIn, votCashIn},
    {'3', votCashOut, votCashOut, votCashOut},
    {'4', votXReport, votXReport, votXReport},
    {'5', votZReport, votZReport, votZReport},
    {'6', votDayOpening, votDayOpening, votDayOpening},
    {'A', votVoid, votVoid, votVoid},
    {'C', votRefundCashless, votRefundCashless, votRefundCashless},
    {'D', votRefundMixed, votBuying, votRefundMixed},
    {'E', votBuyingRefund, votBuyingRefund, votUnknown},
    {'F', votBuyingVoid, votBuyingVoid, votUnknown},
};

// The type of an upper-case letter in the layout; votUnknown when refused.
TVantOperType LetterType(uint8_t Letter, bool MD3, bool V03)
{
    for (const TDocTypeLetter& Row : DocTypeLetters)
        if (uint8_t(Row.Letter) == Letter) return MD3 ? Row.MD3 : V03 ? Row.V03 : Row.Older;
    return votUnknown;
}

TVantOperType DocTypeOf(TConstBytes Chars, bool MD3, bool V03)
{
    if (Chars[0] != '0') throw EVantBadResponse(VANT_BRE_INVALID_DOC_TYPE);
    uint8_t Letter = Chars[1];
    if (Letter >= 'a' && Letter <= 'z') Letter = uint8_t(Letter - 'a' + 'A');
    const TVantOperType Type = LetterType(Letter, MD3, V03);
    if (Type == votUnknown) throw EVantBadResponse(VANT_BRE_INVALID_DOC_TYPE);
    return Type;
}

int32_t Digits(TConstBytes Field, int32_t Count)
{
    int32_t Read = 0;
    return int32_t(DecodeNumber(Field, -Count, Read));
}

// Both layouts share the fields up to the receipt number.
template <typename TRecord>
TLastDocInfo ParseCommon(const TRecord& Data, bool MD3, bool V03)
{
    TLastDocInfo Info;
    // FF: the device has registered no document yet.
    if (HexToByte(Data.DocType.Chars()) == 0xFF) return Info;
    Info.FLastDocType = DocTypeOf(Data.DocType.Chars(), MD3, V03);
    Info.FLastDocOper = Digits(Data.OperNum.Bytes(), 2);
    Info.FLastDocNumber = Digits(Data.DocNum.Bytes(), int32_t(decltype(Data.DocNum)::Width));
    Info.FLastDocDateTime = DecodeDate(Data.DocDate.Chars()) + DecodeTime(Data.DocTime.Chars());
    Info.FLastDocSum = DecodeSum(Data.DocSum.Bytes());
    Info.FLastRecNumber = Digits(Data.ReceiptNum.Bytes(), 5);
    return Info;
}

}  // namespace

TVantOperType ReadBackType(const TEcrDevice& Device, TVantOperType Oper)
{
    const TVantOperType Type = LetterType(uint8_t(ConvertOperType(Oper, Device)), IsMD3(Device), Device.IsV03());
    return Type == votUnknown ? Oper : Type;
}

TDocInfoAnswer::TDocInfoAnswer(const TEcrDevice& Device)
    : FMD3(IsMD3(Device)), FV03(Device.IsV03()), FLength(AnswerLength(Device)), FData(), FDataMD3()
{
}

TBytes TDocInfoAnswer::Bytes() { return (FMD3 ? RecordBytes(FDataMD3) : RecordBytes(FData)).first(FLength); }

TLastDocInfo TDocInfoAnswer::Parse() const
{
    if (FMD3) {
        const TCoreDataMD3& D = FDataMD3;
        CheckRecordSeparators(D);
        return ParseCommon(D, true, FV03);
    }
    const TCoreData& D = FData;
    CheckRecordSeparators(D);
    TLastDocInfo Info = ParseCommon(D, false, FV03);
    if (Info.FLastDocType == votUnknown) return Info;
    Info.FLastRepNumber = Digits(D.ReportNum.Bytes(), 5);
    Info.FLastBuyingSum = DecodeSum(D.BuyingSum.Bytes());
    return Info;
}

}  // namespace Vant
