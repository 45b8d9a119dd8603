/*
 * Answers per-tool questions for one mode from the game state and the account panel, keeping only
 * its own record of launch times for the cooldowns.
 */
#include "game/modes/ToolStatus.h"

#include "game/state/GameStateAdventure.h"
#include "game/state/GameStateExtension.h"

namespace Ombrion {

namespace {

constexpr int32_t kUpgradeLevel = 2;

}  // namespace

ToolStatus::ToolStatus(const kol::RendererClock& clock, const GameState& state, int32_t mode,
                       const ToolAccountPanelController& accountPanel)
    : clock_(clock), state_(state), mode_(mode), accountPanel_(accountPanel) {}

int32_t ToolStatus::GetState(int32_t kind) const {
    return state_.GetExtension(mode_).GetToolState(kind);
}

bool ToolStatus::IsUsable(int32_t kind) const {
    return GetState(kind) == GameStateExtension::Usable;
}

bool ToolStatus::IsUpgraded(int32_t kind) const {
    return state_.IsToolUpgraded(kind, mode_);
}

// Only exactly level 2 counts here.
bool ToolStatus::IsAtUpgradeLevel(int32_t kind) const {
    return state_.GetToolRecord(kind).level == kUpgradeLevel;
}

bool ToolStatus::IsPaidFor(int32_t kind) const {
    // The cost is taken as int64_t for the comparison with the shown balance.
    return accountPanel_.GetShownBalance() >= int64_t{state_.GetToolRecord(kind).cost};
}

bool ToolStatus::IsCoolingDown(int32_t kind) const {
    const std::optional<float>& lastUse = lastUse_[kind];
    // Example: with a reuse time of 30, a launch at 100 cools down until 130; at 130 itself the
    // difference equals 30 and the tool is free.
    return lastUse && state_.GetToolRecord(kind).reuseTime > clock_.time - *lastUse;
}

bool ToolStatus::IsReady(int32_t kind) const {
    return IsUsable(kind) && IsPaidFor(kind) && !IsCoolingDown(kind);
}

void ToolStatus::StartCooldown(int32_t kind) {
    lastUse_[kind] = clock_.time;
}

std::string ToolStatus::GetTextName(int32_t kind) const {
    // The timed text names apply in the tournament or in a timed adventure.
    return GetToolTextName(kind, mode_ == GameMode::Tournament || state_.GetAdventure().IsTimedMode());
}

}  // namespace Ombrion
