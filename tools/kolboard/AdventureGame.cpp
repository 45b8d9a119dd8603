#include "tools/kolboard/AdventureGame.h"

#include "engine/core/base/Log.h"
#include "engine/stdscreens/CreditsScreen.h"
#include "engine/stdscreens/LoadingScreen.h"
#include "game/shell/GameVersion.h"
#include "game/state/GameStateAdventure.h"
#include "tools/kolboard/AdventureEventLog.h"
#include "tools/kolboard/BoardAdventureScreen.h"

namespace Ombrion {

AdventureGame::AdventureGame(const kol::RefCounterPtr<kol::ScreenManager>& manager,
                             const kol::RefCounterPtr<GameState>& progress, const AdventureLevelNames& names)
    : manager_(manager), progress_(progress), names_(names), shell_(*manager) {}

void AdventureGame::GetAboutText(std::string* caption, std::string* text) {
    kol::GetAboutText(kGameVersion.major, kGameVersion.minor, kGameVersion.build, caption, text);
}

int32_t AdventureGame::Run() {
    const bool timed = progress_->GetAdventure().IsTimedMode();
    kol::GetDebugLog(kol::LogSeverityInfo)
        << "Showing level 1 of the adventure from " << names_.levelName << " with the seed " << names_.seed
        << ", " << (timed ? "timed" : "zen") << " play.";
    const AdventureEventLog eventLog(*progress_, *manager_);
    kol::RefCounterPtr<BoardAdventureScreen> screen;
    {
        kol::ProgressInfo progress = kol::MakeLoadingScreenProgress(*manager_, "Adventure");
        screen = kol::MakeRef<BoardAdventureScreen>(manager_, shell_, progress_, progress);
    }
    manager_->ShowScreen(screen, true, 0.0);
    // A loop that ended with the game's run is no answer of the screen.
    if (manager_->GetContext().IsRunning()) {
        kol::GetDebugLog(kol::LogSeverityInfo)
            << "The adventure screen closed with the code " << screen->GetResultCode() << ".";
    }
    return 0;
}

}  // namespace Ombrion
