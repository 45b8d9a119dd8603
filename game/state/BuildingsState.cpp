#include "game/state/BuildingsState.h"

#include "game/state/GameState.h"

// Placeholder until the buildings are built.
namespace Ombrion {

BuildingsState::Saved BuildingsState::Saved::Read(const kol::XmlNode&, const std::string&) {
    return {};
}
void BuildingsState::Saved::Write(kol::XmlNode&) const {}
BuildingsState::BuildingsState(GameState& state) : state_(state), tuning_(state.GetTuning().buildings) {}
bool BuildingsState::IsAvailable(int32_t) const {
    return false;
}
bool BuildingsState::Build(int32_t, int32_t*) {
    return false;
}
bool BuildingsState::Upgrade(int32_t, int32_t*) {
    return false;
}
bool BuildingsState::GainBlueprint(int32_t) {
    return false;
}
void BuildingsState::ApplyStates(const std::string&, const std::string&, const std::string&) {}
void BuildingsState::ResetStates() {}
BuildingsState::Saved BuildingsState::Capture() const {
    return {};
}
void BuildingsState::ApplyBenefit(int32_t, int32_t) {}

}  // namespace Ombrion
