#pragma once
// The serial line the test harness gives a test program: the port number in
// VANT_TEST_COM, with a peer on the other end.

#include <cstdlib>
#include <optional>
#include <string>

#include "Link.h"

namespace Vant {

inline std::optional<int32_t> TestPortNum()
{
    const char* Number = std::getenv("VANT_TEST_COM");
    if (!Number || !*Number) return std::nullopt;
    return int32_t(std::atoi(Number));
}

inline constexpr const char* NoTestLine = "no serial line here: run through scripts/wine-pty-test";

}  // namespace Vant
