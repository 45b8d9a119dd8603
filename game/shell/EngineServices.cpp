/*
 * Brings up the engine for a run: the run-time environment, the message box and crash writer, a
 * game title read from the settings, the desktop singleton, and last the game edition, which is
 * installed and then loaded.
 */
#include "game/shell/EngineServices.h"

#include <string>

#include "engine/core/app/GameEdition.h"
#include "engine/core/app/RuntimeEnvironment.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/platform/Desktop.h"
#include "engine/platform/GameTitleProvider.h"
#include "engine/platform/MiniDumpWriter.h"
#include "engine/platform/SystemMessageBox.h"

namespace Ombrion {

namespace {

class SettingsGameTitle : public kol::GameTitleProvider {
public:
    // The title is read from the framework settings on each call.
    std::string GetGameTitle() const override { return kol::GetFrameworkSettings()->GetString("GameTitle"); }
};

const SettingsGameTitle settingsGameTitle;

}  // namespace

void StartEngineServices(bool debug, bool lowPerformance) {
    kol::InitializeRuntimeEnvironment(debug, lowPerformance);
    kol::InstallSystemMessageBox();
    kol::InstallMiniDumpWriter();
    kol::GetGameTitleProviderHook().Install(settingsGameTitle);
    // Called only to make the desktop singleton, before the edition is installed and loaded.
    kol::Desktop::GetInstance();
    kol::GameEdition& edition = *kol::GameEdition::GetInstance();
    edition.Install();
    edition.Load();
}

}  // namespace Ombrion
