#pragma once
// The records of the fiscal-memory report 'B' and of the re-registration
// 'A'. The Moldavian 731.1F writes its registration and taxpayer numbers in
// wider fields; everything else about the records is the same.

#include <cstddef>

#include "DateTime.h"
#include "Device.h"
#include "Field.h"
#include "Money.h"
#include "Text.h"

namespace Vant {

// Which widths a device gives the registration data.
enum class TFiscalLayout { General, MD, MD3 };

// The Moldavian 731.1F takes the MD widths at firmware 1.0 before
// sub-version 3.00 and the MD3 widths otherwise; every other model the
// general ones.
inline TFiscalLayout FiscalLayout(const TEcrDevice& Device)
{
    if (Device.FEcrModel != vem731_1FMD) return TFiscalLayout::General;
    return Device.FEcrVersion == 0x100 && Device.FEcrSubVersion < 0x300 ? TFiscalLayout::MD : TFiscalLayout::MD3;
}

// The request of 'B'.
struct TCoreOutData {
    TField<5> InspPswd;
    TField<1> RepType;
    TField<8> RepStart;  // DDMMYYYY, a record number, or empty
    TField<8> RepEnd;
};
static_assert(sizeof(TCoreOutData) == 26);

// The report types of 'B'.
inline constexpr char FiscalRepFullByDate = '0';
inline constexpr char FiscalRepShortByDate = '1';
inline constexpr char FiscalRepFullByNum = '2';
inline constexpr char FiscalRepShortByNum = '3';
inline constexpr char FiscalRepAll = '4';

// The answer of 'B' up to the sales total: the registration data, the moment
// of the report, its number, and the range it covered.
template <size_t RegWidth, size_t TaxPayerWidth>
struct TFiscalReportData {
    TField<7> SerialNum;
    TField<RegWidth> RegNum;
    TField<TaxPayerWidth> TaxPayerNum;
    TField<40> HeaderLine1;
    TField<40> HeaderLine2;
    TField<40> HeaderLine3;
    TField<40> HeaderLine4;
    TField<8> CurrDate;  // DDMMYYYY
    TField<4> CurrTime;  // HHMM
    TField<5> ReportNum;
    TField<8> StartDate;
    TField<8> EndDate;
    TField<4> StartNum;
    TField<4> EndNum;
    TField<15> SaleSum;

    auto Separators() const
    {
        return SeparatorsOf(SerialNum, RegNum, TaxPayerNum, HeaderLine1, HeaderLine2, HeaderLine3, HeaderLine4,
                            CurrDate, CurrTime, ReportNum, StartDate, EndDate, StartNum, EndNum, SaleSum);
    }
};

using TCoreInDataMD = TFiscalReportData<8, 13>;
using TCoreInDataMD3 = TFiscalReportData<10, 13>;
static_assert(sizeof(TCoreInDataMD) == 259);
static_assert(sizeof(TCoreInDataMD3) == 261);

// The general answer. Generations 6 and 8 add the buying total; the others
// send the first FiscalReportShortSize bytes.
struct TCoreInData {
    TFiscalReportData<8, 12> Report;
    TField<15> BuyingSum;
};
static_assert(sizeof(TCoreInData) == 274);
inline constexpr size_t FiscalReportShortSize = 258;

// Everything a fiscal-memory report answers, decoded before any of it is
// stored: a malformed answer leaves the results of the last good report.
struct TFiscalReportResult {
    TText SerialNumber, RegNumber, TaxPayerNumber;
    TText HeaderLine1, HeaderLine2, HeaderLine3, HeaderLine4;
    TDateTime ReportDateTime = 0, StartDate = 0, EndDate = 0;
    int32_t StartNumber = 0, EndNumber = 0, ReportNum = 0;
    TMoney SaleSum, BuyingSum;
};

TFiscalReportResult DecodeFiscalReport(const TCoreInDataMD& Data, TVantCodingType CodingType, bool SpecialDecoding);
TFiscalReportResult DecodeFiscalReport(const TCoreInDataMD3& Data, TVantCodingType CodingType, bool SpecialDecoding);
// WithBuyingSum: the device sent the buying total, whose separator is
// checked with the others before any field is read.
TFiscalReportResult DecodeFiscalReport(const TCoreInData& Data, bool WithBuyingSum, TVantCodingType CodingType,
                                       bool SpecialDecoding);

// The request of 'A'.
template <size_t RegWidth, size_t TaxPayerWidth>
struct TRewriteData {
    TField<5> InspPswd;
    TField<RegWidth> RegNum;
    TField<TaxPayerWidth> TaxPayerNum;
    TField<8> RewriteDate;  // DDMMYYYY
    TField<5> NewInspPswd;
};

using TCoreRewriteData = TRewriteData<8, 12>;
using TCoreRewriteDataMD = TRewriteData<8, 13>;
using TCoreRewriteDataMD3 = TRewriteData<10, 13>;
static_assert(sizeof(TCoreRewriteData) == 43);
static_assert(sizeof(TCoreRewriteDataMD) == 44);
static_assert(sizeof(TCoreRewriteDataMD3) == 46);

// The answer of 'A': the number of this re-registration, one digit.
struct TCoreRewriteAnswer {
    TField<1> RewriteNum;

    auto Separators() const { return SeparatorsOf(RewriteNum); }
};
static_assert(sizeof(TCoreRewriteAnswer) == 2);

int32_t DecodeRewrite(const TCoreRewriteAnswer& Answer);

}  // namespace Vant
