/*
 * Checks ParseBoardArguments over tables of command lines. A plain board takes one level file and
 * at most one seed, and the adventure, tournament and construction modes take their options in any
 * order. Any option used outside its mode, repeated, out of range or missing its value is refused,
 * and --help is accepted only alone. Refusal is an empty optional. Accepted modes are compared
 * with a whole BoardArguments, so every field a case leaves out must stay at its default.
 */
#include "tools/kolboard/BoardCommandLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Ombrion {
namespace {

// One command line and what it should give; an empty levelPath marks a line that must be refused,
// and its seed is then not checked.
struct ArgumentCase {
    std::vector<std::string> args;
    // The level file and seed they give; no level file when they are refused.
    std::string levelPath;
    std::optional<uint32_t> seed;
};

// Brackets make empty arguments visible in a failure message: {"--seed", ""} shows as " [--seed]
// []".
std::string Show(const std::vector<std::string>& args) {
    std::string shown;
    for (const std::string& arg : args) {
        shown += " [" + arg + "]";
    }
    return shown;
}

// Each line must give an empty optional; a failing line is shown.
void ExpectRefused(const std::vector<std::vector<std::string>>& refused) {
    for (const std::vector<std::string>& args : refused) {
        EXPECT_FALSE(ParseBoardArguments(args)) << Show(args);
    }
}

TEST(BoardCommandLine, TakesOneLevelFileAndAtMostOneSeed) {
    // The seed takes the full uint32_t range, 0 to 4294967295, on either side of the level file.
    // The values 4294967296, -1, "7x" and "" are refused, as are a second seed, a second file, an
    // unknown option, "-" or "" as the file, and --help with a file.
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
        // A refused line has no expected fields, so nothing more is compared.
        if (c.levelPath.empty()) {
            EXPECT_FALSE(parsed) << Show(c.args);
            continue;
        }
        ASSERT_TRUE(parsed) << Show(c.args);
        // Plain board lines set neither a mode nor help.
        EXPECT_FALSE(parsed->help) << Show(c.args);
        EXPECT_EQ(parsed->levelPath, c.levelPath) << Show(c.args);
        EXPECT_EQ(parsed->seed, c.seed) << Show(c.args);
        EXPECT_FALSE(parsed->adventure) << Show(c.args);
        EXPECT_FALSE(parsed->tournament) << Show(c.args);
    }
}

struct ModeCase {
    std::vector<std::string> args;
    BoardArguments expected;
};

TEST(BoardCommandLine, TheModesTakeTheirOptionsInAnyOrder) {
    // Designated initializers leave every field that is not named at its default, so each case
    // also checks that no other option was set. --tools 0 gives a balance of 0u rather than none,
    // while --time 0 is refused below. Construction cases carry an empty levelPath.
    const ModeCase cases[] = {
        {{"--adventure", "level.xml"}, {.levelPath = "level.xml", .adventure = true}},
        {{"level.xml", "--adventure", "--zen"}, {.levelPath = "level.xml", .adventure = true, .zen = true}},
        {{"--zen", "--seed", "3", "--adventure", "level.xml"},
         {.levelPath = "level.xml", .seed = 3u, .adventure = true, .zen = true}},
        {{"--time", "3", "--adventure", "level.xml"},
         {.levelPath = "level.xml", .adventure = true, .timeLimit = 3u}},
        {{"--adventure", "level.xml", "--time", "4294967295", "--seed", "1"},
         {.levelPath = "level.xml", .seed = 1u, .adventure = true, .timeLimit = 4294967295u}},
        {{"--adventure", "--tools", "500", "--zen", "level.xml"},
         {.levelPath = "level.xml", .adventure = true, .zen = true, .toolBalance = 500u}},
        {{"--tools", "0", "level.xml", "--adventure", "--time", "9"},
         {.levelPath = "level.xml", .adventure = true, .timeLimit = 9u, .toolBalance = 0u}},
        {{"--tournament", "level.xml"}, {.levelPath = "level.xml", .tournament = true}},
        {{"level.xml", "--tournament", "--time", "20"},
         {.levelPath = "level.xml", .tournament = true, .timeLimit = 20u}},
        {{"--time", "1", "--seed", "9", "--tournament", "level.xml"},
         {.levelPath = "level.xml", .seed = 9u, .tournament = true, .timeLimit = 1u}},
        {{"--seed", "0", "level.xml", "--tournament", "--time", "4294967295"},
         {.levelPath = "level.xml", .seed = 0u, .tournament = true, .timeLimit = 4294967295u}},
        {{"--construction"}, {.levelPath = "", .construction = true}},
        {{"--construction", "--stones", "0"}, {.levelPath = "", .construction = true, .stones = 0u}},
        {{"--blueprints", "--construction", "--stones", "3"},
         {.levelPath = "", .construction = true, .stones = 3u, .blueprints = true}},
        {{"--stones", "2147483647", "--construction"},
         {.levelPath = "", .construction = true, .stones = 2147483647u}},
    };
    for (const ModeCase& c : cases) {
        EXPECT_EQ(ParseBoardArguments(c.args), c.expected) << Show(c.args);
    }
}

TEST(BoardCommandLine, RefusesAdventureOptionsThatDoNotFit) {
    // --zen, --time and --tools need --adventure, and zen excludes a time limit. --time needs a
    // whole number from 1 to 4294967295. Any option given twice, a missing value, a missing level
    // file or --help with a mode is refused.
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
    ExpectRefused(refused);
}

// The tools would be written into the player's own saved progress, and zen
// play is the adventure's.
TEST(BoardCommandLine, RefusesTournamentOptionsThatDoNotFit) {
    // A tournament takes --time under the adventure's rules but refuses --zen, --tools and
    // --adventure, in either order.
    const std::vector<std::vector<std::string>> refused = {
        {"--tournament", "--adventure", "level.xml"},
        {"--adventure", "level.xml", "--tournament"},
        {"--tournament", "--tournament", "level.xml"},
        {"--tournament", "--zen", "level.xml"},
        {"--tournament", "--tools", "100", "level.xml"},
        {"--tournament", "--time", "0", "level.xml"},
        {"--tournament", "--time", "5", "--time", "6", "level.xml"},
        {"--tournament", "level.xml", "--time"},
        {"--tournament"},
        {"--tournament", "--help", "level.xml"},
    };
    ExpectRefused(refused);
}

// The construction plays no level; the stones are its own.
TEST(BoardCommandLine, RefusesConstructionOptionsThatDoNotFit) {
    // --stones takes 0 to 2147483647, the int32_t range main casts to, and like --blueprints
    // belongs to --construction alone. The construction takes no level file, seed, time, zen,
    // tools or other mode.
    const std::vector<std::vector<std::string>> refused = {
        {"--construction", "level.xml"},
        {"--construction", "--construction"},
        {"--construction", "--adventure"},
        {"--construction", "--tournament"},
        {"--construction", "--seed", "3"},
        {"--construction", "--time", "3"},
        {"--construction", "--zen"},
        {"--construction", "--tools", "100"},
        {"--construction", "--stones", "1", "--stones", "2"},
        {"--construction", "--stones", "-1"},
        {"--construction", "--stones", "2147483648"},
        {"--construction", "--stones"},
        {"--stones", "5", "level.xml"},
        {"--adventure", "--stones", "5", "level.xml"},
        {"--stones", "5"},
        {"--construction", "--blueprints", "--blueprints"},
        {"--blueprints", "level.xml"},
        {"--tournament", "--blueprints", "level.xml"},
    };
    ExpectRefused(refused);
}

TEST(BoardCommandLine, HelpAloneAsksForTheUsage) {
    // --help alone is accepted with help set, and the usage text must name every option, with its
    // value's placeholder where the option takes one.
    const std::optional<BoardArguments> parsed = ParseBoardArguments({"--help"});
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->help);
    for (const char* option : {"--seed <number>", "--adventure", "--tournament", "--zen", "--time <seconds>",
                               "--tools <balance>", "--construction", "--stones <count>", "--blueprints"}) {
        EXPECT_NE(std::string(kBoardUsage).find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace Ombrion
