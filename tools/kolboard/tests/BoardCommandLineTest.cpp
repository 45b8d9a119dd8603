#include "tools/kolboard/BoardCommandLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Ombrion {
namespace {

struct ArgumentCase {
    std::vector<std::string> args;
    // The level file and seed they give; no level file when they are refused.
    std::string levelPath;
    std::optional<uint32_t> seed;
};

TEST(BoardCommandLine, TakesOneLevelFileAndAtMostOneSeed) {
    const ArgumentCase cases[] = {
        {{"level.xml"}, "level.xml", std::nullopt},
        {{"--seed", "7", "level.xml"}, "level.xml", 7u},
        {{"level.xml", "--seed", "0"}, "level.xml", 0u},
        {{"--seed", "4294967295", "a/b.xml"}, "a/b.xml", 4294967295u},
        {{}, "", std::nullopt},
        {{"--seed", "7"}, "", std::nullopt},
        {{"level.xml", "other.xml"}, "", std::nullopt},
        {{"level.xml", "--seed"}, "", std::nullopt},
        {{"--seed", "7", "--seed", "8", "level.xml"}, "", std::nullopt},
        {{"--seed", "-1", "level.xml"}, "", std::nullopt},
        {{"--seed", "4294967296", "level.xml"}, "", std::nullopt},
        {{"--seed", "7x", "level.xml"}, "", std::nullopt},
        {{"--seed", "", "level.xml"}, "", std::nullopt},
        {{"--speed", "7", "level.xml"}, "", std::nullopt},
        {{"-", "level.xml"}, "", std::nullopt},
        {{""}, "", std::nullopt},
        {{"--help", "level.xml"}, "", std::nullopt},
    };
    for (const ArgumentCase& c : cases) {
        std::string shown;
        for (const std::string& arg : c.args) {
            shown += " [" + arg + "]";
        }
        const std::optional<BoardArguments> parsed = ParseBoardArguments(c.args);
        if (c.levelPath.empty()) {
            EXPECT_FALSE(parsed) << shown;
            continue;
        }
        ASSERT_TRUE(parsed) << shown;
        EXPECT_FALSE(parsed->help) << shown;
        EXPECT_EQ(parsed->levelPath, c.levelPath) << shown;
        EXPECT_EQ(parsed->seed, c.seed) << shown;
    }
}

TEST(BoardCommandLine, HelpAloneAsksForTheUsage) {
    const std::optional<BoardArguments> parsed = ParseBoardArguments({"--help"});
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->help);
    EXPECT_NE(std::string(kBoardUsage).find("--seed <number>"), std::string::npos);
}

}  // namespace
}  // namespace Ombrion
