#include "engine/platform/VideoMode.h"

#include <gtest/gtest.h>

namespace kol {
namespace {

TEST(VideoMode, TextFormsOfModesAndLists) {
    EXPECT_EQ(FormatVideoMode(VideoMode{1024, 768, 32}), "1024x768x32");
    EXPECT_EQ(FormatVideoMode(VideoMode{}), "0x0x0");
    EXPECT_EQ(FormatVideoModeList({}), "");
    EXPECT_EQ(FormatVideoModeList({{800, 600, 16}}), "800x600x16");
    EXPECT_EQ(FormatVideoModeList({{800, 600, 16}, {1024, 768, 32}, {1920, 1080, 32}}),
              "800x600x16, 1024x768x32, 1920x1080x32");
}

}  // namespace
}  // namespace kol
