#pragma once
// The records of the day opening '1' and of the two report commands: '5' of
// generations 1, 2, 6 and 8, and '_' of the V03 group.

#include "Field.h"
#include "Money.h"
#include "Text.h"
#include "Types.h"

namespace Vant {

// The day opening. The V03 group sends the operator alone, the first
// DayDataV03Size bytes.
struct TCoreDayData {
    TField<2> OperNum;
    TField<40> OperName;
    TField<1> BitField;  // one hexadecimal digit of flags before generation 8, NUL on it
};
static_assert(sizeof(TCoreDayData) == 46);
inline constexpr size_t DayDataV03Size = 44;

// The flags of BitField.
inline constexpr uint8_t DayFlagFullJournal = 0x2;
inline constexpr uint8_t DayFlagXOnXOff = 0x4;

// The request of '5': one hexadecimal digit of flags.
struct TCoreReportOut {
    TField<1> Flags;
};
static_assert(sizeof(TCoreReportOut) == 2);

inline constexpr uint8_t ReportFlagZ = 0x2;      // else an X report
inline constexpr uint8_t ReportFlagShort = 0x4;  // no zero counters; generations above 2

// The answer of '5'. Generations 1 and 2 send the first 30 bytes, without
// the buying total; the answer of '_' is those same 30 bytes.
struct TCoreReportData {
    TField<7> SerialNum;
    TField<5> ReportNum;
    TField<15> SaleSum;
    TField<15> BuyingSum;

    auto Separators() const { return SeparatorsOf(SerialNum, ReportNum, SaleSum, BuyingSum); }
};
static_assert(sizeof(TCoreReportData) == 46);
inline constexpr size_t ShortReportDataSize = 30;

// A report as its answer tells it; the part a device does not send reads
// as empty, and its buying total as 0.
struct TReportValues {
    TText SerialNumber;
    int32_t ReportNum = 0;
    TMoney SaleSum, BuyingSum;
};
TReportValues DecodeReport(const TCoreReportData& Answer, TVantCodingType CodingType, bool SpecialDecoding);

// The request of '_'.
struct TCoreReportOutV03 {
    TField<1> RepType;
    TField<2> Flags;       // two hexadecimal digits
    TField<2> OperDepNum;  // empty unless ReportFlagV03Number is set
};
static_assert(sizeof(TCoreReportOutV03) == 8);

// The report types of '_'.
inline constexpr char RepTypeZ = '0';
inline constexpr char RepTypeX = '1';
inline constexpr char RepTypeXByOper = '2';
inline constexpr char RepTypeXByDep = '3';
inline constexpr char RepTypeEKL = '4';

// The flags of '_'.
inline constexpr uint8_t ReportFlagV03AccumulateOper = 0x01;
inline constexpr uint8_t ReportFlagV03AccumulateDep = 0x02;
inline constexpr uint8_t ReportFlagV03Short = 0x04;
inline constexpr uint8_t ReportFlagV03Number = 0x08;   // OperDepNum holds an operator or department
inline constexpr uint8_t ReportFlagV03DocInfo = 0x10;  // answer with the last-document record

}  // namespace Vant
