/*
 * Checks that ReadLevelJumpCheat accepts a command only when it starts with the cheat letters. It
 * returns the signed number filling the rest, or 1 when the rest is empty or not wholly a number.
 */
#include "game/modes/LevelJumpCheat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace Ombrion {
namespace {

TEST(LevelJumpCheatTest, ReadsTheWholeNumberAfterTheLettersAndCountsAnythingElseAsOne) {
    struct Case {
        std::string command;
        std::optional<int64_t> number;
    };
    // A prefix before the letters, or a shortened word, gives no value.
    const Case cases[] = {
        {"lunkimeps12", 12},       {"lunkimeps0", 0},           {"lunkimeps-4", -4},
        {"lunkimeps", 1},          {"lunkimepsx", 1},           {"lunkimeps3x", 1},
        {"lunkimeps 3", 1},        {"pexudrofa", std::nullopt}, {"xlunkimeps2", std::nullopt},
        {"lunkime", std::nullopt}, {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadLevelJumpCheat(c.command), c.number) << '"' << c.command << '"';
    }
}

}  // namespace
}  // namespace Ombrion
