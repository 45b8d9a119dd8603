#include "game/state/GameStateAdventure.h"

#include "game/state/GameState.h"

// Placeholder until the adventure is built.
namespace Ombrion {

LevelRecord LevelRecord::Read(const kol::XmlNode&) {
    return {};
}
void LevelRecord::Write(kol::XmlNode&) const {}
GameStateAdventure::Saved GameStateAdventure::Saved::Read(const kol::XmlNode&) {
    return {};
}
void GameStateAdventure::Saved::Write(kol::XmlNode&) const {}
GameStateAdventure::GameStateAdventure(GameState& state) : state_(state), tuning_(state.GetTuning()) {}
int32_t GameStateAdventure::GetToolState(int32_t) const {
    return 0;
}
float GameStateAdventure::GetTimeLimit() const {
    return 0;
}
float GameStateAdventure::GetBonusPayLimit() const {
    return 0;
}
float GameStateAdventure::GetElapsedTime() const {
    return 0;
}
void GameStateAdventure::SetElapsedTime(float) {}
void GameStateAdventure::AddBonusTime(float) {}
bool GameStateAdventure::IsLevelSolved() const {
    return false;
}
bool GameStateAdventure::IsTimeUp() const {
    return false;
}
void GameStateAdventure::Update(float) {}
void GameStateAdventure::OnSymbolCollected(SymbolCode, float) {}
void GameStateAdventure::SetSelectedTool(int32_t) {}
void GameStateAdventure::StartLevel(int32_t) {}
void GameStateAdventure::StartMinigame(int32_t) {}
void GameStateAdventure::RestartLevel() {}
void GameStateAdventure::TakeMoreTime() {}
float GameStateAdventure::EvaluateFormula(const std::vector<LevelFormulaRange>&, int32_t) const {
    return 0;
}
int32_t GameStateAdventure::GetResourceIndex(SymbolCode) const {
    return -1;
}
float GameStateAdventure::GetResourceAmount(int32_t, bool) const {
    return 0;
}
void GameStateAdventure::SetResourceAmount(int32_t, float) {}
bool GameStateAdventure::IsResourceGoalReached(int32_t) const {
    return false;
}
ColourGroups::GroupSet GameStateAdventure::GetColourGroupsOf(const std::string&) const {
    return {};
}
void GameStateAdventure::PickSymbols(SymbolCode, std::vector<SymbolCode>&, size_t, size_t) const {}
int64_t GameStateAdventure::GetFreeplayBonusAccount(int32_t) const {
    return 0;
}
void GameStateAdventure::RaiseFreeplayAvailableLevel(int32_t) {}
LevelRecord& GameStateAdventure::GetCurrentRecord() {
    return main_;
}
const LevelRecord& GameStateAdventure::GetCurrentRecord() const {
    return main_;
}
int32_t GameStateAdventure::GetStatisticsLevelIndex() const {
    return 0;
}
void GameStateAdventure::ResetProgress() {}
GameStateAdventure::Saved GameStateAdventure::Capture() const {
    return {};
}
void GameStateAdventure::Restore(const Saved&) {}

}  // namespace Ombrion
