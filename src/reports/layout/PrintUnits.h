#pragma once

#include "platform/Variant.h"

#include <cstdint>
#include <limits>

// Arithmetic on the integer positions and sizes of printed pages. Every field of a block, a
// column or a page takes any value, so sums and products saturate at the ends of the 64-bit
// range instead of overflowing, and doubles are truncated toward zero the same way.
namespace PrintUnits {

inline int64_t add(int64_t a, int64_t b)
{
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    return sum;
}

inline int64_t sub(int64_t a, int64_t b)
{
    int64_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference)) {
        return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    return difference;
}

inline int64_t mul(int64_t a, int64_t b)
{
    int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) {
        return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min()
                                  : std::numeric_limits<int64_t>::max();
    }
    return product;
}

// Toward zero; NaN is 0.
inline int64_t trunc(double v)
{
    return Variant(v).Int64Value();
}

} // namespace PrintUnits
