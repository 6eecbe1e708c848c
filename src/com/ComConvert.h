#pragma once
// The conversions of the automation types, one pair for each: the members
// of the COM objects convert every argument with FromCom and every result
// with ToComAs, which the member's out type picks. Enumerations and I4
// travel as int32_t end to end: the core checks the 32-bit value itself (256
// is no payment type), and a value the type library does not name (a model
// above 10) goes out as it is.

#include <ole2.h>
#include <windows.h>

#include <concepts>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "BStr.h"
#include "DateTime.h"
#include "Money.h"
#include "Text.h"

namespace Vant {

static_assert(sizeof(LONG) == sizeof(int32_t));

// Any non-zero VARIANT_BOOL is true; true goes out as VARIANT_TRUE (-1).
inline bool FromCom(VARIANT_BOOL Value) { return Value != VARIANT_FALSE; }
// Only a bool: a pointer or a number must not turn into one on the way out.
template <std::same_as<bool> TBool>
VARIANT_BOOL ToCom(TBool Value)
{
    return Value ? VARIANT_TRUE : VARIANT_FALSE;
}

inline int32_t FromCom(LONG Value) { return Value; }
inline LONG ToCom(int32_t Value) { return Value; }

// CY and TMoney are the same 64-bit count of ten-thousandths.
inline TMoney FromCom(CY Value) { return TMoney::FromRaw(Value.int64); }
inline CY ToCom(TMoney Value)
{
    CY Result;
    Result.int64 = Value.Raw();
    return Result;
}

// An enumeration of the type library is a 4-byte integer on the wire.
template <typename TEnum>
requires std::is_enum_v<TEnum> int32_t FromCom(TEnum Value)
{
    static_assert(sizeof(TEnum) == sizeof(int32_t));
    return static_cast<int32_t>(Value);
}

// DATE and TDateTime are the same count of days: no conversion at all.
static_assert(std::is_same_v<DATE, TDateTime>);
inline TDateTime FromCom(DATE Value) { return Value; }

// A NULL BSTR is the empty text; a new BSTR for every result, EOutOfMemory
// (E_OUTOFMEMORY) when the system cannot allocate it.
inline TText FromCom(BSTR Value) { return BStrText(Value); }
inline BSTR ToCom(TTextView Value) { return TBStr(Value).Release(); }

// A driver's result as the out type of its member wants it.
template <typename TOut, typename TValue>
TOut ToComAs(const TValue& Value)
{
    if constexpr (std::is_enum_v<TOut>) {
        // Copied as its four bytes: the enumeration of the header need not
        // name the driver's value.
        static_assert(sizeof(TOut) == sizeof(int32_t));
        const int32_t Number = static_cast<int32_t>(Value);
        TOut Result;
        std::memcpy(&Result, &Number, sizeof Result);
        return Result;
    } else if constexpr (std::is_same_v<TOut, LONG>) {
        // An int32_t, or a status word of 32 flags as its bit pattern.
        static_assert(std::is_same_v<TValue, int32_t> || std::is_same_v<TValue, uint32_t>);
        return LONG(Value);
    } else if constexpr (std::is_same_v<TOut, DATE>) {
        return Value;
    } else {
        return ToCom(Value);
    }
}

}  // namespace Vant
