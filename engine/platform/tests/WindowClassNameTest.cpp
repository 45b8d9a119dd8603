/*
 * Checks how the window class name is built: a fixed prefix followed by the game title, with each
 * blank of the title turned into an underscore. Without an argument, the title comes from the
 * installed game title provider.
 */
#include "engine/platform/WindowClassName.h"

#include <gtest/gtest.h>

#include "engine/platform/GameTitleProvider.h"
#include "engine/platform/testing/FixedGameTitle.h"

namespace kol::impl {
namespace {

// Leading, trailing and double blanks are each replaced one for one. An empty title leaves just
// the prefix, and non-ASCII bytes are copied unchanged.
TEST(WindowClassName, IsThePrefixAndTheTitleWithEveryBlankMadeAnUnderscore) {
    const struct {
        std::string title;
        std::string className;
    } cases[] = {
        {"Blue Lagoon", "KOLone-Window_Blue_Lagoon"},
        {"", "KOLone-Window_"},
        {"Ombrion", "KOLone-Window_Ombrion"},
        {" Two  Blanks ", "KOLone-Window__Two__Blanks_"},
        {"Caf\xC3\xA9 Noir", "KOLone-Window_Caf\xC3\xA9_Noir"},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(MakeWindowClassName(item.title), item.className) << item.title;
    }
}

TEST(WindowClassName, TakesTheTitleFromTheProviderAndIsEmptyTitledWithoutOne) {
    {
        const testing::FixedGameTitle title("Blue Lagoon");
        EXPECT_EQ(GetGameTitle(), "Blue Lagoon");
        EXPECT_EQ(MakeWindowClassName(), "KOLone-Window_Blue_Lagoon");
    }
    // Once the FixedGameTitle leaves its scope no title is provided, and both calls see an empty
    // title.
    EXPECT_EQ(GetGameTitle(), "");
    EXPECT_EQ(MakeWindowClassName(), "KOLone-Window_");
}

}  // namespace
}  // namespace kol::impl
