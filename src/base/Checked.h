#pragma once
// Integer arithmetic that traps overflow: an overflow is an error like any
// other (EIntOverflow, ErrCode 999), never a wrapped value on a fiscal record.

#include <type_traits>

#include "Exceptions.h"

namespace Vant {

template <typename T>
T CheckedAdd(T A, T B)
{
    static_assert(std::is_integral_v<T>);
    T R;
    if (__builtin_add_overflow(A, B, &R)) throw EIntOverflow();
    return R;
}

template <typename T>
T CheckedSub(T A, T B)
{
    static_assert(std::is_integral_v<T>);
    T R;
    if (__builtin_sub_overflow(A, B, &R)) throw EIntOverflow();
    return R;
}

template <typename T>
T CheckedMul(T A, T B)
{
    static_assert(std::is_integral_v<T>);
    T R;
    if (__builtin_mul_overflow(A, B, &R)) throw EIntOverflow();
    return R;
}

}  // namespace Vant
