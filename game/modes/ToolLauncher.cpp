/*
 * Carries the tools panel's drag and drop events onto the board. While a tool is dragged,
 * OnToolDragged turns the window point into a cell and either moves the Breakmany's hover or fills
 * the tile marker with cells from CellsToMark and RowToMark; OnToolDragEnded clears both.
 * OnToolDropped has Launch run the tool, through the time panel or a drawer from MakeDrawer, and
 * charges it only when it ran.
 */
#include "game/modes/ToolLauncher.h"

#include <algorithm>

#include "engine/media/CadiSoundEngine.h"
#include "engine/screens/GameContext.h"
#include "game/board/field/FieldDrawer.h"
#include "game/board/field/MatchResourceScreen.h"
#include "game/board/tools/ToolBoltDrawer.h"
#include "game/board/tools/ToolBreakmanyDrawer.h"
#include "game/board/tools/ToolBreakmanyHover.h"
#include "game/board/tools/ToolBreaktileDrawer.h"
#include "game/board/tools/ToolCrownDrawer.h"
#include "game/board/tools/ToolMeteorDrawer.h"
#include "game/board/tools/ToolOctopusDrawer.h"
#include "game/board/tools/ToolSlingshotDrawer.h"
#include "game/board/tools/ToolWaveDrawer.h"
#include "game/rules/CellTest.h"
#include "game/state/ToolRecord.h"

namespace Ombrion {

namespace {

// Played when Launch turns a drop down; no charge is made then.
constexpr const char* kRefusedSound = "tool_disabled";
// The field drawer's layer of the tools' drawers.

// A cell the marker may show: a real cell that does not hold the stone.
bool IsMarkable(const Field& field, const CellPosition& position) {
    // FindCellIf answers null where the position holds no cell passing CellTestTile, so a position
    // off the grid is never markable.
    const Cell* cell = field.FindCellIf(position, CellTestTile());
    return cell != nullptr && cell->symbol != Symbol::Stone;
}

// Runs in the constructor's initializer list, so a missing template or bad setting throws while
// the launcher is built, before any drop.
ToolMeteorDrawer::Settings ReadMeteorSettings(const FieldDrawContext& context) {
    ToolMeteorDrawer::RequireTemplates(context.GetScreen());
    return ToolMeteorDrawer::ReadSettings(context.GetField());
}

}  // namespace

ToolLauncher::ToolLauncher(const kol::RefCounterPtr<FieldDrawContext>& context, ToolsPanelController& panel,
                           TimePanelController& timePanel, const kol::RefCounterPtr<GameState>& state)
    : context_(context),
      panel_(&panel),
      meteorSettings_(ReadMeteorSettings(*context)),
      timePanel_(&timePanel),
      state_(state),
      panelSubscription_(panel, static_cast<ToolsPanelControllerEventSink*>(this)) {}

// The upgrade state is read on each event, but a hover keeps the upgrade state it was built with
// until the drag ends.
void ToolLauncher::OnToolDragged(ToolsPanelController& panel, const ToolDrag& drag) {
    const CellPosition cell = context_->WindowToCell({drag.x, drag.y});
    const Cell* target = context_->GetField().FindCellIf(cell, CellTestTile());
    const bool upgraded = state_->IsToolUpgraded(drag.kind, panel.GetMode());
    if (drag.kind == ToolKind::Breakmany && !hover_) {
        hover_ = kol::MakeRef<ToolBreakmanyHover>(upgraded);
    }
    // While a hover exists the marker stays hidden, because shown below is false whenever hover_
    // is set.
    if (hover_) {
        hover_->Show(*context_, cell);
    }
    // The Breaktile and the Crown mark the cells they can strike around a
    // stone; the other tools do not mark a stone they are carried over.
    const bool marksAroundStone = drag.kind == ToolKind::Breaktile || drag.kind == ToolKind::Crown;
    // Example: a Bolt over a stone gives false, a Crown over the same stone gives true, and a
    // position with no tile gives false for every tool.
    const bool shown = target != nullptr && !hover_ && (marksAroundStone || target->symbol != Symbol::Stone);
    Marker().Show(shown, CellsToMark(drag.kind, cell, upgraded));
}

void ToolLauncher::OnToolDragEnded(ToolsPanelController& /*panel*/, int32_t /*kind*/) {
    // Dropping the hover here makes the next Breakmany drag build a new one with the upgrade state
    // of that moment.
    Marker().Show(false, CellPosition{0, 0});
    if (hover_) {
        hover_->Hide(*context_);
        hover_.Reset();
    }
}

// The board knows no switch that stops the tools for a while, so a drop is
// never refused for the board's sake alone.
void ToolLauncher::OnToolDropped(ToolsPanelController& panel, ToolDropEvent& drop) {
    const int32_t mode = panel.GetMode();
    drop.launched = Launch(drop, state_->IsToolUpgraded(drop.kind, mode));
    // The tool is charged only after a launch, so a refused drop costs nothing.
    if (drop.launched) {
        state_->ChargeTool(drop.kind, mode);
    } else {
        context_->GetScreen().GetContext().GetSoundEngine().Play(kRefusedSound);
    }
}

// Built on first use and added to the field drawer; later calls reuse the same marker.
CellDrawerTileMarker& ToolLauncher::Marker() {
    if (!marker_) {
        marker_ = kol::MakeRef<CellDrawerTileMarker>(context_);
        context_->GetFieldDrawer().Add(marker_, CellDrawerTileMarker::kFieldLayer);
    }
    return *marker_;
}

std::vector<CellPosition> ToolLauncher::CellsToMark(int32_t kind, const CellPosition& cell,
                                                    bool upgraded) const {
    const Field& field = context_->GetField();
    switch (kind) {
        case ToolKind::Breaktile: {
            // Example: upgraded, a Breaktile at column 0 asks for columns -1 to 1, which RowToMark
            // clamps to 0 and 1.
            const int64_t reach = upgraded ? 1 : 0;
            return RowToMark(cell.y, int64_t{cell.x} - reach, int64_t{cell.x} + reach);
        }
        case ToolKind::Crown: {
            std::vector<CellPosition> cells = RowToMark(cell.y, 0, field.GetWidth() - 1);
            // The upgrade adds the markable cells of the column; the cell's own row is skipped
            // because the row above already holds it. Without the upgrade the loop does not run.
            for (int32_t y = 0; upgraded && y < field.GetHeight(); ++y) {
                if (y != cell.y && IsMarkable(field, {cell.x, y})) {
                    cells.push_back({cell.x, y});
                }
            }
            return cells;
        }
        default:
            return {cell};
    }
}

std::vector<CellPosition> ToolLauncher::RowToMark(int32_t y, int64_t from, int64_t to) const {
    const Field& field = context_->GetField();
    std::vector<CellPosition> cells;
    // Both ends are clamped to the grid; on a field of width 0 the upper end is -1 and no column
    // is visited.
    for (int64_t x = std::max<int64_t>(from, 0); x <= std::min<int64_t>(to, field.GetWidth() - 1); ++x) {
        const CellPosition position{static_cast<int32_t>(x), y};
        if (IsMarkable(field, position)) {
            cells.push_back(position);
        }
    }
    return cells;
}

bool ToolLauncher::Launch(const ToolDropEvent& drop, bool upgraded) const {
    if (drop.kind == ToolKind::Time) {
        // The time tool needs no cell and is never refused here.
        timePanel_->UseTimeTool({static_cast<float>(drop.x), static_cast<float>(drop.y)}, upgraded);
        return true;
    }
    const kol::RefCounterPtr<CellDrawer> drawer =
        MakeDrawer(drop.kind, context_->WindowToCell({drop.x, drop.y}), upgraded);
    // A null drawer from MakeDrawer, which every kind without a case there yields, makes the drop
    // refused.
    if (!drawer) {
        return false;
    }
    context_->GetFieldDrawer().Add(drawer, kToolLayer);
    return true;
}

kol::RefCounterPtr<CellDrawer> ToolLauncher::MakeDrawer(int32_t kind, const CellPosition& cell,
                                                        bool upgraded) const {
    switch (kind) {
        // The meteors need no target: they fall wherever the tool is dropped.
        case ToolKind::Meteor:
            return ToolMeteorDrawer::Create(context_, meteorSettings_, panel_->GetMode(), upgraded);
        case ToolKind::Breaktile:
            return ToolBreaktileDrawer::Create(context_, upgraded, cell);
        case ToolKind::Octopus:
            return ToolOctopusDrawer::Create(context_, upgraded, cell);
        case ToolKind::Breakmany:
            return ToolBreakmanyDrawer::Create(context_, upgraded, cell);
        case ToolKind::Bolt:
            return ToolBoltDrawer::Create(context_, upgraded, cell);
        case ToolKind::Crown:
            return ToolCrownDrawer::Create(context_, upgraded, cell);
        case ToolKind::Slingshot:
            return ToolSlingshotDrawer::Create(context_, state_, cell, upgraded);
        // The wave needs no target either: it sweeps the whole board.
        case ToolKind::Wave:
            return ToolWaveDrawer::Create(context_, upgraded);
        default:
            return nullptr;
    }
}

}  // namespace Ombrion
