/*
 * Checks that FormatVideoModeTexts writes "WxH" and picks the nearest of the listed ratios,
 * ignoring the bit depth. For example 1280x1024 (1.25) falls to 4:3 and 1366x768 (about 1.78) to
 * 16:9. A zero mode gives two empty texts, and the join puts two spaces before the ratio in
 * brackets.
 */
#include "engine/stdscreens/VideoModeTexts.h"

#include <gtest/gtest.h>

namespace kol {
namespace {

TEST(VideoModeTextsTest, TheRatioIsTheNearestOfThirdsNinthsAndTenths) {
    const struct {
        VideoMode mode;
        const char* resolution;
        const char* ratio;
    } cases[] = {
        {{1024, 768, 32}, "1024x768", "4:3"},     {{1920, 1080, 32}, "1920x1080", "16:9"},
        {{1680, 1050, 32}, "1680x1050", "16:10"}, {{1280, 1024, 32}, "1280x1024", "4:3"},
        {{1280, 800, 16}, "1280x800", "16:10"},   {{1366, 768, 32}, "1366x768", "16:9"},
        {{800, 600, 0}, "800x600", "4:3"},        {{0, 0, 0}, "", ""},
    };
    for (const auto& c : cases) {
        const VideoModeTexts texts = FormatVideoModeTexts(c.mode);
        EXPECT_EQ(texts.resolution, c.resolution) << c.resolution;
        EXPECT_EQ(texts.ratio, c.ratio) << c.resolution;
    }
    EXPECT_EQ(JoinVideoModeTexts(FormatVideoModeTexts({1024, 768, 32})), "1024x768  (4:3)");
}

}  // namespace
}  // namespace kol
