/*
 * Pins down how the integer helpers round and saturate.
 */
#include "core/engine/DeviceArithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace corvena {
namespace {

// Halves round away from zero: -37.5 gives -38, 3.5 gives 4 and -3.5 gives -4. A zero divisor or a
// result beyond int gives -1.
TEST(DeviceArithmetic, MulDivRoundsToNearest) {
    EXPECT_EQ(mulDiv(-300, 10, 72), -42);
    EXPECT_EQ(mulDiv(300, 10, 72), 42);
    EXPECT_EQ(mulDiv(-300, 9, 72), -38);  // -37.5
    EXPECT_EQ(mulDiv(7, 1, 2), 4);
    EXPECT_EQ(mulDiv(-7, 1, 2), -4);
    EXPECT_EQ(mulDiv(5, 3, 0), -1);
    EXPECT_EQ(mulDiv(std::numeric_limits<int>::max(), 4, 1), -1);
}

// Truncation goes toward zero, out-of-range values clamp to the int limits, and NaN gives 0.
TEST(DeviceArithmetic, TruncateAndRoundSaturate) {
    EXPECT_EQ(truncateToInt(2.99), 2);
    EXPECT_EQ(truncateToInt(-2.99), -2);
    EXPECT_EQ(truncateToInt(1e300), std::numeric_limits<int>::max());
    EXPECT_EQ(truncateToInt(-1e300), std::numeric_limits<int>::min());
    EXPECT_EQ(truncateToInt(std::nan("")), 0);
    EXPECT_EQ(roundHalfUp(37.5), 38);
    EXPECT_EQ(roundHalfUp(37.49), 37);
    EXPECT_EQ(roundHalfUp(1e300), std::numeric_limits<int>::max());
}

TEST(DeviceArithmetic, ClampToIntSaturates) {
    EXPECT_EQ(clampToInt(-5), -5);
    EXPECT_EQ(clampToInt(1LL << 40), std::numeric_limits<int>::max());
    EXPECT_EQ(clampToInt(-(1LL << 40)), std::numeric_limits<int>::min());
}

}  // namespace
}  // namespace corvena
