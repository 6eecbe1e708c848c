#pragma once
// The device's record of the last fiscal document it registered, as command
// 'J' answers it (and, on quick-info devices, the answers of 'S', '_' and
// 'O'). Each device sends a leading part of the record whose length is its
// own; the fields it leaves out read as empty and decode as 0.

#include <cstddef>
#include <cstdint>

#include "DateTime.h"
#include "Device.h"
#include "Field.h"
#include "Money.h"
#include "Types.h"

namespace Vant {

// The last document; all 0 (votUnknown) while the device has none.
struct TLastDocInfo {
    int32_t FLastDocOper = 0;  // the operator who registered it
    int32_t FLastDocNumber = 0;
    int32_t FLastRecNumber = 0;  // the receipt counter
    int32_t FLastRepNumber = 0;  // the number of the last X or Z report
    TVantOperType FLastDocType = votUnknown;
    TMoney FLastDocSum;
    TMoney FLastBuyingSum;
    TDateTime FLastDocDateTime = 0;
};

struct TCoreData {
    TField<2> OperNum;
    TField<5> DocNum;
    TField<8> DocDate;  // DDMMYYYY
    TField<4> DocTime;  // HHMM
    TField<2> DocType;  // '0' and the type letter; FF: no document
    TField<15> DocSum;
    TField<5> ReceiptNum;
    TField<5> ReportNum;
    TField<15> BuyingSum;

    auto Separators() const
    {
        return SeparatorsOf(OperNum, DocNum, DocDate, DocTime, DocType, DocSum, ReceiptNum, ReportNum, BuyingSum);
    }
};
static_assert(sizeof(TCoreData) == 70);

// The Moldavian 731.1F from sub-version 3.00: a longer document number, no
// report number and no buying sum.
struct TCoreDataMD3 {
    TField<2> OperNum;
    TField<6> DocNum;
    TField<8> DocDate;
    TField<4> DocTime;
    TField<2> DocType;
    TField<15> DocSum;
    TField<5> ReceiptNum;

    auto Separators() const { return SeparatorsOf(OperNum, DocNum, DocDate, DocTime, DocType, DocSum, ReceiptNum); }
};
static_assert(sizeof(TCoreDataMD3) == 49);

// The answer record of one device: the bytes to read it into, then its parse.
class TDocInfoAnswer {
public:
    explicit TDocInfoAnswer(const TEcrDevice& Device);

    // Exactly as many bytes as this device sends, zero-filled.
    TBytes Bytes();
    // The separators, the type and the values, in that order; a malformed
    // answer is EVantBadResponse with the code of the field that failed.
    TLastDocInfo Parse() const;

private:
    bool FMD3;
    bool FV03;  // the letter D means the mixed refund, not the buying
    size_t FLength;
    TCoreData FData;
    TCoreDataMD3 FDataMD3;
};

// The lost-answer recovery of a command that registers a document. The
// device's last document is read before the command; when the command's
// answer cannot be trusted, it is read again, and the command counts as
// done when a new document (of its operation) is there.
struct TDocCheck {
    int32_t PrevDocNum = 0;               // the device's last document before the command; 0: none
    TVantOperType OperType = votUnknown;  // the document's operation; votUnknown: any counts
    bool Recover = true;                  // false: on this device the command's failure is final
    // Set when the outcome stays unknown: the answer failed, and so did the
    // reading of the last document after it.
    bool Undecided = false;

    // A document of the command's operation, as the record reads it back.
    bool OfItsOperation(const TLastDocInfo& Doc) const
    {
        return OperType == votUnknown || Doc.FLastDocType == OperType;
    }
    bool Registered(const TLastDocInfo& After) const
    {
        if (After.FLastDocType == votUnknown) return false;  // the device has no document at all
        return After.FLastDocNumber != PrevDocNum && OfItsOperation(After);
    }
};

// The type the record gives a document of operation Oper, which the device
// took for a document: the type of the letter it went with. On generation 3
// the buying goes as 'D', which the record of the V03 group reads back as the
// mixed refund that shares the letter.
TVantOperType ReadBackType(const TEcrDevice& Device, TVantOperType Oper);

}  // namespace Vant
