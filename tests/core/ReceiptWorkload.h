#pragma once
// The largest sales receipt the connected generation takes: the workload of
// the receipt benchmark, and of the tests of the buffer's capacity.

#include <cstdint>

#include "DocumentState.h"
#include "Encoders.h"
#include "VantrelFPrt.h"

namespace Vant::Test {

// Opens a sale and fills it to the generation's capacity with items of one
// unit (quantity 1.000) at 1.00; returns the count of items.
inline int32_t FillLargestReceipt(TVantrelFPrt& Driver)
{
    const int32_t Count = DocCapacity(Driver.Generation()).RecItems;
    Driver.OpenReceipt(votSale);
    for (int32_t Index = 0; Index < Count; ++Index)
        Driver.AddReceiptItem(u"Item", TMoney::FromRaw(MoneyScale), false, 1, Index + 1, 0, 1000, 3, 0, u"", 0);
    return Count;
}

// Closes the receipt FillLargestReceipt filled with Count items, paid in cash:
// one 'J' and one 'K' request of 75 + 82 x Count bytes of data.
inline void CloseLargestReceipt(TVantrelFPrt& Driver, int32_t Count)
{
    Driver.CloseReceipt(u"1", vptCash, TMoney::FromRaw(MoneyScale * Count), TMoney{}, u"", 1, voiNumber);
}

// The same receipt, filled and closed.
inline int32_t RingLargestReceipt(TVantrelFPrt& Driver)
{
    const int32_t Count = FillLargestReceipt(Driver);
    CloseLargestReceipt(Driver, Count);
    return Count;
}

}  // namespace Vant::Test
