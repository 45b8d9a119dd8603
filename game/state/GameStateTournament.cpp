#include "game/state/GameStateTournament.h"

#include "game/state/GameState.h"

// Placeholder until the tournament is built.
namespace Ombrion {

std::string GameStateTournament::GetLeaderboardId() {
    return {};
}
GameStateTournament::Saved GameStateTournament::Saved::Read(const kol::XmlNode&) {
    return {};
}
void GameStateTournament::Saved::Write(kol::XmlNode&) const {}
GameStateTournament::GameStateTournament(GameState& state) : state_(state), tuning_(state.GetTuning()) {}
int32_t GameStateTournament::GetToolState(int32_t) const {
    return 0;
}
float GameStateTournament::GetTimeLimit() const {
    return 0;
}
void GameStateTournament::AddBonusTime(float) {}
bool GameStateTournament::IsTimeUp() const {
    return false;
}
void GameStateTournament::Update(float) {}
void GameStateTournament::OnSymbolCollected(SymbolCode, float) {}
void GameStateTournament::SetSelectedTool(int32_t) {}
void GameStateTournament::StartLevel(int32_t) {}
void GameStateTournament::ResetRun(bool) {}
void GameStateTournament::RecordScore() {}
void GameStateTournament::PickSymbols() {}
GameStateTournament::Saved GameStateTournament::Capture() const {
    return {};
}
void GameStateTournament::Restore(const Saved&) {}

}  // namespace Ombrion
