/*
 * Runs kolboard's plain board. The constructor only keeps the manager, the board and the level's
 * name, and Run logs the seed, builds the board screen while a loading screen shows its progress,
 * and shows the board screen.
 */
#include "tools/kolboard/BoardGame.h"

#include "engine/core/base/Log.h"
#include "engine/stdscreens/CreditsScreen.h"
#include "engine/stdscreens/LoadingScreen.h"
#include "game/shell/GameVersion.h"
#include "tools/kolboard/BoardScreen.h"

namespace Ombrion {

BoardGame::BoardGame(const kol::RefCounterPtr<kol::ScreenManager>& manager, const PlayingBoard& board,
                     const std::string& levelName)
    : manager_(manager), board_(board), levelName_(levelName) {}

void BoardGame::GetAboutText(std::string* caption, std::string* text) {
    kol::GetAboutText(kGameVersion.major, kGameVersion.minor, kGameVersion.build, caption, text);
}

int32_t BoardGame::Run() {
    kol::GetDebugLog(kol::LogSeverityInfo)
        << "Showing the board of " << levelName_ << " with the seed " << board_.GetSeed() << ".";
    kol::RefCounterPtr<BoardScreen> screen;
    {
        // The block bounds the progress's lifetime to the building of the screen.
        kol::ProgressInfo progress = kol::MakeLoadingScreenProgress(*manager_, "Board");
        screen = kol::MakeRef<BoardScreen>(manager_->GetContextPtr(), board_.GetLogic(), progress);
    }
    // Run answers 0 however the screen ended.
    manager_->ShowScreen(screen, true, 0.0);
    return 0;
}

}  // namespace Ombrion
