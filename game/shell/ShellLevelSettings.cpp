/*
 * Opens the settings controller over the level with the shell's manager and the given state,
 * passes true to its Run, and hands back its modal result.
 */
#include "game/shell/ShellLevelSettings.h"

#include "engine/core/base/RefCounter.h"
#include "game/shell/SettingsScreenController.h"

namespace Ombrion {

kol::ModalResult ShellLevelSettings::RunSettingsInLevel(GameState& state) {
    SettingsScreenController controller{kol::RefCounterPtr<kol::ScreenManager>(&manager_),
                                        kol::RefCounterPtr<GameState>(&state)};
    return controller.Run(true);
}

}  // namespace Ombrion
