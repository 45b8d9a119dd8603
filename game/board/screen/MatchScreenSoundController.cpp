/*
 * Subscribes to the match logic and turns three of its events into sound-engine plays: joker
 * appearances, chain hits and, for each removed group, a combo sound chosen by the group's size
 * and the cascade level. It keeps no state of its own, and Update only keeps it alive.
 */
#include "game/board/screen/MatchScreenSoundController.h"

#include <algorithm>

#include "game/board/screen/MatchScreen.h"
#include "game/state/SoundEventNames.h"

namespace Ombrion {

namespace {

// The group's size and the removal's level, kept to the sounds there are.
std::string ComboSoundName(int32_t groupCells, int32_t combo, bool slowMachine) {
    // A group beyond the largest sound size uses the largest; a group below the smallest uses the
    // smallest.
    const int32_t size = slowMachine
                             ? kSmallestComboSoundSize
                             : std::clamp(groupCells, kSmallestComboSoundSize, kLargestComboSoundSize);
    // combo + 1 gives level 1 for a removal with combo 0, capped at the highest level.
    const int32_t level = std::min(combo + 1, kHighestComboSoundLevel);
    return GetComboSoundName(size, level);
}

}  // namespace

MatchScreenSoundController::MatchScreenSoundController(MatchScreen& screen)
    : screen_(screen), logicSubscription_(screen.GetMatchLogic(), static_cast<MatchLogicEventSink*>(this)) {}

bool MatchScreenSoundController::Update(float /*dt*/) {
    return true;
}

void MatchScreenSoundController::OnSymbolAppeared(MatchLogic& logic, const CellPosition& position) {
    const Cell* cell = logic.GetField().GetCellAt(position);
    // Only the two joker symbols have an appear sound.
    if (cell != nullptr && (cell->symbol == Symbol::JokerM4 || cell->symbol == Symbol::JokerM5)) {
        Play(kJokerAppearSound);
    }
}

void MatchScreenSoundController::OnChainHit(MatchLogic& /*logic*/, const CellPosition& /*position*/) {
    Play(kChainHitSound);
}

// Several groups of one removal sound together.
void MatchScreenSoundController::OnMatchesRemoved(MatchLogic& /*logic*/, const MatchRemoval& removal) {
    // A removal without matches plays nothing.
    if (removal.matches == nullptr) {
        return;
    }
    // Checked once per removal, not once per group.
    const bool slow = IsMachineSlow();
    for (const SymbolCode group : removal.matches->GetGroupIds()) {
        CellPositionSet cells;
        // The count returned by GetGroupCells gives the size; cells is only scratch space.
        Play(ComboSoundName(removal.matches->GetGroupCells(group, cells), removal.combo, slow));
    }
}

void MatchScreenSoundController::Play(const std::string& event) const {
    screen_.GetContext().GetSoundEngine().Play(event);
}

bool MatchScreenSoundController::IsMachineSlow() const {
    return screen_.GetContext().GetRenderer()->GetProfiler().HasCheck(std::string());
}

}  // namespace Ombrion
