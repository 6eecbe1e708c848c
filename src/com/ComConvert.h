#pragma once
// The conversions of the automation types, one pair for each: the members
// of the COM objects convert every argument with FromCom and every result
// with ToCom. Enumerations and I4 travel as int32_t end to end: the core
// checks the 32-bit value itself (256 is no payment type).

#include <ole2.h>
#include <windows.h>

#include <concepts>
#include <cstdint>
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

// DATE and TDateTime are the same count of days: no conversion at all.
static_assert(std::is_same_v<DATE, TDateTime>);

// A NULL BSTR is the empty text; a new BSTR for every result, EOutOfMemory
// (E_OUTOFMEMORY) when the system cannot allocate it.
inline TText FromCom(BSTR Value) { return BStrText(Value); }
inline BSTR ToCom(TTextView Value) { return TBStr(Value).Release(); }

}  // namespace Vant
