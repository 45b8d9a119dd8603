/*
 * Checks that RoundHalfAwayFromZero gives the same integer as std::llround, which rounds halves
 * away from zero. It tries chosen edge values first, then a hundred thousand seeded random values,
 * each with the exact half just above its floor.
 */
#include "host/d3d8/Rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace host::d3d8 {
namespace {

// The library's rounding on halves, on values just short of halves, near 2^52 where the
// fraction runs out, and on values it alone can answer.
TEST(RoundingTest, RoundsAsTheLibraryDoes) {
    const double cases[] = {0.0,
                            -0.0,
                            0.5,
                            -0.5,
                            1.5,
                            2.5,
                            -2.5,
                            0.49999999999999994,
                            -0.49999999999999994,
                            1.4999999999999998,
                            65535.5,
                            -65536.5,
                            4503599627370495.5,
                            -4503599627370495.5,
                            4503599627370496.0,
                            9007199254740993.0,
                            1e18,
                            -1e18,
                            std::numeric_limits<double>::denorm_min()};
    for (double value : cases) {
        EXPECT_EQ(RoundHalfAwayFromZero(value), std::llround(value)) << std::hexfloat << value;
    }
    // A fixed seed makes every run try the same values, so a failure can be repeated. The hexfloat
    // output shows the exact bits of the value that failed.
    std::mt19937_64 random(17);
    std::uniform_real_distribution<double> spread(-1e7, 1e7);
    for (int i = 0; i < 100000; ++i) {
        const double value = spread(random);
        ASSERT_EQ(RoundHalfAwayFromZero(value), std::llround(value)) << std::hexfloat << value;
        // Below 1e7 in magnitude, floor(value) + 0.5 is exact, so this always tests a true half,
        // where the two ways of breaking ties differ; for example -3.2 gives -3.5.
        const double half = std::floor(value) + 0.5;
        ASSERT_EQ(RoundHalfAwayFromZero(half), std::llround(half)) << std::hexfloat << half;
    }
}

}  // namespace
}  // namespace host::d3d8
