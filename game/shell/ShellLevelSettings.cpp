#include "game/shell/ShellLevelSettings.h"

#include "engine/stdscreens/SettingsScreen.h"
#include "engine/stdscreens/StandardScreenFactory.h"

namespace Ombrion {

kol::ModalResult ShellLevelSettings::RunSettingsInLevel(GameState& /*state*/) {
    kol::RefCounterPtr<kol::SettingsScreen> settings;
    if (!manager_.GetStandardScreens().CreateSettingsScreen(settings)) {
        return {};
    }
    manager_.ShowModal(settings, true, 0.0);
    return settings->GetResult();
}

}  // namespace Ombrion
