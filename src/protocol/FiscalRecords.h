#pragma once
// The records of the fiscal-memory report 'B' and of the re-registration
// 'A'. The Moldavian 731.1F writes its registration and taxpayer numbers in
// wider fields; everything else about the records is the same.

#include <cstddef>

#include "Device.h"
#include "Field.h"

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
};
static_assert(sizeof(TCoreRewriteAnswer) == 2);

}  // namespace Vant
