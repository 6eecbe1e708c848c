#pragma once
// The sales receipt as the driver collects it: nothing of it reaches the
// device before the close sends the header and every item in one command.

#include <array>
#include <cstdint>
#include <optional>
#include <type_traits>

#include "ReceiptRecords.h"

namespace Vant {

inline constexpr int32_t MaxRecItems = 196;

struct TReceiptBuffer {
    TVantReceiptHeader FRecHeader;
    int32_t FRecItemsCount = 0;
    std::array<TVantItemData, MaxRecItems> FRecItems;
    // The number of the device's last document before a close whose outcome
    // could not be told: its answer was lost and so was the check after it.
    // The next close decides from the device's last document first.
    std::optional<int32_t> FUndecidedDocNum;

    // The buffered items as they travel, back to back in the order added.
    TConstBytes ItemBytes() const
    {
        static_assert(std::is_standard_layout_v<TVantItemData> && alignof(TVantItemData) == 1);
        return TConstBytes(reinterpret_cast<const uint8_t*>(FRecItems.data()),
                           sizeof(TVantItemData) * size_t(FRecItemsCount));
    }
};

}  // namespace Vant
