#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace corvena {

/// A double to int toward zero, as a cast would, but saturating instead of
/// overflowing (values from hand-edited settings can be anything); NaN is 0.
inline int truncateToInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double kMax = std::numeric_limits<int>::max();
    constexpr double kMin = std::numeric_limits<int>::min();
    if (value >= kMax) {
        return std::numeric_limits<int>::max();
    }
    if (value <= kMin) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

/// r = truncate(v), and r + 1 when v - r is 0.5 or more.
inline int roundHalfUp(double value) {
    const int r = truncateToInt(value);
    return value - r >= 0.5 && r < std::numeric_limits<int>::max() ? r + 1 : r;
}

/// a * b / c rounded to the nearest integer (halves away from zero), with a
/// 64-bit product; -1 when c is 0, as the system call answers.
inline int mulDiv(int a, int b, int c) {
    if (c == 0) {
        return -1;
    }
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const std::int64_t divisor = c;
    std::int64_t quotient = product / divisor;
    const std::int64_t remainder = product % divisor;
    if (2 * (remainder < 0 ? -remainder : remainder) >= (divisor < 0 ? -divisor : divisor)) {
        quotient += ((product < 0) != (divisor < 0)) ? -1 : 1;
    }
    if (quotient > std::numeric_limits<int>::max() || quotient < std::numeric_limits<int>::min()) {
        return -1;
    }
    return static_cast<int>(quotient);
}

/// Clamps to the int range of device coordinates.
inline int clampToInt(long long value) {
    if (value > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (value < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

/// Clamps to the 16-bit range that widths and heights are kept in.
inline std::int16_t clampToInt16(long long value) {
    if (value > std::numeric_limits<std::int16_t>::max()) {
        return std::numeric_limits<std::int16_t>::max();
    }
    if (value < std::numeric_limits<std::int16_t>::min()) {
        return std::numeric_limits<std::int16_t>::min();
    }
    return static_cast<std::int16_t>(value);
}

}  // namespace corvena
