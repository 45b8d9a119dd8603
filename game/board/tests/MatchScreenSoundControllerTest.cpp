#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/render/testing/ProfiledFrames.h"
#include "game/board/tests/MatchScreenControllerTestBed.h"
#include "game/rules/MatchList.h"
#include "game/state/SoundEventNames.h"

namespace Ombrion {
namespace {

using Strings = std::vector<std::string>;

struct Line {
    CellPosition from;
    CellPosition to;
};

// A board of A in the first two rows and B in the last two; the B at (4, 4) is chained.
const Strings kRows{"AAAA", "AAAA", "BBBB", "BBBb"};

class MatchScreenSoundControllerTest : public ::testing::Test {
protected:
    // Tells the board's listeners that the lines were removed as the combo's removal.
    Strings Remove(const std::vector<Line>& lines, int32_t combo) {
        MatchLogic& logic = bed.GetLogic();
        MatchList matches(logic.GetField());
        for (const Line& line : lines) {
            matches.AddLine(line.from, line.to, false);
        }
        bed.sounds.started.clear();
        logic.Fire(&MatchLogicEventSink::OnMatchesRemoved, logic, MatchRemoval{&matches, combo});
        return bed.sounds.started;
    }

    testing::MatchScreenControllerTestBed bed;
};

TEST_F(MatchScreenSoundControllerTest, EachRemovedGroupSoundsByItsSizeAndTheCombosLevel) {
    struct Case {
        const char* name;
        std::vector<Line> lines;
        int32_t combo;
        Strings sounds;
    };
    const Case cases[] = {
        {"a line of three, first removal", {{{1, 1}, {3, 1}}}, 0, {"dead_combo3_1"}},
        {"a line of four, second removal", {{{1, 1}, {4, 1}}}, 1, {"dead_combo4_2"}},
        {"a line of three and two cells beside it",
         {{{1, 1}, {3, 1}}, {{1, 2}, {1, 2}}, {{2, 2}, {2, 2}}},
         4,
         {"dead_combo5_5"}},
        {"a group of eight, combo 7", {{{1, 1}, {4, 1}}, {{1, 2}, {4, 2}}}, 7, {"dead_combo6_6"}},
        {"a group of two still sounds as three", {{{1, 1}, {2, 1}}}, 0, {"dead_combo3_1"}},
        {"two groups sound together, lower symbol first",
         {{{1, 3}, {3, 3}}, {{1, 1}, {4, 1}}},
         2,
         {"dead_combo4_3", "dead_combo3_3"}},
    };
    bed.MakeScreen(kRows);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Remove(c.lines, c.combo), c.sounds);
    }
}

// Groups of two to eight cells at every level of a deep cascade play exactly
// the combo sounds that the data check asks "xml/sfx" for.
TEST_F(MatchScreenSoundControllerTest, TheComboSoundsPlayedAreTheOnesTheDataCheckAsksFor) {
    bed.MakeScreen(kRows);
    std::set<std::string> played;
    for (int32_t firstRow = 2; firstRow <= 4; ++firstRow) {
        for (int32_t secondRow = 0; secondRow <= 4; ++secondRow) {
            std::vector<Line> lines{{{1, 1}, {firstRow, 1}}};
            if (secondRow > 0) {
                lines.push_back({{1, 2}, {secondRow, 2}});
            }
            for (int32_t combo = 0; combo <= kHighestComboSoundLevel + 2; ++combo) {
                const Strings sounds = Remove(lines, combo);
                played.insert(sounds.begin(), sounds.end());
            }
        }
    }
    const Strings listed = ListComboSoundNames();
    EXPECT_EQ(played, std::set<std::string>(listed.begin(), listed.end()));
}

// A slow machine plays the smallest group's sounds for every group.
TEST_F(MatchScreenSoundControllerTest, WhileTheProfilerHoldsItsDefaultCheckEveryGroupSoundsAsThree) {
    bed.MakeScreen(kRows);
    kol::testing::HoldDefaultPerformanceCheck(bed.GetContext().GetRenderer()->GetProfiler());
    EXPECT_EQ(Remove({{{1, 1}, {4, 1}}, {{1, 2}, {4, 2}}}, 7), Strings{"dead_combo3_6"});
    EXPECT_EQ(Remove({{{1, 1}, {4, 1}}}, 0), Strings{"dead_combo3_1"});
}

TEST_F(MatchScreenSoundControllerTest, AJokerThatComesOntoTheBoardAndAHitChainSound) {
    bed.MakeScreen(kRows);
    MatchLogic& logic = bed.GetLogic();
    for (const SymbolCode symbol : {Symbol::JokerM4, Symbol::JokerM5, SymbolCode{100}}) {
        SCOPED_TRACE(symbol);
        bed.sounds.started.clear();
        bed.CellAt({2, 2}).symbol = symbol;
        logic.Fire(&MatchLogicEventSink::OnSymbolAppeared, logic, CellPosition{2, 2});
        EXPECT_EQ(bed.sounds.started, symbol == 100 ? Strings{} : Strings{"joker_appear"});
    }

    bed.sounds.started.clear();
    logic.DestroySymbol(bed.CellAt({4, 4}));
    EXPECT_EQ(bed.sounds.started, Strings{"dead_chain"});
}

// The player's match is the first removal after rest: its line of three
// sounds first, at level 1.
TEST_F(MatchScreenSoundControllerTest, ThePlayersMatchSoundsAsTheFirstLevel) {
    MatchScreen& screen = bed.MakeScreen();
    ASSERT_TRUE(bed.GetLogic().TrySwap({2, 1}, {2, 2}));
    screen.GetClock().delta = 0.05f;
    for (int frame = 0; frame < 100 && bed.sounds.started.empty(); ++frame) {
        screen.Update();
    }
    ASSERT_FALSE(bed.sounds.started.empty());
    EXPECT_EQ(bed.sounds.started.front(), "dead_combo3_1");
}

}  // namespace
}  // namespace Ombrion
