#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/app/PlayerDataFile.h"
#include "engine/core/app/PlayerManager.h"
#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/testing/ScopedEnvironment.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/io/ApplicationDataStorage.h"
#include "engine/core/io/XmlFactory.h"
#include "engine/stdscreens/ModalResult.h"
#include "engine/stdscreens/TModalScreen.h"
#include "game/shell/OmbrionGame.h"
#include "game/shell/tests/RecordingFlowScreens.h"
#include "game/state/BonusAccountState.h"
#include "game/state/GameState.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/testing/TestGameState.h"

namespace Ombrion::testing {

inline kol::ModalResult Command(const std::string& text) {
    return kol::ModalResult::MakeCommand(text);
}

inline const std::string kDropPending = kol::TModalScreen::kCloseNotification;

// The saved text of the adventure and of its account, to tell whether either changed.
inline std::string AdventureText(const GameState& state) {
    const kol::RefCounterPtr<kol::XmlNode> adventure = kol::XmlFactory::CreateDocument("Adventure");
    state.GetAdventure().SaveToXml(*adventure);
    const kol::RefCounterPtr<kol::XmlNode> account = kol::XmlFactory::CreateDocument("BonusAccount");
    state.GetBonusAccount(GameMode::Adventure).SaveToXml(*account);
    return PrintDocument(*adventure) + PrintDocument(*account);
}

// An active player whose saves lie in a temporary folder, a progress over
// the test tuning, and the game root over the recording screens.
class OmbrionGameTest : public ::testing::Test {
protected:
    OmbrionGameTest() {
        anna = players.CreatePlayer("Anna");
        players.SetActivePlayer(anna);
        std::filesystem::create_directories(kol::GetPlayerFolderPath(*anna));
    }
    ~OmbrionGameTest() override {
        game.reset();
        state.Reset();
        kol::ResetFrameworkSingletons();
    }

    kol::PlayerManager& OpenPlayers() {
        environment.Set("HOME", folder.Path().c_str());
        environment.Set("XDG_DATA_HOME", folder.File("data").c_str());
        kol::ApplicationDataStorage::GetInstance()->SetLocation(folder.File("storage"));
        return *kol::PlayerManager::GetInstance();
    }

    // The progress as the active player's newest save holds it.
    kol::RefCounterPtr<GameState> LoadSaved() const {
        kol::RefCounterPtr<GameState> saved = MakeTestGameState(tuning);
        saved->LoadFromProfile();
        return saved;
    }

    bool HasSave() const { return std::filesystem::exists(kol::GetPlayerDataFilePath("save_actual", *anna)); }

    // A new game root over the same screens and progress.
    OmbrionGame& NewGame() {
        game = std::make_unique<OmbrionGame>(screens, state);
        return *game;
    }

    kol::testing::TemporaryFolder folder;
    kol::testing::ScopedEnvironment environment;
    kol::PlayerManager& players = OpenPlayers();
    kol::RefCounterPtr<kol::Player> anna;
    kol::RefCounterPtr<GameStateTuning> tuning = MakeTestTuning();
    kol::RefCounterPtr<GameState> state = MakeTestGameState(tuning);
    RecordingFlowScreens screens;
    std::unique_ptr<OmbrionGame> game = std::make_unique<OmbrionGame>(screens, state);
};

}  // namespace Ombrion::testing
