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

std::string Show(const std::vector<std::string>& args) {
    std::string shown;
    for (const std::string& arg : args) {
        shown += " [" + arg + "]";
    }
    return shown;
}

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
        const std::optional<BoardArguments> parsed = ParseBoardArguments(c.args);
        if (c.levelPath.empty()) {
            EXPECT_FALSE(parsed) << Show(c.args);
            continue;
        }
        ASSERT_TRUE(parsed) << Show(c.args);
        EXPECT_FALSE(parsed->help) << Show(c.args);
        EXPECT_EQ(parsed->levelPath, c.levelPath) << Show(c.args);
        EXPECT_EQ(parsed->seed, c.seed) << Show(c.args);
        EXPECT_FALSE(parsed->adventure) << Show(c.args);
    }
}

struct AdventureCase {
    std::vector<std::string> args;
    std::optional<uint32_t> seed;
    bool zen;
    std::optional<uint32_t> timeLimit;
    std::optional<uint32_t> toolBalance;
};

TEST(BoardCommandLine, TheAdventureTakesZenPlayOrATimeLimitInAnyOrder) {
    const AdventureCase cases[] = {
        {{"--adventure", "level.xml"}, std::nullopt, false, std::nullopt, std::nullopt},
        {{"level.xml", "--adventure", "--zen"}, std::nullopt, true, std::nullopt, std::nullopt},
        {{"--zen", "--seed", "3", "--adventure", "level.xml"}, 3u, true, std::nullopt, std::nullopt},
        {{"--time", "3", "--adventure", "level.xml"}, std::nullopt, false, 3u, std::nullopt},
        {{"--adventure", "level.xml", "--time", "4294967295", "--seed", "1"},
         1u,
         false,
         4294967295u,
         std::nullopt},
        {{"--adventure", "--tools", "500", "--zen", "level.xml"}, std::nullopt, true, std::nullopt, 500u},
        {{"--tools", "0", "level.xml", "--adventure", "--time", "9"}, std::nullopt, false, 9u, 0u},
    };
    for (const AdventureCase& c : cases) {
        const std::optional<BoardArguments> parsed = ParseBoardArguments(c.args);
        ASSERT_TRUE(parsed) << Show(c.args);
        EXPECT_EQ(parsed->levelPath, "level.xml") << Show(c.args);
        EXPECT_TRUE(parsed->adventure) << Show(c.args);
        EXPECT_EQ(parsed->seed, c.seed) << Show(c.args);
        EXPECT_EQ(parsed->zen, c.zen) << Show(c.args);
        EXPECT_EQ(parsed->timeLimit, c.timeLimit) << Show(c.args);
        EXPECT_EQ(parsed->toolBalance, c.toolBalance) << Show(c.args);
    }
}

TEST(BoardCommandLine, RefusesAdventureOptionsThatDoNotFit) {
    const std::vector<std::vector<std::string>> refused = {
        {"--zen", "level.xml"},
        {"--time", "3", "level.xml"},
        {"--adventure", "--zen", "--time", "3", "level.xml"},
        {"--adventure", "--adventure", "level.xml"},
        {"--adventure", "--zen", "--zen", "level.xml"},
        {"--adventure", "--time", "3", "--time", "4", "level.xml"},
        {"--adventure", "--time", "0", "level.xml"},
        {"--adventure", "--time", "-3", "level.xml"},
        {"--adventure", "--time", "2.5", "level.xml"},
        {"--adventure", "--time", "4294967296", "level.xml"},
        {"--adventure", "level.xml", "--time"},
        {"--adventure"},
        {"--adventure", "--help", "level.xml"},
        {"--tools", "100", "level.xml"},
        {"--adventure", "--tools", "1", "--tools", "2", "level.xml"},
        {"--adventure", "--tools", "-1", "level.xml"},
        {"--adventure", "level.xml", "--tools"},
    };
    for (const std::vector<std::string>& args : refused) {
        EXPECT_FALSE(ParseBoardArguments(args)) << Show(args);
    }
}

TEST(BoardCommandLine, HelpAloneAsksForTheUsage) {
    const std::optional<BoardArguments> parsed = ParseBoardArguments({"--help"});
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->help);
    for (const char* option :
         {"--seed <number>", "--adventure", "--zen", "--time <seconds>", "--tools <balance>"}) {
        EXPECT_NE(std::string(kBoardUsage).find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace Ombrion
