#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "game/board/field/CellDrawer.h"
#include "game/board/field/FieldDrawer.h"
#include "game/modes/ToolsPanelController.h"
#include "game/modes/ToolsPanelControllerEventSink.h"
#include "game/playlog/BoardStateLog.h"
#include "game/state/GameState.h"

namespace Ombrion {

// Tells the log how the adventure's tools are used, so that whoever drives
// the program can wait for it: "The tool <name> is ready." and "The tool
// <name> waits." as a tool's slot changes, "The bonus account holds <n>."
// as the account changes, and "The tool <name> is let go at (x, y) of the
// window.", after which the board's next line of rest, once the tool has
// done, names the tool.
class ToolUseLog : public ToolsPanelControllerEventSink {
public:
    // The panel and the state outlive the log.
    ToolUseLog(ToolsPanelController& panel, const GameState& state);

    // Called once per frame, after the board has been updated, with the
    // field drawer's layer of the tools: the drawers that came into it with
    // a tool let go are its drawers, and once they have gone the board's log,
    // when given, hears of the tool.
    void AfterUpdate(BoardStateLog* boardLog, const FieldDrawer::Layer& toolLayer);

    void OnToolDropped(ToolsPanelController& panel, ToolDropEvent& drop) override;

private:
    ToolsPanelController& panel_;
    const GameState& state_;
    std::array<bool, kToolCount> ready_{};
    int64_t account_ = -1;
    // The tool let go whose end the board's log has not heard yet, -1 for none.
    int32_t dropped_ = -1;
    bool watching_ = false;
    // The drawers of the tool let go, while it acts.
    std::vector<kol::RefCounterPtr<CellDrawer>> acting_;
    // The tools' layer as the last frame left it.
    std::vector<const CellDrawer*> lastLayer_;
    kol::EventSubscription panelSubscription_;
};

}  // namespace Ombrion
