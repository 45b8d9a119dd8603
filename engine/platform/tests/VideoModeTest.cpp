/*
 * Tests the free functions for video modes: centring a mode's picture in a client area, writing
 * modes and mode lists as text, and parsing size pairs and full mode texts. The cases show which
 * inputs are accepted and that a failed parse writes nothing.
 */
#include "engine/platform/VideoMode.h"

#include <gtest/gtest.h>

namespace kol {
namespace {

// Rects read left, top, right, bottom. A 1024x768 mode in a 1280x1024 client keeps its 4:3 shape
// at 1280x960, leaving (1024 - 960) / 2 = 32 pixels above and below. In 1920x1080 it becomes
// 1440x1080 with 240 pixels on each side. A 0x0 mode fills the whole client.
TEST(VideoMode, AModesPictureTakesTheLargestCentredPlaceOfItsShape) {
    const struct {
        IntSize mode;
        IntSize client;
        IntRect expected;
    } cases[] = {
        {{1024, 768}, {1280, 1024}, {0, 32, 1280, 992}},  {{1024, 768}, {1920, 1080}, {240, 0, 1680, 1080}},
        {{1024, 768}, {2048, 1536}, {0, 0, 2048, 1536}},  {{256, 192}, {1280, 1024}, {0, 32, 1280, 992}},
        {{1280, 720}, {1280, 1024}, {0, 152, 1280, 872}}, {{0, 0}, {800, 600}, {0, 0, 800, 600}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlaceModePicture(c.mode, c.client), c.expected) << c.mode.width << "x" << c.mode.height;
    }
}

TEST(VideoMode, TextFormsOfModesAndLists) {
    EXPECT_EQ(FormatVideoMode(VideoMode{1024, 768, 32}), "1024x768x32");
    EXPECT_EQ(FormatVideoMode(VideoMode{}), "0x0x0");
    EXPECT_EQ(FormatVideoModeList({}), "");
    EXPECT_EQ(FormatVideoModeList({{800, 600, 16}}), "800x600x16");
    EXPECT_EQ(FormatVideoModeList({{800, 600, 16}, {1024, 768, 32}, {1920, 1080, 32}}),
              "800x600x16, 1024x768x32, 1920x1080x32");
}

// After the first number any single character separates. Blanks may lead each number, and text
// after the second number is ignored. So "800 x 600" fails: the blank is taken as the separator,
// and 'x' cannot start a number. Negative numbers pass; zero and out-of-range numbers do not.
TEST(VideoMode, SizePairsAreTwoNonZeroIntegersPartedByAnyOneCharacter) {
    const struct {
        const char* text;
        bool valid;
        int32_t first;
        int32_t second;
    } cases[] = {
        {"800x1280", true, 800, 1280},
        {"800,600", true, 800, 600},
        {" 800x 600 and more", true, 800, 600},
        {"-5x+7", true, -5, 7},
        {"", false, 0, 0},
        {"800", false, 0, 0},
        {"800x", false, 0, 0},
        {"800 x 600", false, 0, 0},
        {"800xx600", false, 0, 0},
        {"0x600", false, 0, 0},
        {"800x0", false, 0, 0},
        {"x600", false, 0, 0},
        {"99999999999x600", false, 0, 0},
        {"+-5x600", false, 0, 0},
    };
    for (const auto& c : cases) {
        int32_t first = -1;
        int32_t second = -1;
        EXPECT_EQ(ParseSizePair(c.text, first, second), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(first, c.first) << c.text;
            EXPECT_EQ(second, c.second) << c.text;
        } else {
            // After a rejected text the first output still holds its -1.
            EXPECT_EQ(first, -1) << c.text;
        }
    }
}

TEST(VideoMode, ModeTextsNeedThreeNumbersAboveZero) {
    const struct {
        const char* text;
        bool valid;
        VideoMode mode;
    } cases[] = {
        {"1024x768x32", true, {1024, 768, 32}},
        {"1024*768*16", true, {1024, 768, 16}},
        {"1024x768x0", false, {}},
        {"1024x768", false, {}},
        {"1024x-768x32", false, {}},
        {"wide", false, {}},
        {"", false, {}},
        {"2147483648x768x32", false, {}},
    };
    for (const auto& c : cases) {
        // Starting from {1,2,3} shows that a rejected text leaves the mode untouched, while an
        // accepted one replaces all three fields.
        VideoMode mode{1, 2, 3};
        EXPECT_EQ(ParseVideoMode(c.text, mode), c.valid) << c.text;
        EXPECT_EQ(mode, (c.valid ? c.mode : VideoMode{1, 2, 3})) << c.text;
    }
    VideoMode largest;
    // 2147483647 is the largest int32 and is accepted; one more is rejected in the cases above.
    EXPECT_TRUE(ParseVideoMode("2147483647x1x1", largest));
    EXPECT_EQ(largest.width, 2147483647);
}

}  // namespace
}  // namespace kol
