#pragma once
// The driver's enumerations that cross more than one part of it. Each value
// is the one the type library publishes; the COM boundary carries them as
// 4-byte integers, so every one is checked as such before it is narrowed.

#include <cstdint>

namespace Vant {

enum TVantConnState : uint8_t {
    vcsNone,
    vcsIdle,
    vcsWriting,
    vcsReading,
    vcsNoResponse,
    vcsPrinterError,
    vcsDisplayError,
};

enum TVantEcrModel : uint8_t {
    vemUnknown,
    vem731_1F,
    vemKorumF,
    vemQTK,
    vem731_1K,
    vem731_1FMD,
    vemKorumK,
    vem736K,
    vem739K,
    vem739FAZ,
    vemPLVF,
    vemKordaFKZ,
    vemQTFAZ,
    vem736FAZ,
    vem752F,
    vemGRZ,
    vemGRZEpson,
    vemKordaTK,
    vem731_F_KZ_Lombard,
};

enum TVantCodingType : uint8_t {
    vctGeneral,
    vctMoldavian,
    vctAzerbaijani,
    vctBelarussian,
    vctGRZ,
    vctGRZEpson,
};

enum TVantProtocol : uint8_t {
    vprUnknown,
    vprBS,
    vprXOnXoff,
};

enum TVantDocStatus : uint8_t {
    vdsUnknown,
    vdsClosed,
    vdsCached,
    vdsOpened,
    vdsTotal,
    vdsCompleted,
    vdsReceipt,
    vdsCustom,
    vdsForm,
};

enum TVantOperType : uint8_t {
    votUnknown,
    votSale,
    votRefund,
    votRefundCashless,
    votVoid,
    votCashIn,
    votCashOut,
    votBuying,
    votBuyingRefund,
    votBuyingVoid,
    votDayOpening,
    votXReport,
    votZReport,
    votRefundMixed,
};

enum TVantPayType : uint8_t {
    vptCash,
    vptCredit,
    vptCard,
    vptCashCredit,
    vptCashCard,
    vptProg,
    vptProg2,
    vptProg3,
};

// The flags of the X and Z reports.
enum TxVantReportFlags : int32_t {
    VANT_REPF_NO_ZEROES = 1,        // counters at zero are not printed
    VANT_REPF_ACCUMULATE_OPER = 2,  // totals by operator (V03 group)
    VANT_REPF_ACCUMULATE_DEP = 4,   // totals by department (V03 group)
};

// The kind of a document line.
enum TVantItemType : uint8_t {
    vitItem,
    vitPercentAdj,
    vitAmountAdj,
    vitVoidItem,
    vitVoidPercentAdj,
    vitVoidAmountAdj,
};

// How the operator is printed at the foot of a document.
enum TVantOperInfo : uint8_t {
    voiNumber,
    voiName,
    voiNumberName,
};

// The timeout class of a command.
enum TVantCmdType : uint8_t {
    vctInternal,  // always the internal timeout: settings and queries
    vctProtocol,  // internal under the BS protocol, else external: commands that print
    vctExternal,  // always the external timeout
};

// The programmable parameters by code. The generic queries also answer 36,
// which has no name.
enum TxVantParamCode : int32_t {
    VANT_PARAM_PRN_TIMEOUT = 1,
    VANT_PARAM_DSP_TIMEOUT,
    VANT_PARAM_PRN_CONTRAST,
    VANT_PARAM_LEADING,
    VANT_PARAM_HEADER_ALIGN,
    VANT_PARAM_AUTOCUT,
    VANT_PARAM_ECONOMIC_MODE,
    VANT_PARAM_PAPER_JOURNAL,
    VANT_PARAM_FULL_JOURNAL,
    VANT_PARAM_AUTO_CASHOUT,
    VANT_PARAM_DECIMAL_POINT,
    VANT_PARAM_ROUNDUP_MODE,
    VANT_PARAM_ROUNDUP_UNIT,
    VANT_PARAM_RESTART_COUNT,
    VANT_PARAM_AUTOHEADER,
    VANT_PARAM_AUTOHEADER_LINE1,
    VANT_PARAM_AUTOHEADER_LINE2,
    VANT_PARAM_AUTOHEADER_LINE3,
    VANT_PARAM_AUTOHEADER_LINE4,
    VANT_PARAM_HEADER_PRINTED_LINE1,
    VANT_PARAM_HEADER_PRINTED_LINE2,
    VANT_PARAM_HEADER_PRINTED_LINE3,
    VANT_PARAM_HEADER_PRINTED_LINE4,
    VANT_PARAM_CURRENT_DOC_NUMBER,
    VANT_PARAM_CURRENT_REC_NUMBER,
    VANT_PARAM_PAPER_AUTOLOAD,
    VANT_PARAM_FISCAL_TIME_INTERVAL,
    VANT_PARAM_NON_FISCAL_HEADER,
    VANT_PARAM_DAY_ELAPSED,
    VANT_PARAM_EKL_ENABLED,
    VANT_PARAM_I2C_FREQUENCY,
    VANT_PARAM_EKLZ_AUTOTESTING,
    VANT_PARAM_REPORT_TOTAL_MODE,
    VANT_PARAM_DOCUMENT_REPRINTING,
    VANT_PARAM_CUTTER_TESTING,
};

// How full the electronic control tape is.
enum TVantEKLState : uint8_t {
    veklEmpty,      // no records
    veklNonEmpty,   // records present
    veklAttention,  // fewer than 30 records left
    veklFull,       // the tape is full and must be printed
};

}  // namespace Vant
