#pragma once
// Money: a 64-bit integer with four decimal places, the CY of the COM
// boundary (the raw value 12345 is 1.2345). It travels on the wire as decimal
// text with two decimals.

#include <compare>
#include <cstdint>

namespace Vant {

class TMoney {
public:
    constexpr TMoney() = default;
    static constexpr TMoney FromRaw(int64_t Raw) { return TMoney(Raw); }
    constexpr int64_t Raw() const { return FRaw; }
    constexpr auto operator<=>(const TMoney&) const = default;

private:
    constexpr explicit TMoney(int64_t Raw) : FRaw(Raw) {}
    int64_t FRaw = 0;
};

inline constexpr int64_t MoneyScale = 10000;

// The largest amount any command accepts: 99 999 999.99.
inline constexpr TMoney VANT_MAX_SUM = TMoney::FromRaw(999'999'999'900);

}  // namespace Vant
