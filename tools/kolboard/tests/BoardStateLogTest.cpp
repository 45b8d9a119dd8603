/*
 * Tests BoardStateLog, which logs one line once the board rests after a swap, naming the swap's
 * kind and cells, and optionally the board's text. The fixture reads the test board and drives a
 * MatchLogic seeded with 5 over the painted rows of kRows. Each test steps the logic with TrySwap,
 * Settle and HoldCell or ReleaseCell, calls AfterUpdate, and reads the captured messages.
 */
#include "game/playlog/BoardStateLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/Random.h"
#include "engine/core/base/testing/CapturingLogBackend.h"
#include "game/playlog/BoardText.h"
#include "game/rules/testing/BoardFixture.h"
#include "tools/kolboard/BoardLevel.h"
#include "tools/kolboard/tests/TestBoard.h"

namespace Ombrion {
namespace {

// Swapping (3, 1) down makes the top row's line of A; (6, 1) and (7, 1) make none.
const std::vector<std::string> kRows{
    "AABCDBC", "BCADBCD", "CDABCDA", "DABCDAB", "ABCDABC", "BCDABCD", "CDABCDA",
};
// With the board's first column at x 1, (3, 1) holds B and (3, 2) holds A; swapped, the top row
// begins A A A.
const CellPosition kLineFrom{3, 1};
const CellPosition kLineTo{3, 2};

class BoardStateLogTest : public ::testing::Test {
protected:
    BoardStateLogTest() {
        const kol::RefCounterPtr<Field> level = ReadBoardLevel(testing::GetTestBoardPath());
        // Leaves out the last playing symbol.
        const std::vector<SymbolCode> symbols(testing::kPlayingSymbols.begin(),
                                              testing::kPlayingSymbols.end() - 1);
        logic_ = kol::MakeRef<MatchLogic>(Field::Clone(*level, symbols, testing::kBonusSymbol), false, false,
                                          testing::kTestTuning, random_);
        // Painting fixes every symbol, so the swaps below make or miss lines whatever the seed
        // drew.
        testing::Paint(logic_->GetField(), kRows);
    }

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const kol::testing::CapturingLogBackend::Entry& entry : log_.Entries()) {
            lines.push_back(entry.message);
        }
        return lines;
    }

    // Declared first, so capturing starts before anything logs.
    kol::testing::CapturingLogBackend log_;
    // Must stay declared before logic_, which takes it and is built in declaration order.
    kol::RandomGenerator random_{5};
    kol::RefCounterPtr<MatchLogic> logic_;
    // Handed to BoardStateLog; these tests never fire it.
    kol::EventSourceT<MatchScreenEventSink> screenEvents_;
};

TEST_F(BoardStateLogTest, ASwapIsToldOnceTheRulesHoldNoCellAndHaveNothingToSettle) {
    BoardStateLog stateLog(*logic_, screenEvents_);
    // With no swap yet, nothing is told.
    stateLog.AfterUpdate();
    ASSERT_TRUE(logic_->TrySwap(kLineFrom, kLineTo));
    // Holding the bottom-left cell keeps the rules busy, so settling alone must not bring the
    // line.
    const kol::RefCounterPtr<Cell> held = logic_->HoldCell({1, 7});
    stateLog.AfterUpdate();
    logic_->Settle();
    stateLog.AfterUpdate();
    EXPECT_TRUE(Lines().empty()) << "told while a cell is held";

    logic_->ReleaseCell(held.Get());
    stateLog.AfterUpdate();
    EXPECT_TRUE(Lines().empty()) << "told before the board settled";
    logic_->Settle();
    stateLog.AfterUpdate();
    // A second update with no new swap adds no line: each swap is told once.
    stateLog.AfterUpdate();
    EXPECT_EQ(Lines(), std::vector<std::string>{"The board rests after the swap of (3, 1) and (3, 2)."});
}

// A swap made while a cell is held is told as refused; one that makes no line is told as rejected.
TEST_F(BoardStateLogTest, EachKindOfSwapIsNamed) {
    BoardStateLog stateLog(*logic_, screenEvents_);
    const kol::RefCounterPtr<Cell> held = logic_->HoldCell({1, 7});
    ASSERT_TRUE(logic_->TrySwap({1, 7}, {2, 7}));
    logic_->ReleaseCell(held.Get());
    logic_->Settle();
    stateLog.AfterUpdate();
    ASSERT_TRUE(logic_->TrySwap({6, 1}, {7, 1}));
    logic_->Settle();
    stateLog.AfterUpdate();
    ASSERT_TRUE(logic_->TrySwap(kLineFrom, kLineTo));
    logic_->Settle();
    stateLog.AfterUpdate();
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "The board rests after the refused swap of (1, 7) and (2, 7).",
                           "The board rests after the rejected swap of (6, 1) and (7, 1).",
                           "The board rests after the swap of (3, 1) and (3, 2).",
                       }));
}

// With the cells told, each line of rest is followed by the board as it rests.
TEST_F(BoardStateLogTest, TheCellsToldFollowEachLineOfRest) {
    // With Told, each line of rest is followed by "The board holds: " and the board's text.
    BoardStateLog stateLog(*logic_, screenEvents_, BoardStateLog::Cells::Told);
    ASSERT_TRUE(logic_->TrySwap(kLineFrom, kLineTo));
    logic_->Settle();
    stateLog.AfterUpdate();
    // The rejected swap sends its balls back, so the board after it has the same text as here.
    const std::string atRest = DescribeBoard(logic_->GetField());
    ASSERT_TRUE(logic_->TrySwap({6, 1}, {7, 1}));
    logic_->Settle();
    stateLog.AfterUpdate();

    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "The board rests after the swap of (3, 1) and (3, 2).",
                           "The board holds: " + atRest,
                           "The board rests after the rejected swap of (6, 1) and (7, 1).",
                           "The board holds: " + atRest,
                       }));
    // The text must show a tile level, here a tile of two layers.
    EXPECT_NE(atRest.find("t2"), std::string::npos) << atRest;
}

}  // namespace
}  // namespace Ombrion
