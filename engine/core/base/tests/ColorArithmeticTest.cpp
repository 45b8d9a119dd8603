/*
 * Table tests of the two colour operations; each case holds two operands and the expected result.
 */
#include "engine/core/base/ColorArithmetic.h"

#include <gtest/gtest.h>

namespace kol {
namespace {

struct ColorCase {
    Color a;
    Color b;
    Color expected;
};

TEST(ColorArithmetic, AddingSaturatesTheColoursAndMultipliesTheAlphas) {
    // In the first case 200 + 100 clamps to 255 and the alphas give 255 * 128 / 255 = 128; the
    // last case shows the alpha product rounds down, 3 * 100 / 255 = 1.18 to 1.
    const ColorCase cases[] = {
        {{200, 10, 0, 255}, {100, 10, 0, 128}, {255, 20, 0, 128}},
        {{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}},
        {{0, 0, 0, 0}, {1, 2, 3, 255}, {1, 2, 3, 0}},
        {{100, 154, 155, 3}, {155, 101, 101, 100}, {255, 255, 255, 1}},
    };
    for (const ColorCase& c : cases) {
        EXPECT_EQ(AddColorSaturated(c.a, c.b), c.expected);
    }
}

TEST(ColorArithmetic, ModulatingMultipliesEveryChannelRoundingDown) {
    // The last case rounds down: 254 * 254 / 255 = 253.0 gives 253, 128 * 2 / 255 = 1.004 gives 1,
    // and 1 * 254 / 255 falls to 0.
    const ColorCase cases[] = {
        {{255, 128, 0, 255}, {128, 128, 128, 128}, {128, 64, 0, 128}},
        {{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}},
        {{254, 1, 128, 2}, {254, 254, 2, 127}, {253, 0, 1, 0}},
    };
    for (const ColorCase& c : cases) {
        EXPECT_EQ(ModulateColor(c.a, c.b), c.expected);
    }
}

}  // namespace
}  // namespace kol
