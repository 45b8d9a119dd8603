/*
 * Each frame compares the tools' readiness and the bonus account with what it told last. After a
 * drop, it watches the tools' layer: drawers that were not in the layer of the frame before are
 * taken as the tool's own. When all of them have left the layer, the board log is told to name the
 * tool in its next rest line.
 */
#include "game/playlog/ToolUseLog.h"

#include <algorithm>
#include <string>

#include "engine/core/base/Log.h"
#include "game/state/BonusAccountState.h"
#include "game/state/ToolRecord.h"

namespace Ombrion {

ToolUseLog::ToolUseLog(ToolsPanelController& panel, const GameState& state)
    : panel_(panel),
      state_(state),
      panelSubscription_(panel, static_cast<ToolsPanelControllerEventSink*>(this)) {}

void ToolUseLog::AfterUpdate(BoardStateLog* boardLog, const FieldDrawer::Layer& toolLayer) {
    // ready_ starts all false, so a tool already ready on the first frame is told ready, while one
    // that waits is not told.
    for (int32_t kind = 0; kind < kToolCount; ++kind) {
        const bool ready = panel_.IsToolReady(kind);
        if (ready != ready_[kind]) {
            ready_[kind] = ready;
            kol::GetDebugLog(kol::LogSeverityInfo)
                << "The tool " << GetToolName(kind) << (ready ? " is ready." : " waits.");
        }
    }
    // account_ starts at -1, so the first frame tells any account other than -1.
    const int64_t account = state_.GetBonusAccount(panel_.GetMode()).GetAccount();
    if (account != account_) {
        account_ = account;
        kol::GetDebugLog(kol::LogSeverityInfo) << "The bonus account holds " << account << ".";
    }
    const auto inLayer = [](const auto& layer, const CellDrawer* drawer) {
        return std::find_if(layer.begin(), layer.end(), [&](const auto& held) { return &*held == drawer; }) !=
               layer.end();
    };
    // The tool's drawers are collected only once per drop, on the first update after it.
    if (dropped_ >= 0 && !watching_) {
        watching_ = true;
        for (const kol::RefCounterPtr<CellDrawer>& drawer : toolLayer) {
            if (!inLayer(lastLayer_, drawer.Get())) {
                acting_.push_back(drawer);
            }
        }
    }
    // Drawers that left the layer are dropped each frame. A drop whose tool added no drawer ends
    // on the same frame.
    std::erase_if(acting_, [&](const auto& drawer) { return !inLayer(toolLayer, drawer.Get()); });
    if (watching_ && acting_.empty()) {
        if (boardLog != nullptr) {
            boardLog->AwaitRestAfter("the tool " + GetToolName(dropped_));
        }
        dropped_ = -1;
        watching_ = false;
    }
    lastLayer_.clear();
    // Only addresses are kept; they serve just to compare with the next frame's drawers.
    for (const kol::RefCounterPtr<CellDrawer>& drawer : toolLayer) {
        lastLayer_.push_back(drawer.Get());
    }
}

void ToolUseLog::OnToolDropped(ToolsPanelController& /*panel*/, ToolDropEvent& drop) {
    dropped_ = drop.kind;
    kol::GetDebugLog(kol::LogSeverityInfo) << "The tool " << GetToolName(drop.kind) << " is let go at ("
                                           << drop.x << ", " << drop.y << ") of the window.";
}

}  // namespace Ombrion
