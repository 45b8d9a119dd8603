/*
 * Runs kolboard's construction. Run loads the player's save, applies the asked stones and
 * blueprints, and logs the stones and the tool levels. It then builds the construction screen
 * while a loading screen shows its progress, has the play log follow it, shows it and saves the
 * progress afterwards, logging the close only while the game still runs.
 */
#include "tools/kolboard/ConstructionGame.h"

#include "engine/core/base/Log.h"
#include "engine/stdscreens/CreditsScreen.h"
#include "engine/stdscreens/LoadingScreen.h"
#include "game/construction/ConstructionUIScreen.h"
#include "game/playlog/PlayLog.h"
#include "game/shell/GameVersion.h"
#include "game/state/BuildingsState.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/ToolRecord.h"

namespace Ombrion {

ConstructionGame::ConstructionGame(const kol::RefCounterPtr<kol::ScreenManager>& manager,
                                   const kol::RefCounterPtr<GameState>& progress,
                                   std::optional<int32_t> stones, bool blueprints)
    : manager_(manager), progress_(progress), stones_(stones), blueprints_(blueprints) {}

void ConstructionGame::GetAboutText(std::string* caption, std::string* text) {
    kol::GetAboutText(kGameVersion.major, kGameVersion.minor, kGameVersion.build, caption, text);
}

int32_t ConstructionGame::Run() {
    // The test values are set after loading, so they override what the save holds.
    LoadPlayerProgress();
    PrepareTestPlayer();
    kol::GetDebugLog(kol::LogSeverityInfo)
        << "Showing the construction with " << progress_->GetAdventure().GetStonesCount()
        << " building stones and the tools at the levels " << DescribeToolLevels() << ".";
    // Declared before the log, which follows it as long as the log lives.
    kol::RefCounterPtr<ConstructionUIScreen> screen;
    PlayLog playLog(*manager_, *progress_);
    {
        kol::ProgressInfo progress = kol::MakeLoadingScreenProgress(*manager_, "Construction");
        screen = kol::MakeRef<ConstructionUIScreen>(manager_, progress_, progress);
    }
    playLog.FollowConstruction(*screen);
    manager_->ShowScreen(screen, true, 0.0);
    // The progress is saved whether the screen closed or the game stopped running.
    progress_->SaveToProfile();
    if (manager_->GetContext().IsRunning()) {
        kol::GetDebugLog(kol::LogSeverityInfo)
            << "The construction screen closed with " << screen->GetResult().text << ".";
    }
    return 0;
}

void ConstructionGame::PrepareTestPlayer() const {
    if (stones_) {
        // Without a stone count, the loaded count stays.
        progress_->GetAdventure().SetStonesCount(*stones_);
    }
    if (blueprints_) {
        BuildingsState& buildings = progress_->GetBuildings();
        // GainBlueprint is called for every building index from 0 to GetTotalCount - 1.
        for (int32_t i = 0; i < buildings.GetTotalCount(); ++i) {
            buildings.GainBlueprint(i);
        }
    }
}

std::string ConstructionGame::DescribeToolLevels() const {
    std::string levels;
    for (int32_t kind = 0; kind < kToolCount; ++kind) {
        // The levels are joined by single spaces with none at the end: levels 1, 1 and 2 make "1 1
        // 2".
        levels += (kind == 0 ? "" : " ") + std::to_string(progress_->GetToolRecord(kind).level);
    }
    return levels;
}

// A player without a readable save builds on a new progress: the state has
// logged each slot's error, reset itself and keeps the unreadable slots beside
// its next save.
void ConstructionGame::LoadPlayerProgress() const {
    // Any exception from the load is caught, not only kol::Exception, and the run goes on.
    try {
        progress_->LoadFromProfile();
    } catch (...) {
        kol::GetDebugLog(kol::LogSeverityError)
            << "No save of the player can be read: the construction starts on a new progress.";
    }
}

}  // namespace Ombrion
