#include "game/state/GameStateStatistics.h"

#include "game/state/GameState.h"

// Placeholder until the statistics are built.
namespace Ombrion {

GameStateStatistics::Saved GameStateStatistics::Saved::Read(const kol::XmlNode&, int32_t) {
    return {};
}
void GameStateStatistics::Saved::Write(kol::XmlNode&) const {}
GameStateStatistics::GameStateStatistics(GameState& state) : state_(state) {}
void GameStateStatistics::ResetStatistics() {}
void GameStateStatistics::OnToolCharged(int32_t) {}
void GameStateStatistics::EndPlayPeriod() {}
void GameStateStatistics::AddPlayTime(float) {}
void GameStateStatistics::LogAdventureLevel() {}
void GameStateStatistics::LogTournamentRun() {}
int32_t GameStateStatistics::GetLastBonusLevel(int32_t) const {
    return -1;
}
void GameStateStatistics::Restore(const Saved&) {}
void GameStateStatistics::LoadFromXml(const kol::XmlNode&) {}
std::string GameStateStatistics::FormatPlayTime(float) {
    return {};
}
std::string GameStateStatistics::FormatScoreRange(int64_t) {
    return {};
}
void GameStateStatistics::OnLevelChanged(GameState&, int32_t) {}
void GameStateStatistics::OnLevelStarted(GameState&, int32_t) {}
void GameStateStatistics::OnLevelEnded(GameState&, int32_t) {}
void GameStateStatistics::OnTimeUp(GameState&, int32_t) {}

}  // namespace Ombrion
