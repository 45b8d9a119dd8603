/*
 * Tests the match screen's tooltips over board cells: which cells report one, what text they give,
 * and when the screen offers none at all. The fixture writes a text project, clears the resource
 * cache, settles a 4 x 4 logic and edits cells before the screen is made from that logic. Each
 * test probes at cell centres that are turned into screen coordinates through the screen's field
 * draw context.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/resources/ResourceLoader.h"
#include "game/board/tests/MatchScreenTestBed.h"

namespace Ombrion {
namespace {

using kol::FloatPoint;
using kol::RefCounterPtr;

// A settled board with a chain on (1, 1), a double chain over a joker on
// (2, 1), the jokers on (3, 1) and (4, 1), the stone on (1, 2) and a plain
// ball on (2, 2). The texts lack the second joker's.
class MatchScreenTooltipTest : public ::testing::Test {
protected:
    MatchScreenTooltipTest() : logic(testing::MakeMatchLogic(4, 4)) {
        bed.GetBed().GetEnvironment().GetData().WriteGameData(
            "xml/text_project.xml",
            "<Texts><GamefieldTooltips><chain><EN>Chained</EN></chain><doublechain><EN>Chained twice</EN>"
            "</doublechain><buildingstone><EN>Bring it "
            "down</EN></buildingstone><joker1><EN>Joker</EN></joker1>"
            "</GamefieldTooltips></Texts>");
        // Clearing the loader's cache makes the screen read the texts written just above, not a
        // copy loaded earlier.
        kol::ResourceLoader::GetInstance()->ClearCache();
        // The board is settled before the edits, because the last test shows that a board that has
        // never settled gives no tooltips.
        logic->Settle();
        CellAt({1, 1}).lock = 1;
        CellAt({2, 1}).lock = 2;
        CellAt({2, 1}).symbol = Symbol::JokerM4;
        CellAt({3, 1}).symbol = Symbol::JokerM4;
        CellAt({4, 1}).symbol = Symbol::JokerM5;
        CellAt({1, 2}).symbol = Symbol::Stone;
        CellAt({2, 2}).symbol = 100;
        // The screen is made last, so it is built over the edited board.
        screen = bed.MakeScreen(logic);
    }
    Cell& CellAt(const CellPosition& position) const { return *logic->GetField().GetCellAt(position); }
    // Adding 0.5 to each coordinate probes the middle of the cell: cell (2, 1) maps the field
    // point (2.5, 1.5).
    FloatPoint Centre(const CellPosition& cell) const {
        return screen->GetFieldDrawContext().CellToScreen({cell.x + 0.5f, cell.y + 0.5f});
    }

    testing::MatchScreenTestBed bed;
    RefCounterPtr<MatchLogic> logic;
    RefCounterPtr<MatchScreen> screen;
};

TEST_F(MatchScreenTooltipTest, ChainsStonesAndJokersHaveTooltipsWithTheTextOfWhatMatters) {
    const struct {
        CellPosition cell;
        bool has;
        const char* text;
    } cases[] = {
        {{1, 1}, true, "Chained"},
        {{2, 1}, true, "Chained twice"},
        {{3, 1}, true, "Joker"},
        {{4, 1}, true, ""},
        {{1, 2}, true, "Bring it down"},
        {{2, 2}, false, ""},
        {{0, 1}, false, ""},
        {{9, 9}, false, ""},
    };
    // (4, 1) reports a tooltip with empty text because the texts have no entry for it. The plain
    // ball, the cell (0, 1) outside the real cells and (9, 9) off the board report none.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cell.x) + "," + std::to_string(c.cell.y));
        EXPECT_EQ(screen->HasTooltipAt(Centre(c.cell)), c.has);
        // Both outputs start as "?", so the checks prove that GetTooltipText overwrites them even
        // where there is no tooltip.
        std::string text = "?";
        std::string header = "?";
        screen->GetTooltipText(Centre(c.cell), text, header);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(header, "");
    }
}

TEST_F(MatchScreenTooltipTest, NoTooltipWhileTheBoardMovesTheScreenIsPausedOrTheLevelIsNotRunning) {
    const FloatPoint chain = Centre({1, 1});
    ASSERT_TRUE(screen->HasTooltipAt(chain));

    screen->SetPaused(true);
    EXPECT_FALSE(screen->HasTooltipAt(chain));
    screen->SetPaused(false);

    bed.styler.levelRunning = false;
    EXPECT_FALSE(screen->HasTooltipAt(chain));
    bed.styler.levelRunning = true;

    // The swapped cells (3, 3) and (4, 3) are away from the probed chain, so the tooltip is lost
    // because the board is moving, not because of the chain's cell.
    screen->OnSwapDone(*logic, {{3, 3}, {4, 3}, nullptr});
    EXPECT_FALSE(screen->HasTooltipAt(chain));
}

TEST_F(MatchScreenTooltipTest, NoTooltipBeforeTheBoardHasFirstSettled) {
    const auto fresh = testing::MakeMatchLogic(4, 4);
    fresh->GetField().GetCellAt({1, 1})->lock = 1;
    const auto unsettled = bed.MakeScreen(fresh);
    ASSERT_TRUE(fresh->NeedsSettle());
    // Centre converts through the fixture's screen, which is built over a logic of the same 4 x 4
    // size.
    EXPECT_FALSE(unsettled->HasTooltipAt(Centre({1, 1})));
}

}  // namespace
}  // namespace Ombrion
