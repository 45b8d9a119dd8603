#include "engine/screens/GameContext.h"

#include "engine/core/base/Exception.h"

namespace kol {

EffectsMode EffectsModeFromSetting(ThreeStateMode setting) {
    switch (setting) {
        case ThreeStateMode::Off:
            return EffectsMode::Off;
        case ThreeStateMode::On:
            return EffectsMode::On;
        default:
            return EffectsMode::Auto;
    }
}

ThreeStateMode EffectsModeToSetting(EffectsMode mode) {
    switch (mode) {
        case EffectsMode::Off:
            return ThreeStateMode::Off;
        case EffectsMode::On:
            return ThreeStateMode::On;
        default:
            return ThreeStateMode::Auto;
    }
}

CursorMode CursorModeFromSetting(ThreeStateMode setting) {
    return static_cast<CursorMode>(setting);
}

ThreeStateMode CursorModeToSetting(CursorMode mode) {
    return static_cast<ThreeStateMode>(mode);
}

GameContext::GameContext() {
    ThrowException(std::string("GameContext is not built yet."));
}

GameContext::GameContext(GameContextDevices& /*devices*/) {
    ThrowException(std::string("GameContext is not built yet."));
}

GameContext::~GameContext() = default;

void GameContext::ClearCursorManager(const impl::CursorManagerImpl* manager) {
    if (cursorManager_ == manager) {
        cursorManager_ = nullptr;
    }
}

void GameContext::SetPaused(bool /*paused*/) {}
void GameContext::ReloadSettings(bool /*keepGraphics*/) {}
void GameContext::ApplyFrameworkUserSettings(const FrameworkUserSettings& /*settings*/) {}
void GameContext::StoreFrameworkUserSettings(FrameworkUserSettings& /*settings*/, bool /*writeDefaults*/) {}
void GameContext::OnLanguageChanged(Locale& /*locale*/, bool /*temporary*/) {}
void GameContext::OnActivePlayerChanged(PlayerManager& /*manager*/,
                                        const RefCounterPtr<Player>& /*previous*/) {}
void GameContext::OnPlayerCreated(PlayerManager& /*manager*/, const RefCounterPtr<Player>& /*player*/) {}

void SaveFrameworkUserSettings(GameContext& /*context*/) {}

}  // namespace kol
