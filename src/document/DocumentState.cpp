/*
 * Guards that throw unless the document state suits an operation, and a table lookup of record
 * limits by device generation.
 */
#include "DocumentState.h"

#include <algorithm>

#include "VantErrors.h"

namespace Vant {

namespace {

struct TCapacityRow {
    int32_t Generation;
    TDocCapacity Capacity;
};

constexpr TCapacityRow CapacityRows[] = {
    {1, {40, 60}},
    {2, {193, 300}},
    {6, {193, 300}},
};

constexpr TDocCapacity FullCapacity = {196, 300};

}  // namespace

void RequireNoDocument(const TDocState& State)
{
    if (State.GetDocStatus() != vdsClosed) throw EVantDocOpened();
}

void RequireDocument(const TDocState& State, std::initializer_list<TVantDocStatus> Accepted, TTextView Forbidden)
{
    const TVantDocStatus Status = State.GetDocStatus();
    // Tested before the list, so vdsClosed is refused even if Accepted names it.
    if (Status == vdsClosed) throw EVantNoDocument();
    if (std::find(Accepted.begin(), Accepted.end(), Status) == Accepted.end()) throw EVantForbidden(Forbidden);
}

TDocCapacity DocCapacity(int32_t Generation)
{
    for (const TCapacityRow& Row : CapacityRows)
        if (Row.Generation == Generation) return Row.Capacity;
    // A generation without a row ends here: 3 gives 196 items, while 6 finds its row and gives
    // 193.
    return FullCapacity;
}

}  // namespace Vant
