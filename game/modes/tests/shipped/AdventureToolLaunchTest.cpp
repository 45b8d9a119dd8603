// The tools panel of the shipped adventure screen asks its board's launcher
// to run the tools dropped on it.

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/TImage.h"

#include "engine/core/base/EventSubscription.h"
#include "engine/platform/WorldProjection.h"
#include "game/board/cells/CellDrawerTileMarker.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/FieldDrawer.h"
#include "game/board/field/MatchResourceScreen.h"
#include "game/board/screen/MatchScreen.h"
#include "game/board/tools/ToolStrike.h"
#include "game/modes/ToolsPanelController.h"
#include "game/modes/tests/shipped/AdventureScreenTestBed.h"
#include "game/rules/MatchLogicEventSink.h"
#include "game/state/GameMode.h"
#include "game/state/ToolRecord.h"

namespace Ombrion::testing {
namespace {

// The cells whose symbols the rules destroyed.
class DestroyedCells : public MatchLogicEventSink {
public:
    // Appends each destroyed symbol's cell in the order the rules report them, keeping duplicates,
    // so a test can compare the whole list at once.
    void OnSymbolDestroyed(MatchLogic& /*logic*/, const DestroyedSymbol& symbol) override {
        cells.push_back({symbol.x, symbol.y});
    }

    std::vector<CellPosition> cells;
};

// Drops tools on cells of the shipped adventure board through its tools panel, working in window
// points as the mouse would.
class AdventureToolLaunchTest : public AdventureScreenTestBed {
protected:
    FieldDrawContext& Board() const { return screen->GetBoard().GetFieldDrawContext(); }
    // Aims at the cell's centre: cell (2, 3) becomes board point (2.5, 3.5), which CellToScreen
    // turns into a screen point and MapToWindow into a window point.
    kol::WindowPoint WindowPointOf(const CellPosition& cell) const {
        return MapToWindow(Board().GetScreen(), Board().CellToScreen({static_cast<float>(cell.x) + 0.5f,
                                                                      static_cast<float>(cell.y) + 0.5f}));
    }
    // The first cell of the board, row by row, that a tool may hit.
    CellPosition FindTarget() const {
        // Scans row by row, left to right, and returns kNoCellPosition when no cell qualifies,
        // which the tests assert against before going on.
        const Field& field = Board().GetField();
        for (int32_t y = 0; y < field.GetHeight(); ++y) {
            for (int32_t x = 0; x < field.GetWidth(); ++x) {
                if (IsToolTarget(field, {x, y})) {
                    return {x, y};
                }
            }
        }
        return kNoCellPosition;
    }
    // Makes the request inside one loop step and returns what RequestLaunch answered.
    bool Launch(int32_t kind, const CellPosition& cell) {
        bool ran = false;
        RunInLoop([&] { ran = screen->GetToolsPanel().RequestLaunch(kind, WindowPointOf(cell), false); });
        return ran;
    }
    // The adventure mode's bonus account, from which tool costs are taken.
    int64_t Account() const { return State().GetBonusAccount(GameMode::Adventure).GetAccount(); }
    // The first tile marker drawer on the marker layer, or nullptr when that layer holds none.
    const CellDrawerTileMarker* FindMarker() const {
        for (const kol::RefCounterPtr<CellDrawer>& drawer :
             screen->GetBoard().GetFieldDrawer().GetLayer(CellDrawerTileMarker::kFieldLayer)) {
            if (const auto* marker = dynamic_cast<const CellDrawerTileMarker*>(drawer.Get())) {
                return marker;
            }
        }
        return nullptr;
    }
};

TEST_F(AdventureToolLaunchTest, AToolDroppedOnASymbolRunsAndIsPaidForAndOneBesideTheBoardIsRefused) {
    ASSERT_TRUE(StepUntilPlaying());
    // A known balance of 1000, so each expected balance is 1000 minus the tool's cost.
    State().GetBonusAccount(GameMode::Adventure).SetAccount(1000);
    const CellPosition target = FindTarget();
    ASSERT_NE(target, kNoCellPosition);

    DestroyedCells destroyed;
    // Subscribed before any launch so that every destruction is caught; it ends with the test's
    // scope.
    const kol::EventSubscription subscription(Board().GetMatchLogic(), &destroyed);

    // Column -2 lies left of the board, so the request is refused and nothing is charged.
    EXPECT_FALSE(Launch(ToolKind::Breaktile, {-2, target.y}));
    EXPECT_EQ(Account(), 1000);

    EXPECT_TRUE(Launch(ToolKind::Breaktile, target));
    EXPECT_EQ(Account(), 1000 - State().GetToolRecord(ToolKind::Breaktile).cost);
    EXPECT_EQ(destroyed.cells, std::vector<CellPosition>{target});
}

// A Crown picked up from the shipped panel, carried over the board and let
// go there strikes its row: the row is marked while it is carried, the
// tool is paid for and its slot waits out its cooldown.
TEST_F(AdventureToolLaunchTest, ACrownCarriedFromThePanelOntoTheBoardStrikesItsRow) {
    ASSERT_TRUE(StepUntilPlaying());
    // Raises every tool to level 1 and funds the account, then resets the account panel and
    // refreshes the slot images so that, after one step, the Crown's slot can show it as ready.
    State().SetAllToolLevels(1);
    State().GetBonusAccount(GameMode::Adventure).SetAccount(1000);
    screen->GetToolAccountPanel().ResetToAccount();
    screen->GetToolsPanel().UpdateToolImages();
    RunInLoop();
    ToolsPanelController& panel = screen->GetToolsPanel();
    ASSERT_TRUE(panel.IsToolReady(ToolKind::Crown));
    const CellPosition target = FindTarget();
    ASSERT_NE(target, kNoCellPosition);

    DestroyedCells destroyed;
    const kol::EventSubscription subscription(Board().GetMatchLogic(), &destroyed);
    const kol::WindowPoint slot = SlotCentre(ToolKind::Crown);
    const kol::WindowPoint cell = WindowPointOf(target);
    // Press and move share one step; the move takes the inner event of the button event that
    // AtPoint builds.
    RunInLoop([&] {
        panel.OnMouseDown(nullptr, AtPoint(slot));
        panel.OnMouseMove(nullptr, AtPoint(cell).event);
    });
    EXPECT_EQ(panel.GetDraggedTool(), ToolKind::Crown);
    const CellDrawerTileMarker* marker = FindMarker();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->IsShown());
    // Every marked cell lies on the target's row; if the marker marks no cells, this loop checks
    // nothing.
    for (const CellPosition& marked : marker->GetMarkedCells()) {
        EXPECT_EQ(marked.y, target.y);
    }

    // Releasing over the same cell drops the Crown there.
    RunInLoop([&] { panel.OnMouseUp(nullptr, AtPoint(cell)); });
    EXPECT_EQ(State().GetBonusAccount(GameMode::Adventure).GetAccount(),
              1000 - State().GetToolRecord(ToolKind::Crown).cost);
    EXPECT_FALSE(marker->IsShown());
    EXPECT_FALSE(panel.IsToolReady(ToolKind::Crown)) << "cooling down";
    // Destruction may come some steps after the drop, so the test steps until it appears (at most
    // 400 steps) before it checks the rows.
    ASSERT_TRUE(StepUntil([&] { return !destroyed.cells.empty(); }));
    for (const CellPosition& struck : destroyed.cells) {
        EXPECT_EQ(struck.y, target.y);
    }
}

}  // namespace
}  // namespace Ombrion::testing
