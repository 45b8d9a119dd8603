/*
 * Tests the game player against the shipped adventure data. Each test starts from the fixture,
 * which loads that data, reads the tuning, a clock with 1 s of think time and the joker levels,
 * and fixes the seed. The tests play single games with PlayOneGame and check how each one ends
 * against its level's time limit. They also check that the survey gives one row per level and
 * model in order, and that a seed with a game number replays the same game. Finally they check
 * that a board whose stone cannot drop, or a think time past the limit, ends the game lost.
 */
#include "tools/kolplaytest/LevelGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app/GameEdition.h"
#include "engine/core/app/ProgressInfo.h"
#include "engine/core/io/testing/ParseXml.h"
#include "engine/core/resources/ResourceLoader.h"
#include "game/rules/Field.h"
#include "tools/kolplaytest/LevelSurvey.h"

namespace Ombrion {
namespace {

constexpr uint32_t kSeed = 7;

// Every test gets freshly read tuning and options. A test can therefore replace a level board or
// the clock without affecting the others.
class ShippedLevels : public ::testing::Test {
protected:
    void SetUp() override {
        kol::ResourceLoader::GetInstance()->SetDataDirectory(KOL_SHIPPED_DATA_ROOT);
        kol::GameEdition::GetInstance()->Install();
        kol::ProgressInfo progress;
        tuning = ReadGameStateTuning(progress);
        options.seed = kSeed;
        options.clock = ReadPlayClock(1.0f);
        options.jokers = ReadJokerLevels();
    }

    float TimeLimitOf(int32_t levelIndex) const { return LevelTimeLimit(tuning, levelIndex); }

    kol::RefCounterPtr<GameStateTuning> tuning;
    SurveyOptions options;
};

// Packs the outcome, the time and every move into one string. Two games compare equal only when
// all three match.
std::string Describe(const GameResult& result) {
    std::string text = std::string(result.solved ? "solved" : "lost") + (result.stuck ? " stuck" : "") +
                       " at " + std::to_string(result.seconds) + " s:";
    for (const Move& move : result.moves) {
        text += " " + move.from.ToString() + ">" + move.to.ToString();
    }
    return text;
}

// Every game ends solved within the limit, at the limit, or on a board
// without a move; and each move costs at least the think and swap time.
TEST_F(ShippedLevels, EveryGameOfThreeLevelsEndsAsThePlayerWouldSeeIt) {
    // Level indices from 0, so these are the first three levels.
    for (int32_t level = 0; level < 3; ++level) {
        const float limit = TimeLimitOf(level);
        ASSERT_GT(limit, 0.0f) << level;
        for (const PlayerModel model : {PlayerModel::Greedy, PlayerModel::Random}) {
            for (int32_t game = 0; game < 2; ++game) {
                const GameResult result = PlayOneGame(tuning, level, model, options, game);
                const std::string what = "level " + std::to_string(level + 1) + " " + PlayerModelName(model) +
                                         " game " + std::to_string(game) + ": " + Describe(result);
                EXPECT_FALSE(result.moves.empty()) << what;
                EXPECT_LE(result.seconds, limit) << what;
                // A game that is neither solved nor stuck ran out of time. Its clock must stop
                // exactly at the limit, not past it.
                if (!result.solved && !result.stuck) {
                    EXPECT_EQ(result.seconds, limit) << what;
                }
                // The lower bound on time: each move costs at least think plus swap time.
                const float movesCost = static_cast<float>(result.moves.size()) *
                                        (options.clock.thinkTime + options.clock.swapTime);
                // One move's cost is added on the left as slack, so the final move may be cut
                // short by the limit. With 1 s of think and a 0.5 s swap, 10 moves cost 15 s, and
                // the game must report at least 13.5 s.
                EXPECT_GE(result.seconds + options.clock.thinkTime + options.clock.swapTime, movesCost)
                    << what;
            }
        }
    }
}

TEST_F(ShippedLevels, TheSurveyReportsEachLevelAndModelOfTheRange) {
    options.firstLevel = 0;
    options.lastLevel = 2;
    options.gamesPerLevel = 2;
    const std::vector<LevelSurveyRow> rows = SurveyLevels(tuning, options);
    // Three levels times two models gives six rows, ordered by level and then greedy before
    // random.
    ASSERT_EQ(rows.size(), 6u);
    for (size_t i = 0; i < rows.size(); ++i) {
        const LevelSurveyRow& row = rows[i];
        EXPECT_EQ(row.levelIndex, static_cast<int32_t>(i / 2)) << i;
        EXPECT_EQ(row.model, i % 2 == 0 ? PlayerModel::Greedy : PlayerModel::Random) << i;
        EXPECT_EQ(row.games, 2) << i;
        // Solved and stuck games are counted apart, so together they can be at most the games
        // played.
        EXPECT_LE(row.solved + row.stuck, row.games) << i;
        EXPECT_EQ(row.timeLimit, TimeLimitOf(row.levelIndex)) << i;
        if (row.solved > 0) {
            EXPECT_GT(row.medianSolvedSeconds, 0.0f) << i;
            EXPECT_LE(row.medianSolvedSeconds, row.timeLimit) << i;
        } else {
            // With no solved game, the median is reported as 0.
            EXPECT_EQ(row.medianSolvedSeconds, 0.0f) << i;
        }
    }
    const std::string table = FormatSurveyTable(rows);
    EXPECT_EQ(table.find("| level | model | solved in time | median time (s) |"), 0u) << table;
    // Index 2 appears in the table as level 3, in its random row.
    EXPECT_NE(table.find("\n| 3 | random | "), std::string::npos) << table;
}

TEST_F(ShippedLevels, TheGreedyPlayerBringsTheStoneDownOnTheFirstLevel) {
    int32_t solved = 0;
    // Six greedy games of the first level, each with its own game number; one solved game is
    // enough to pass.
    for (int32_t game = 0; game < 6; ++game) {
        const GameResult result = PlayOneGame(tuning, 0, PlayerModel::Greedy, options, game);
        solved += result.solved ? 1 : 0;
    }
    EXPECT_GT(solved, 0);
}

TEST_F(ShippedLevels, ASeedReplaysTheSameGame) {
    for (const PlayerModel model : {PlayerModel::Greedy, PlayerModel::Random}) {
        // The same level, model and game number must replay identically. Game 4 must differ from
        // game 3, so the game number changes the play.
        const GameResult first = PlayOneGame(tuning, 1, model, options, 3);
        const GameResult again = PlayOneGame(tuning, 1, model, options, 3);
        EXPECT_EQ(Describe(again), Describe(first)) << PlayerModelName(model);
        const GameResult other = PlayOneGame(tuning, 1, model, options, 4);
        EXPECT_NE(Describe(other), Describe(first)) << PlayerModelName(model);
    }
}

// A level board drawn as rows from y = 1: "G" a generator, "1" a cell with a
// tile layer, "." a cell, "#" a hole.
kol::RefCounterPtr<Field> DrawBoard(const std::vector<std::string>& rows) {
    // The height is the row count plus one because rows are placed from y = 1, and x also starts
    // at 1. Holes get no Cell element, 'G' gets the generator type, and '1' adds a tile group.
    std::string text = "<Level><Field field_width=\"" + std::to_string(rows[0].size()) +
                       "\" field_height=\"" + std::to_string(rows.size() + 1) + "\">";
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows[y].size(); ++x) {
            const char mark = rows[y][x];
            if (mark != '#') {
                text += "<Cell x=\"" + std::to_string(x + 1) + "\" y=\"" + std::to_string(y + 1) + "\"" +
                        (mark == 'G' ? " type=\"GENERATOR\"" : "") + ">" +
                        (mark == '1' ? "<Group tile=\"2\"/>" : "") + "</Cell>";
            }
        }
    }
    return Field::FromLevel(*kol::testing::ParseXml(text + "</Field></Level>"), {});
}

// Every generator stands over a hole: once the tiles are gone the stone can
// never drop, and the game ends lost at once, as the adventure screen ends it.
TEST_F(ShippedLevels, ALevelWhoseStoneCanNeverDropIsLostOnceItsTilesAreGone) {
    // Row one alternates holes and generators, and row two has a hole right under each generator,
    // so nothing from a generator can ever fall. The single '1' cell in row four is the only tile
    // to clear.
    tuning->levelBoards[0] = DrawBoard({"#G#G#G#", ".#.#.#.", ".......", "...1...", "......."});
    const GameResult result = PlayOneGame(tuning, 0, PlayerModel::Greedy, options, 0);
    EXPECT_FALSE(result.solved) << Describe(result);
    EXPECT_FALSE(result.stuck) << Describe(result);
    // Lost before the limit: the game ends once the tiles are gone, without running out the clock.
    EXPECT_LT(result.seconds, TimeLimitOf(0)) << Describe(result);
}

TEST_F(ShippedLevels, AThinkTimeBeyondTheLimitLosesWithoutAMove) {
    // One second past the limit, so the first think already overruns it. No move is made, and the
    // clock stops at the limit.
    options.clock.thinkTime = TimeLimitOf(0) + 1.0f;
    const GameResult result = PlayOneGame(tuning, 0, PlayerModel::Greedy, options, 0);
    EXPECT_FALSE(result.solved);
    EXPECT_FALSE(result.stuck);
    EXPECT_TRUE(result.moves.empty());
    EXPECT_EQ(result.seconds, TimeLimitOf(0));
}

}  // namespace
}  // namespace Ombrion
