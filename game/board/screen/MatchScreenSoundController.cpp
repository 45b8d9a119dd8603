#include "game/board/screen/MatchScreenSoundController.h"

#include <algorithm>

#include "game/board/screen/MatchScreen.h"

namespace Ombrion {

namespace {

constexpr int32_t kSmallestComboSize = 3;
constexpr int32_t kLargestComboSize = 6;
constexpr int32_t kHighestComboLevel = 6;

// "dead_combo" with the group's size and the removal's level.
std::string ComboSoundName(int32_t groupCells, int32_t combo, bool slowMachine) {
    const int32_t size =
        slowMachine ? kSmallestComboSize : std::clamp(groupCells, kSmallestComboSize, kLargestComboSize);
    const int32_t level = std::min(combo + 1, kHighestComboLevel);
    return "dead_combo" + std::to_string(size) + "_" + std::to_string(level);
}

}  // namespace

MatchScreenSoundController::MatchScreenSoundController(MatchScreen& screen)
    : screen_(screen), logicSubscription_(screen.GetMatchLogic(), static_cast<MatchLogicEventSink*>(this)) {}

bool MatchScreenSoundController::Update(float /*dt*/) {
    return true;
}

void MatchScreenSoundController::OnSymbolAppeared(MatchLogic& logic, const CellPosition& position) {
    const Cell* cell = logic.GetField().GetCellAt(position);
    if (cell != nullptr && (cell->symbol == Symbol::JokerM4 || cell->symbol == Symbol::JokerM5)) {
        Play("joker_appear");
    }
}

void MatchScreenSoundController::OnChainHit(MatchLogic& /*logic*/, const CellPosition& /*position*/) {
    Play("dead_chain");
}

// Several groups of one removal sound together.
void MatchScreenSoundController::OnMatchesRemoved(MatchLogic& /*logic*/, const MatchRemoval& removal) {
    if (removal.matches == nullptr) {
        return;
    }
    const bool slow = IsMachineSlow();
    for (const SymbolCode group : removal.matches->GetGroupIds()) {
        CellPositionSet cells;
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
