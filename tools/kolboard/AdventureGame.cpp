/*
 * Runs one adventure screen as the engine's game. Run logs the level file, the seed and the kind
 * of play. It then builds the screen while a loading-screen progress reports, lets a PlayLog
 * follow it and shows it. If the game still runs afterwards, it logs the screen's result code.
 */
#include "tools/kolboard/AdventureGame.h"

#include "engine/core/base/Log.h"
#include "engine/stdscreens/CreditsScreen.h"
#include "engine/stdscreens/LoadingScreen.h"
#include "game/modes/AdventureScreen.h"
#include "game/playlog/PlayLog.h"
#include "game/shell/GameVersion.h"
#include "game/state/GameStateAdventure.h"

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
    // Declared before the log, which follows it as long as the log lives.
    kol::RefCounterPtr<AdventureScreen> screen;
    PlayLog playLog(*manager_, *progress_);
    {
        // The progress ends with this block, right after the screen is built and before it is
        // followed or shown.
        kol::ProgressInfo progress = kol::MakeLoadingScreenProgress(*manager_, "Adventure");
        screen = kol::MakeRef<AdventureScreen>(manager_, shell_, progress_, progress);
    }
    playLog.FollowAdventure(*screen);
    manager_->ShowScreen(screen, true, 0.0);
    // A loop that ended with the game's run is no answer of the screen.
    if (manager_->GetContext().IsRunning()) {
        kol::GetDebugLog(kol::LogSeverityInfo)
            << "The adventure screen closed with the code " << screen->GetResultCode() << ".";
    }
    // Always 0, whatever code the screen closed with.
    return 0;
}

}  // namespace Ombrion
