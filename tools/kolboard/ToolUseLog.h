#pragma once

#include <array>
#include <cstdint>

#include "engine/core/base/EventSubscription.h"
#include "game/modes/ToolsPanelController.h"
#include "game/modes/ToolsPanelControllerEventSink.h"
#include "game/state/GameState.h"
#include "tools/kolboard/BoardStateLog.h"

namespace Ombrion {

// Tells the log how the adventure's tools are used, so that whoever drives
// the program can wait for it: "The tool <name> is ready." and "The tool
// <name> waits." as a tool's slot changes, "The bonus account holds <n>."
// as the account changes, and "The tool <name> is let go at (x, y) of the
// window.", after which the board's next line of rest names the tool.
class ToolUseLog : public ToolsPanelControllerEventSink {
public:
    // The panel and the state outlive the log.
    ToolUseLog(ToolsPanelController& panel, const GameState& state);

    // Called once per frame, after the panel has been updated; the board's
    // log, when given, hears of the tools let go since the last frame.
    void AfterUpdate(BoardStateLog* boardLog);

    void OnToolDropped(ToolsPanelController& panel, ToolDropEvent& drop) override;

private:
    ToolsPanelController& panel_;
    const GameState& state_;
    std::array<bool, kToolCount> ready_{};
    int64_t account_ = -1;
    // The tool let go since the last frame, -1 for none.
    int32_t dropped_ = -1;
    kol::EventSubscription panelSubscription_;
};

}  // namespace Ombrion
