// The tools panel of the shipped adventure screen asks its board's launcher
// to run the tools dropped on it.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/platform/WorldProjection.h"
#include "game/board/FieldDrawContext.h"
#include "game/board/MatchResourceScreen.h"
#include "game/board/MatchScreen.h"
#include "game/board/ToolStrike.h"
#include "game/modes/tests/shipped/AdventureScreenTestBed.h"
#include "game/rules/MatchLogicEventSink.h"
#include "game/state/GameMode.h"
#include "game/state/ToolRecord.h"

namespace Ombrion::testing {
namespace {

// The cells whose symbols the rules destroyed.
class DestroyedCells : public MatchLogicEventSink {
public:
    void OnSymbolDestroyed(MatchLogic& /*logic*/, const DestroyedSymbol& symbol) override {
        cells.push_back({symbol.x, symbol.y});
    }

    std::vector<CellPosition> cells;
};

class AdventureToolLaunchTest : public AdventureScreenTestBed {
protected:
    FieldDrawContext& Board() const { return screen->GetBoard().GetFieldDrawContext(); }
    kol::WindowPoint WindowPointOf(const CellPosition& cell) const {
        const kol::WorldMapping mapping =
            Board().GetScreen().GetWorldProjection()->GetMapping(*Context().GetWindow());
        return kol::MapWorldToWindow(
            Board().CellToScreen({static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f}),
            mapping);
    }
    // The first cell of the board, row by row, that a tool may hit.
    CellPosition FindTarget() const {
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
    bool Launch(int32_t kind, const CellPosition& cell) {
        bool ran = false;
        RunInLoop([&] { ran = screen->GetToolsPanel().RequestLaunch(kind, WindowPointOf(cell), false); });
        return ran;
    }
    int64_t Account() const { return State().GetBonusAccount(GameMode::Adventure).GetAccount(); }
};

TEST_F(AdventureToolLaunchTest, AToolDroppedOnASymbolRunsAndIsPaidForAndOneBesideTheBoardIsRefused) {
    ASSERT_TRUE(StepUntilPlaying());
    State().GetBonusAccount(GameMode::Adventure).SetAccount(1000);
    const CellPosition target = FindTarget();
    ASSERT_NE(target, kNoCellPosition);

    DestroyedCells destroyed;
    const kol::EventSubscription subscription(Board().GetMatchLogic(), &destroyed);

    EXPECT_FALSE(Launch(ToolKind::Breaktile, {-2, target.y}));
    EXPECT_EQ(Account(), 1000);

    EXPECT_TRUE(Launch(ToolKind::Breaktile, target));
    EXPECT_EQ(Account(), 1000 - State().GetToolRecord(ToolKind::Breaktile).cost);
    EXPECT_EQ(destroyed.cells, std::vector<CellPosition>{target});
}

}  // namespace
}  // namespace Ombrion::testing
