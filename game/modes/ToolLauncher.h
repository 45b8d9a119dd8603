#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "game/board/cells/CellDrawerTileMarker.h"
#include "game/board/field/CellDrawer.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/FieldHover.h"
#include "game/board/tools/ToolMeteorDrawer.h"
#include "game/modes/ToolsPanelController.h"
#include "game/modes/ToolsPanelControllerEventSink.h"
#include "game/rules/CellPosition.h"
#include "game/state/GameState.h"
#include "game/ui/TimePanelController.h"

namespace Ombrion {

// Turns the tools panel's requests into action on the board. While a tool is
// carried over the board the screen's "TileMarker" marks the cells it would
// act on (the Breakmany shows its hover instead). A dropped tool's drawer
// goes into the tools' layer of the field drawer, the time tool runs through
// the time panel; a tool that ran is charged to the mode's bonus account and
// reported launched, one that cannot act there plays "tool_disabled" and
// costs nothing. Every tool acts upgraded in the tournament and at level 2.
class ToolLauncher : public kol::RefCounter, public ToolsPanelControllerEventSink {
public:
    // The field drawer's layer of the tools' drawers.
    static constexpr int kToolLayer = 7;

    // Listens to the panel until it goes; the panel, the time panel and the
    // board's field drawer outlive it. Reads the Meteor's tuning for the
    // board, so that bad tuning is refused when the board is built, not when
    // the tool is dropped: throws kol::Exception naming the key, or the
    // T-object-not-found error for a missing meteor template.
    ToolLauncher(const kol::RefCounterPtr<FieldDrawContext>& context, ToolsPanelController& panel,
                 TimePanelController& timePanel, const kol::RefCounterPtr<GameState>& state);
    ToolLauncher(const ToolLauncher&) = delete;
    ToolLauncher& operator=(const ToolLauncher&) = delete;

    // The marker is made at the first drag and lives in layer 6 of the field
    // drawer from then on. Throws the T-object-not-found error when the match
    // screen has no "TileMarker".
    void OnToolDragged(ToolsPanelController& panel, const ToolDrag& drag) override;
    void OnToolDragEnded(ToolsPanelController& panel, int32_t kind) override;
    // Throws kol::Exception for a kind outside 0 to 8.
    void OnToolDropped(ToolsPanelController& panel, ToolDropEvent& drop) override;

    // Null until the first drag.
    const CellDrawerTileMarker* GetMarker() const { return marker_.Get(); }
    // Null but while the Breakmany is carried.
    const FieldHover* GetHover() const { return hover_.Get(); }

private:
    CellDrawerTileMarker& Marker();
    // The cells the carried tool would act on; the Breaktile and the Crown
    // leave out what they cannot strike.
    std::vector<CellPosition> CellsToMark(int32_t kind, const CellPosition& cell, bool upgraded) const;
    // The markable cells of row y from column from to column to, both
    // included; wide enough that the ends of a cell far outside the grid
    // cannot overflow.
    std::vector<CellPosition> RowToMark(int32_t y, int64_t from, int64_t to) const;
    // Runs the tool; false when it cannot act there.
    bool Launch(const ToolDropEvent& drop, bool upgraded) const;
    // The drawer of a tool that acts on the cell; null when it cannot act there.
    kol::RefCounterPtr<CellDrawer> MakeDrawer(int32_t kind, const CellPosition& cell, bool upgraded) const;

    kol::RefCounterPtr<FieldDrawContext> context_;
    const ToolsPanelController* panel_;
    ToolMeteorDrawer::Settings meteorSettings_;
    TimePanelController* timePanel_;
    kol::RefCounterPtr<GameState> state_;
    kol::RefCounterPtr<FieldHover> hover_;
    kol::RefCounterPtr<CellDrawerTileMarker> marker_;
    kol::EventSubscription panelSubscription_;
};

}  // namespace Ombrion
