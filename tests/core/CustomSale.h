#pragma once
// A custom document with every property it needs, on the generations that
// take custom documents.

#include "Money.h"
#include "VantrelFPrt.h"

namespace Vant::Test {

// Opens the document and adds its properties, one line each: two items at
// 12.50 make 25.00. A sale is paid 30.00 in cash by its payment property and
// gives change; a refund has neither, and its close's PayType says how it is
// paid.
inline void FillCustomDoc(TVantrelFPrt& Driver, TVantOperType Oper)
{
    Driver.OpenCustomDoc(false, Oper);
    Driver.AddSerialNumber(0, 0, 0);
    Driver.AddHeaderLine(1, 0, 0, 1);
    Driver.AddDateTime(0, 0, 2);
    Driver.AddOperInfo(voiNumber, 0, 0, 3);
    Driver.AddDocNumber(0, 0, 4);
    Driver.AddTaxPayerNumber(0, 0, 5);
    Driver.AddItem(vitItem, TMoney::FromRaw(125000), false, 3, 15, 0, 2000, 3, 0, u"", 0, 0, 6, 0);
    Driver.AddReceiptNumber(0, 0, 7);
    Driver.AddTotal(0, 0, 8, 0);
    if (Oper == votSale) {
        Driver.AddPay(vptCash, TMoney::FromRaw(300000), TMoney{}, u"", 0, 0, 9, 0);
        Driver.AddChange(0, 0, 10, 0);
    }
    Driver.AddFiscalSign(0, 0, 11);
}

}  // namespace Vant::Test
