#include "tools/kolboard/TournamentGame.h"

#include "engine/core/base/Log.h"
#include "engine/core/base/Random.h"
#include "engine/stdscreens/CreditsScreen.h"
#include "engine/stdscreens/LoadingScreen.h"
#include "game/modes/HighscoresSource.h"
#include "game/playlog/PlayLog.h"
#include "game/shell/GameVersion.h"
#include "tools/kolboard/BoardRecordsScreen.h"

namespace Ombrion {

TournamentGame::TournamentGame(const kol::RefCounterPtr<kol::ScreenManager>& manager,
                               const kol::RefCounterPtr<GameState>& progress, const std::string& levelName,
                               uint32_t seed)
    : manager_(manager), progress_(progress), levelName_(levelName), seed_(seed), shell_(*manager) {}

void TournamentGame::GetAboutText(std::string* caption, std::string* text) {
    kol::GetAboutText(kGameVersion.major, kGameVersion.minor, kGameVersion.build, caption, text);
}

int32_t TournamentGame::Run() {
    kol::GetDebugLog(kol::LogSeverityInfo)
        << "Showing the tournament from " << levelName_ << " with the seed " << seed_ << ".";
    LoadPlayerProgress();
    // Declared before the log, which follows it as long as the log lives.
    kol::RefCounterPtr<TournamentScreen> screen;
    PlayLog playLog(*manager_, *progress_);
    {
        kol::ProgressInfo progress = kol::MakeLoadingScreenProgress(*manager_, "Tournament");
        screen = kol::MakeRef<TournamentScreen>(manager_, shell_, progress_, progress);
    }
    playLog.FollowTournament(*screen);
    if (PlayTournament(screen) == kTournamentRecords) {
        ShowRecords();
    }
    return 0;
}

// A player without a readable save plays on a new progress: the state has
// logged each slot's error, reset itself and keeps the unreadable slots beside
// its next save.
void TournamentGame::LoadPlayerProgress() const {
    kol::SeedRandom(seed_);
    try {
        progress_->LoadFromProfile();
    } catch (...) {
        kol::GetDebugLog(kol::LogSeverityError)
            << "No save of the player can be read: the tournament is played on a new progress.";
    }
}

std::optional<int32_t> TournamentGame::PlayTournament(
    const kol::RefCounterPtr<TournamentScreen>& screen) const {
    for (;;) {
        manager_->ShowScreen(screen, true, 0.0);
        progress_->SaveToProfile();
        // A loop that ended with the game's run is no answer of the screen.
        if (!manager_->GetContext().IsRunning()) {
            return std::nullopt;
        }
        const int32_t code = screen->GetResultCode();
        kol::GetDebugLog(kol::LogSeverityInfo)
            << "The tournament screen closed with the code " << code << ".";
        if (code != kTournamentLevelWon) {
            return code;
        }
    }
}

void TournamentGame::ShowRecords() const {
    kol::RefCounterPtr<BoardRecordsScreen> records;
    {
        kol::ProgressInfo progress = kol::MakeLoadingScreenProgress(*manager_, "Records");
        records = kol::MakeRef<BoardRecordsScreen>(manager_->GetContextPtr(),
                                                   CreateHighscoresSource(progress_), progress);
    }
    manager_->ShowModal(records, false, 0.0);
}

}  // namespace Ombrion
