/*
 * Tests the minigame side of MatchLogic: the slide step that moves free symbols down, Update
 * bringing them to rest, and timed generation of new symbols. Boards come from MatchLogicFixture,
 * whose random source is switched between live and scripted draws and whose sink keeps fired
 * events as strings; tests compare those strings and the draws counted in random.calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/rules/MatchLogic.h"
#include "game/rules/testing/BoardFixture.h"
#include "game/rules/testing/MatchLogicFixture.h"

namespace Ombrion {
namespace {

using testing::Paint;
using testing::Picture;
using Events = std::vector<std::string>;
using Rows = std::vector<std::string>;

// The starting board is built with live draws; each test then scripts them.
class MinigameTest : public testing::MatchLogicFixture {
protected:
    void Build(const std::string& board, const Rows& picture) {
        random.live = true;
        MatchLogicFixture::Build(board, picture);
        random.Script({});
    }
};

TEST_F(MinigameTest, SlideStepMovesEveryFreeSymbolOneCell) {
    struct Case {
        const char* name;
        Rows picture;
        CellPosition held;
        bool matched;
        Events moves;
    };
    // Pictures are 4 by 3 from (1, 1), so a held {0, 0} holds no painted cell. A symbol blocked
    // below moves diagonally down, as B (1, 1)>(2, 2) shows, and lower symbols move first: B
    // leaves (2, 2) for (2, 3), then A fills (2, 2) in the same step.
    const Case cases[] = {
        {"straight down", {"A...", "....", "...."}, {0, 0}, false, {"SymbolMoved (1, 1)>(1, 2)"}},
        {"the last row stays", {"....", "....", "AB.."}, {0, 0}, false, {}},
        {"a symbol on top keeps it from sliding",
         {"B...", "A...", "C..."},
         {0, 0},
         false,
         {"SymbolMoved (1, 1)>(2, 2)"}},
        {"no slide past a symbol beside",
         {"....", "AB..", "CD.."},
         {0, 0},
         false,
         {"SymbolMoved (2, 2)>(3, 3)"}},
        {"a held symbol stays", {"A...", "....", "...."}, {1, 1}, false, {}},
        {"a held empty cell receives nothing",
         {"A...", ".B..", "...."},
         {1, 2},
         false,
         {"SymbolMoved (2, 2)>(2, 3)", "SymbolMoved (1, 1)>(2, 2)"}},
        {"a matched symbol stays", {"A...", "....", "...."}, {0, 0}, true, {}},
    };
    for (const Case& c : cases) {
        Build("board_minigame.xml", c.picture);
        const kol::RefCounterPtr<Cell> held = logic->HoldCell(c.held);
        // Writes the whole flag byte of (1, 1), so cases that are not matched clear it to 0.
        field->GetCell({1, 1})->flags = c.matched ? static_cast<uint8_t>(CellFlag::Matched) : 0;
        sink.events.clear();
        EXPECT_EQ(logic->SlideStep(), !c.moves.empty()) << c.name;
        EXPECT_EQ(sink.events, c.moves) << c.name;
    }
}

TEST_F(MinigameTest, UpdateLetsSymbolsComeToRestWithinOneCall) {
    Build("board_minigame.xml", {"A..B", "....", "...."});
    // Even with a zero dt, both symbols fall two rows within this one call, firing four moves.
    logic->Update(0.0f, true);
    EXPECT_EQ(Picture(*field), (Rows{"....", "....", "A..B"}));
    EXPECT_EQ(sink.events.size(), 4u);

    Paint(*field, {"A...", "....", "...."});
    logic->ReleaseCell(nullptr);
    {
        // With the guard alive Update still lowers the generate timer, here to -0.5, but the
        // symbol on the top row does not move.
        const MatchLogic::SettleGuard guard(*logic);
        logic->Update(0.5f, true);
    }
    EXPECT_FLOAT_EQ(logic->GetGenerateTimer(), -0.5f);
    EXPECT_EQ(Picture(*field)[0], "A...");
    EXPECT_FALSE(logic->CheckDeadBoard(false));
}

// The generators are the top row of a grid 8 cells wide; the board is empty
// but for the bottom row, so the delay stays the same.
class TimedGenerationTest : public MinigameTest {
protected:
    // A fatal failure in SetUp keeps gtest from running the test body.
    void SetUp() override {
        Build("minigame_6x9.xml",
              {"......", "......", "......", "......", "......", "......", "......", "......", "ABCABC"});
        delay = logic->GetCurrentDelay();
        ASSERT_GT(delay, 0.0f);
    }
    // Lowers the timer without generating.
    void Overdue(float seconds) {
        // An ASSERT in this void helper ends only the helper, so the test's own checks still run
        // after it fails.
        logic->Update(seconds, true);
        ASSERT_EQ(sink.events, Events{});
    }

    float delay = 0.0f;
};

TEST_F(TimedGenerationTest, NothingBeforeTheTimerIsADelayOverdue) {
    // A fresh timer takes no draw; once lowered by 0.01 s, the next call takes exactly one draw
    // and still generates nothing.
    random.Script({0, 0, 0});
    logic->GenerateTimed(0.0f);
    EXPECT_EQ(random.calls, 0);

    Overdue(0.01f);
    random.Script({0, 0, 0});
    logic->GenerateTimed(0.016f);
    EXPECT_EQ(random.calls, 1);
    EXPECT_EQ(sink.events, Events{});
}

TEST_F(TimedGenerationTest, OverdueGeneratorWinsOneDrawInTheBoardsWidth) {
    Overdue(delay);
    // Read before the call, so the check shows the delay started after generating is the one the
    // board gives now.
    const float nextDelay = field->ComputeGenerationDelay();
    random.Script({0, 3, 8, 1});
    logic->GenerateTimed(0.016f);
    EXPECT_EQ(sink.events, Events{"SymbolAppeared 2, 1"});
    EXPECT_EQ(field->GetCell({2, 1})->symbol, 101);
    EXPECT_EQ(random.calls, 4);
    EXPECT_FLOAT_EQ(logic->GetGenerateTimer(), 0.0f);
    EXPECT_FLOAT_EQ(logic->GetCurrentDelay(), nextDelay);
}

TEST_F(TimedGenerationTest, OneSymbolPerCallHoweverLongOverdue) {
    // Five delays overdue still give a single symbol, at (1, 1).
    Overdue(5.0f * delay);
    random.Script({});
    logic->GenerateTimed(0.016f);
    EXPECT_EQ(sink.events, Events{"SymbolAppeared 1, 1"});
}

TEST_F(TimedGenerationTest, TimerRunningOutGeneratesAndStartsTheNextDelay) {
    random.Script({0, 0, 0});
    logic->GenerateTimed(0.5f);
    EXPECT_EQ(sink.events, Events{"SymbolAppeared 1, 1"});
    EXPECT_FLOAT_EQ(logic->GetGenerateTimer(), logic->GetCurrentDelay());

    // A whole delay is left: the chance is nought.
    sink.events.clear();
    // The one scripted draw is taken and nothing appears, since the timer was just reset to a
    // whole delay.
    random.Script({1});
    logic->GenerateTimed(0.5f);
    EXPECT_EQ(sink.events, Events{});
    EXPECT_EQ(random.calls, 1);
}

TEST_F(TimedGenerationTest, NoEmptyGeneratorEndsTheCallAfterOnePass) {
    // Only the first row is repainted, with chained symbols, so no generator there is empty.
    Paint(*field, {"abcabc"});
    Overdue(1000.0f * delay);
    random.Script({});
    logic->GenerateTimed(0.016f);
    EXPECT_EQ(random.calls, 1);
    EXPECT_EQ(sink.events, Events{});
}

}  // namespace
}  // namespace Ombrion
