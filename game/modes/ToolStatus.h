#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/render/RendererClock.h"
#include "game/board/screen/ToolAccountPanelController.h"
#include "game/state/GameState.h"
#include "game/state/ToolRecord.h"

namespace Ombrion {

// What the tools panel knows of each tool in its mode: the tool's state there
// (GameStateExtension's Hidden, ShownNotUsable or Usable), whether it is
// upgraded, whether the account panel's shown balance pays for it, whether it
// still cools down, and its name in the texts of the mode's play. A tool that
// ran cools down for its "ReuseTime" from the moment of its launch, on the
// screen's clock; no tool cools down before its first launch.
class ToolStatus {
public:
    // The clock, the state and the account panel outlive it.
    ToolStatus(const kol::RendererClock& clock, const GameState& state, int32_t mode,
               const ToolAccountPanelController& accountPanel);

    int32_t GetMode() const { return mode_; }
    int32_t GetState(int32_t kind) const;
    bool IsUsable(int32_t kind) const;
    // Shows the upgrade's images: in the tournament, or at level 2.
    bool IsUpgraded(int32_t kind) const;
    // Raised to level 2 by the player; the tournament's tools are upgraded
    // without it.
    bool IsAtUpgradeLevel(int32_t kind) const;
    bool IsPaidFor(int32_t kind) const;
    bool IsCoolingDown(int32_t kind) const;
    // Usable in the mode, paid for by the shown balance and not cooling down.
    bool IsReady(int32_t kind) const;
    void StartCooldown(int32_t kind);
    // The tool's name in its text ids (GetToolTextName), in the mode's play.
    std::string GetTextName(int32_t kind) const;

private:
    const kol::RendererClock& clock_;
    const GameState& state_;
    int32_t mode_;
    const ToolAccountPanelController& accountPanel_;
    // The clock's time of each tool's last launch; empty until the first.
    std::array<std::optional<float>, kToolCount> lastUse_;
};

}  // namespace Ombrion
