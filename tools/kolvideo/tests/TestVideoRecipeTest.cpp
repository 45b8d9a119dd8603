/*
 * Checks the kolvideo argument parser on its own, without encoding anything. One call sets every
 * option and compares each parsed field. One gives only the output path and expects a recipe equal
 * to the defaults. A table of argument lists must each throw std::invalid_argument.
 */
#include "tools/kolvideo/TestVideoRecipe.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace kolvideo {
namespace {

TEST(TestVideoRecipe, ReadsEveryOption) {
    // The output path comes first, and every option after it takes one value except --text-stream,
    // which stands alone.
    const TestVideoRecipe recipe = ParseTestVideoRecipe({"out.ogv",
                                                         "--frames",
                                                         "5",
                                                         "--picture",
                                                         "317x235",
                                                         "--offset",
                                                         "1,3",
                                                         "--fps",
                                                         "10",
                                                         "--chroma",
                                                         "444",
                                                         "--colours",
                                                         "81,90,240/145,54,34",
                                                         "--sound",
                                                         "1.5",
                                                         "--channels",
                                                         "2",
                                                         "--rate",
                                                         "22050",
                                                         "--tone",
                                                         "1",
                                                         "--declared-rate",
                                                         "4000",
                                                         "--text-stream"});
    EXPECT_EQ(recipe.output, "out.ogv");
    EXPECT_EQ(recipe.frames, 5);
    // "317x235" splits at the x into width then height, and "1,3" splits at the comma into X then
    // Y.
    EXPECT_EQ(recipe.pictureWidth, 317);
    EXPECT_EQ(recipe.pictureHeight, 235);
    EXPECT_EQ(recipe.pictureX, 1);
    EXPECT_EQ(recipe.pictureY, 3);
    EXPECT_EQ(recipe.framesPerSecond, 10);
    EXPECT_EQ(recipe.chroma, 444);
    // A slash separates the colours, and commas separate each colour's red, green and blue.
    EXPECT_EQ(recipe.colours, (std::vector<FlatColour>{{81, 90, 240}, {145, 54, 34}}));
    EXPECT_DOUBLE_EQ(recipe.soundSeconds, 1.5);
    EXPECT_EQ(recipe.channels, 2);
    EXPECT_EQ(recipe.rate, 22050);
    EXPECT_DOUBLE_EQ(recipe.toneSeconds, 1.0);
    EXPECT_EQ(recipe.declaredRate, 4000);
    EXPECT_TRUE(recipe.textStream);
}

TEST(TestVideoRecipe, DefaultsToNothingButTheOutput) {
    // The whole recipes are compared, so every field but output must come out at its default.
    EXPECT_EQ(ParseTestVideoRecipe({"a.ogv"}), TestVideoRecipe{.output = "a.ogv"});
}

TEST(TestVideoRecipe, RefusesBadArguments) {
    // Each list breaks one rule: no output, an option where the output belongs, an option with no
    // value, a signed number, trailing text or a leading space, a picture size with one side or a
    // zero side, an unknown chroma, a colour with two parts or a part above 255, a rate the parser
    // refuses, and an unknown option.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--frames", "2"},
        {"a.ogv", "--frames"},
        {"a.ogv", "--frames", "-1"},
        {"a.ogv", "--frames", "2x"},
        {"a.ogv", "--picture", "320"},
        {"a.ogv", "--frames", "1", "--picture", "0x16"},
        {"a.ogv", "--chroma", "421"},
        {"a.ogv", "--colours", "1,2"},
        {"a.ogv", "--colours", "1,2,256"},
        {"a.ogv", "--sound", "-1"},
        {"a.ogv", "--sound", " 1"},
        {"a.ogv", "--tone", "+1"},
        {"a.ogv", "--rate", "4000"},
        {"a.ogv", "--loop", "1"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        // The last argument is printed with a failure so the case can be found; the empty case
        // prints nothing.
        EXPECT_THROW(ParseTestVideoRecipe(arguments), std::invalid_argument)
            << (arguments.empty() ? "" : arguments.back());
    }
}

}  // namespace
}  // namespace kolvideo
