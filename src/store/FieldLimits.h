#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Fitting in-memory values into the fixed-width fields of a payload. A value beyond what its
// field holds is stored as the nearest value the field can hold, so that it never wraps round
// into an unrelated number and never spills into a neighbouring field.
namespace FieldLimits {

// An integer clamped to the range of T.
template<typename T> T clampTo(int64_t value)
{
    if (value < static_cast<int64_t>(std::numeric_limits<T>::min())) {
        return std::numeric_limits<T>::min();
    }
    if (value > static_cast<int64_t>(std::numeric_limits<T>::max())) {
        return std::numeric_limits<T>::max();
    }
    return static_cast<T>(value);
}

// A number truncated toward zero, clamped to the range of T; NaN gives 0.
template<typename T> T truncatedTo(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    const double t = std::trunc(value);
    if (t <= static_cast<double>(std::numeric_limits<T>::min())) {
        return std::numeric_limits<T>::min();
    }
    if (t >= static_cast<double>(std::numeric_limits<T>::max())) {
        return std::numeric_limits<T>::max();
    }
    return static_cast<T>(t);
}

} // namespace FieldLimits
