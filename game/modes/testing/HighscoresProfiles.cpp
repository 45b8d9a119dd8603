/*
 * Sets up player profiles for highscore tests inside a temporary folder. HOME and XDG_DATA_HOME
 * point into that folder, application storage goes under it, and "Anna" is created, made active
 * and given a test game state. Other players get a save slot file written at the path of the first
 * slot name. The destructor releases the state and player references and only then resets the
 * framework singletons.
 */
#include "game/modes/testing/HighscoresProfiles.h"

#include <filesystem>

#include "engine/core/app/PlayerDataFile.h"
#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/testing/FileContent.h"
#include "engine/core/io/ApplicationDataStorage.h"
#include "game/state/GameStateTournament.h"
#include "game/state/SaveSlots.h"
#include "game/state/testing/TestGameState.h"

namespace Ombrion::testing {

HighscoresProfiles::HighscoresProfiles() {
    // The environment and the storage location are set before the player manager is fetched and
    // any player is created.
    environment_.Set("HOME", folder_.Path().c_str());
    environment_.Set("XDG_DATA_HOME", folder_.File("data").c_str());
    kol::ApplicationDataStorage::GetInstance()->SetLocation(folder_.File("storage"));
    manager_ = kol::PlayerManager::GetInstance();
    active_ = manager_->CreatePlayer("Anna");
    manager_->SetActivePlayer(active_);
    state_ = MakeTestGameState();
}

HighscoresProfiles::~HighscoresProfiles() {
    // The references are released before the singletons reset, so nothing this object holds
    // outlives the framework objects that made it.
    state_.Reset();
    active_.Reset();
    kol::ResetFrameworkSingletons();
}

std::string HighscoresProfiles::MakeSlot(const std::string& bestScores) {
    return "<GameState><Tournament><BestScores>" + bestScores + "</BestScores></Tournament></GameState>";
}

std::string HighscoresProfiles::JoinScores(const std::vector<int64_t>& scores) {
    std::string text;
    for (size_t i = 0; i < scores.size(); ++i) {
        // The first item has no leading separator. For example {5, 7} gives "5,1000;7,1001".
        text += (i == 0 ? "" : ";") + std::to_string(scores[i]) + "," + std::to_string(1000 + i);
    }
    return text;
}

kol::RefCounterPtr<kol::Player> HighscoresProfiles::AddPlayer(const std::string& name,
                                                              const std::string& slot) {
    kol::RefCounterPtr<kol::Player> player = AddPlayerWithoutSlot(name);
    // The player's folder may not exist yet. create_directories makes it along with any parents,
    // and does nothing if it already exists.
    std::filesystem::create_directories(kol::GetPlayerFolderPath(*player));
    kol::testing::WriteFileText(SlotPath(*player), slot);
    return player;
}

kol::RefCounterPtr<kol::Player> HighscoresProfiles::AddPlayerWithoutSlot(const std::string& name) {
    return manager_->CreatePlayer(name);
}

std::string HighscoresProfiles::SlotPath(const kol::Player& player) const {
    // A save slot path always uses the first name returned by SaveSlots::GetSlotNames.
    return kol::GetPlayerDataFilePath(SaveSlots::GetSlotNames()[0], player);
}

void HighscoresProfiles::SetActiveScores(const std::vector<int64_t>& scores) {
    GameStateTournament& tournament = state_->GetTournament();
    // Capture, edit, then Restore: only bestScores changes, and every other captured tournament
    // field goes back as it was. Scores keep the given order, with times 2000 + index; for example
    // {300, 100} becomes (300, 2000) and (100, 2001).
    GameStateTournament::Saved saved = tournament.Capture();
    saved.bestScores.clear();
    for (size_t i = 0; i < scores.size(); ++i) {
        saved.bestScores.push_back({scores[i], static_cast<int64_t>(2000 + i)});
    }
    tournament.Restore(saved);
}

}  // namespace Ombrion::testing
