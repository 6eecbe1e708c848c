#include "VantrelFPrt.h"

#include "Codecs.h"
#include "TextCoding.h"
#include "VantErrors.h"

// Writing the device's own tables: its clock, the tax rates, the serial
// number, the header lines, the department names, the programmable titles and
// the operators' passwords. Each is one request of a fixed record that the
// device answers without data; every argument is checked before anything is
// sent. Reading the tables back is the business of the device queries.

namespace Vant {

namespace {

constexpr uint8_t CmdSetDateTime = 'G';
constexpr uint8_t CmdSetTax = 'F';
constexpr uint8_t CmdSetSerialNumber = ']';
constexpr uint8_t CmdSetHeader = '9';
constexpr uint8_t CmdSetDepartName = 'V';
constexpr uint8_t CmdSetTitle = '[';
constexpr uint8_t CmdSetOperPassword = '7';

// A tax is named by one decimal digit on the wire.
constexpr int32_t MaxTaxIndex = 9;
constexpr int32_t MaxTaxRate = 9999;  // hundredths of a percent: 99.99 %
constexpr size_t MaxSerialNumberDigits = 7;
constexpr int32_t MaxDepartNum = 99;
constexpr int32_t MaxTitleNum = 999;
constexpr int32_t MaxOperNum = 99;

struct TDateTimeData {
    TField<8> CoreDate;  // DDMMYYYY
    TField<4> CoreTime;  // HHMM
};
static_assert(sizeof(TDateTimeData) == 14);

struct TTaxData {
    TField<1> TaxIndex;
    TField<5> TaxRate;  // percent with two decimals, 18.00
    TField<20> TaxName;
    TField<8> ChangeDate;  // the day from which the rate applies
};
static_assert(sizeof(TTaxData) == 38);

struct TNumData {
    TField<3> Stub;
    TField<20> SerialNum;
};
static_assert(sizeof(TNumData) == 25);

struct THeaderData {
    TField<40> Line1;
    TField<40> Line2;
    TField<40> Line3;
    TField<40> Line4;
};
static_assert(sizeof(THeaderData) == 164);

struct TDepartData {
    TField<2> DepartNum;
    TField<40> DepartName;
};
static_assert(sizeof(TDepartData) == 44);

struct TTitleData {
    TField<3> TitleNum;
    TField<20> TitleText;
};
static_assert(sizeof(TTitleData) == 25);

struct TOperData {
    TField<4> NewPswd;
    TField<2> OperNum;
    TField<40> OperName;
};
static_assert(sizeof(TOperData) == 49);

bool SameDay(TDateTime A, TDateTime B)
{
    const TDateParts DayA = SplitDate(A), DayB = SplitDate(B);
    return DayA.Year == DayB.Year && DayA.Month == DayB.Month && DayA.Day == DayB.Day;
}

bool IsDecimalText(TTextView Value)
{
    for (char16_t C : Value)
        if (C < u'0' || C > u'9') return false;
    return true;
}

}  // namespace

void TVantrelFPrt::SetEcrDateTime(TDateTime ADateTime)
{
    TDateTimeData Data;
    EncodeDate(ADateTime, Data.CoreDate.Bytes());
    EncodeTime(ADateTime, Data.CoreTime.Bytes());
    FLink.TransferOut(CmdSetDateTime, vctInternal, RecordBytes(Data));
}

void TVantrelFPrt::SynchronizeEcrDateTime()
{
    Command([&] {
        RequireConnected();
        // The second setting brings the device closer to the computer than
        // the first, whose exchange took its time. When midnight fell between
        // the two readings, the date is set once more, so that the device
        // never keeps yesterday's date with today's time.
        const TDateTime First = FPlatform.Now();
        SetEcrDateTime(First);
        const TDateTime Second = FPlatform.Now();
        SetEcrDateTime(Second);
        if (!SameDay(First, Second)) SetEcrDateTime(FPlatform.Now());
    });
}

void TVantrelFPrt::SetTaxDate(int32_t Index, TTextView TaxName, int32_t TaxRate, TDateTime ADate)
{
    if (!FDevice.HasTaxes()) throw EVantUnsupported(TDetail::TaxRates);
    // The device names its taxes by one decimal digit: an index above 9 has
    // no form on the wire, and its last digit would change another tax.
    if (Index < 0 || Index > MaxTaxIndex) throw EVantInvalidArg(VANT_IAE_INVALID_TAX_INDEX);
    if (TaxRate < 0 || TaxRate > MaxTaxRate) throw EVantInvalidArg(VANT_IAE_INVALID_TAX_RATE);
    TTaxData Data;
    EncodeNumber(Index, 0, false, Data.TaxIndex.Bytes());
    EncodeNumber(TaxRate, 2, true, Data.TaxRate.Bytes());
    EncodeString(TaxName, Data.TaxName.Bytes(), CodingType(), false);
    EncodeDate(ADate, Data.ChangeDate.Bytes());
    FLink.TransferOut(CmdSetTax, vctInternal, RecordBytes(Data));
}

void TVantrelFPrt::SetTax(int32_t Index, TTextView TaxName, int32_t TaxRate)
{
    Command([&] {
        RequireConnected();
        SetTaxDate(Index, TaxName, TaxRate, FPlatform.Now());  // the record takes the day alone
    });
}

void TVantrelFPrt::SetSerialNumber(TTextView Value)
{
    Command([&] {
        RequireConnected();
        if (!FDevice.WritesSerialNumber()) throw EVantUnsupported(TDetail::SerialNumberSet);
        if (Value.size() > MaxSerialNumberDigits || !IsDecimalText(Value))
            throw EVantInvalidArg(VANT_IAE_INVALID_SERIAL_NUM);
        TNumData Data;
        EncodeString(Value, Data.SerialNum.Bytes(), CodingType(), false);
        // The identification's SerialNumber stays what the device said of
        // itself when it was identified.
        FLink.TransferOut(CmdSetSerialNumber, vctInternal, RecordBytes(Data));
    });
}

void TVantrelFPrt::SetHeader(TTextView Line1, TTextView Line2, TTextView Line3, TTextView Line4)
{
    Command([&] {
        RequireConnected();
        THeaderData Data;
        EncodeString(Line1, Data.Line1.Bytes(), CodingType(), false);
        EncodeString(Line2, Data.Line2.Bytes(), CodingType(), false);
        EncodeString(Line3, Data.Line3.Bytes(), CodingType(), false);
        EncodeString(Line4, Data.Line4.Bytes(), CodingType(), false);
        FLink.TransferOut(CmdSetHeader, vctInternal, RecordBytes(Data));
        // Only what the device accepted, and as the caller gave it: the lines
        // are not cut to the device's width here.
        FResults.FHeaderLine1 = Line1;
        FResults.FHeaderLine2 = Line2;
        FResults.FHeaderLine3 = Line3;
        FResults.FHeaderLine4 = Line4;
    });
}

void TVantrelFPrt::SetDepartName(int32_t DepartNum, TTextView Value)
{
    Command([&] {
        RequireConnected();
        if (!FDevice.HasDepartNames()) throw EVantUnsupported(TDetail::DepartNames);
        if (DepartNum < 0 || DepartNum > MaxDepartNum) throw EVantInvalidArg(VANT_IAE_INVALID_DEPARTMENT);
        TDepartData Data;
        EncodeNumber(DepartNum, 0, false, Data.DepartNum.Bytes());
        EncodeString(Value, Data.DepartName.Bytes(), CodingType(), false);
        FLink.TransferOut(CmdSetDepartName, vctInternal, RecordBytes(Data));
    });
}

void TVantrelFPrt::SetTitle(int32_t TitleNum, TTextView Value)
{
    Command([&] {
        RequireConnected();
        if (!FDevice.WritesTitles()) throw EVantUnsupported(TDetail::TitlesSet);
        if (TitleNum < 0 || TitleNum > MaxTitleNum) throw EVantInvalidArg(VANT_IAE_INVALID_TITLE);
        TTitleData Data;
        EncodeNumber(TitleNum, 0, false, Data.TitleNum.Bytes());
        EncodeString(Value, Data.TitleText.Bytes(), CodingType(), false);
        FLink.TransferOut(CmdSetTitle, vctInternal, RecordBytes(Data));
    });
}

void TVantrelFPrt::SetOperPassword(int32_t OperNum, TTextView OperName, TTextView OperPassword)
{
    Command([&] {
        RequireConnected();
        if (!FDevice.FMultiPassword) throw EVantUnsupported(TDetail::OperPasswords);
        if (OperNum < 0 || OperNum > MaxOperNum) throw EVantInvalidArg(VANT_IAE_INVALID_OPER_NUM);
        // The password is a secret: no message names it, and the driver keeps
        // no copy. Its first four characters go, a shorter one NUL-padded.
        TOperData Data;
        EncodeString(OperPassword, Data.NewPswd.Bytes(), CodingType(), false);
        EncodeNumber(OperNum, 0, false, Data.OperNum.Bytes());
        EncodeString(OperName, Data.OperName.Bytes(), CodingType(), false);
        FLink.TransferOut(CmdSetOperPassword, vctInternal, RecordBytes(Data));
    });
}

}  // namespace Vant
