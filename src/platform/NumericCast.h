#pragma once
// Float-to-integer conversions of values that come from files or settings: a NaN, an
// infinity or a value outside the target's range would be undefined behaviour in a plain
// cast, so these check first.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vnk {

// True when v is finite and its truncation toward zero fits in T.
template <class T> inline bool FitsTruncated(double v)
{
    return std::isfinite(v) && std::trunc(v) >= double(std::numeric_limits<T>::min()) &&
           std::trunc(v) <= double(std::numeric_limits<T>::max());
}

// The truncation toward zero of v when it fits in T, else fallback.
template <class T> inline T TruncOr(double v, T fallback)
{
    return FitsTruncated<T>(v) ? T(v) : fallback;
}

// The truncation toward zero of v, held to [lo, hi]; NaN gives lo.
inline int32_t TruncClamped(double v, int32_t lo, int32_t hi)
{
    if (!(v > double(lo))) return lo;
    if (!(v < double(hi))) return hi;
    return int32_t(v);
}

// The truncations below differ only where a plain cast would be undefined: at NaN and
// beyond the int32 range. Each name says what it gives there.

// A plain cast toward zero, for values the caller knows finite and within int32.
inline int32_t TruncUnchecked(double v) { return static_cast<int32_t>(v); }

// Toward zero, held to the int32 range; NaN gives 0.
inline int32_t TruncSaturated(double v)
{
    if (!(v == v)) return 0;
    return TruncClamped(v, std::numeric_limits<int32_t>::min(),
                        std::numeric_limits<int32_t>::max());
}

// Toward zero, held to the int32 range; NaN gives the range's bottom.
inline int32_t TruncSaturatedNanLow(double v)
{
    return TruncClamped(v, std::numeric_limits<int32_t>::min(),
                        std::numeric_limits<int32_t>::max());
}

// Toward zero, held to -2147483647 .. 2147483647 (the int32 bottom never comes); NaN gives 0.
inline int32_t TruncSymmetric(double v)
{
    if (!(v == v)) return 0;
    return static_cast<int32_t>(std::clamp(v, -2147483647.0, 2147483647.0));
}

// Toward zero, held to -2e9 .. 2e9: the point indices and counts of a listing; NaN gives 0.
inline long TruncWithin2e9(double v)
{
    if (!(v == v)) return 0;
    return static_cast<long>(std::clamp(v, -2.0e9, 2.0e9));
}

// a * b held to the int32 range: drawing sizes scale settings values that a damaged settings
// file may carry at any size.
inline int32_t SaturatingMul(int64_t a, int64_t b)
{
    const int64_t p = a * b; // both within int32: no 64-bit overflow
    if (p > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (p < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return int32_t(p);
}

} // namespace vnk
