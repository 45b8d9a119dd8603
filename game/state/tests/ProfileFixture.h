/*
 * Gives each test an active player whose folder exists on disk, and a game state built over the
 * code-made test tuning, so tests can save progress into the player's slots and inspect the files
 * directly. The slot helpers turn a slot name into the player's data file path and read or write
 * its text. The manager, and everything that depends on it, comes from OpenManager, which first
 * points the home, data and storage locations into the temporary folder.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/app/PlayerDataFile.h"
#include "engine/core/app/PlayerManager.h"
#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/ScopedEnvironment.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/io/ApplicationDataStorage.h"
#include "game/state/GameState.h"
#include "game/state/testing/TestGameState.h"

namespace Ombrion::testing {

// An active player whose data lies in a temporary folder, and a game state
// over the small tuning made in code.
class ProfileFixture : public ::testing::Test {
protected:
    // The body runs after every member initializer, so the manager is already bound to the
    // temporary folder and the tuning already exists when the state is made.
    ProfileFixture() {
        player = manager.CreatePlayer("Anna");
        manager.SetActivePlayer(player);
        std::filesystem::create_directories(kol::GetPlayerFolderPath(*player));
        state = MakeTestGameState(tuning);
    }
    // The state is released before the framework singletons are reset, so it is not still holding
    // onto them when they go away.
    ~ProfileFixture() override {
        state.Reset();
        kol::ResetFrameworkSingletons();
    }

    std::string SlotPath(const std::string& slot) const { return kol::GetPlayerDataFilePath(slot, *player); }
    bool SlotExists(const std::string& slot) const { return std::filesystem::exists(SlotPath(slot)); }
    std::string SlotText(const std::string& slot) const { return kol::testing::ReadFileText(SlotPath(slot)); }
    void WriteSlot(const std::string& slot, const std::string& text) const {
        kol::testing::WriteFileText(SlotPath(slot), text);
    }
    // The game time saved in a slot.
    float SavedGameTime(const std::string& slot) const {
        kol::RefCounterPtr<kol::XmlNode> root;
        kol::LoadPlayerData(slot, *player, root);
        // Returns -1 when the slot has no GameTime element, which a real game time never takes.
        return root->GetFloat("GameTime", -1.0f);
    }
    // Saves the progress with the given game time.
    void SaveAt(float gameTime) {
        // Adds the difference, so the state ends exactly at gameTime: from 10, SaveAt(25) adds 15.
        // A failed ASSERT_TRUE leaves only this helper, so callers keep running after a failed
        // save.
        state->AddGameTime(gameTime - state->GetGameTime());
        ASSERT_TRUE(state->SaveToProfile());
    }

    kol::PlayerManager& OpenManager() {
        environment.Set("HOME", folder.Path().c_str());
        environment.Set("XDG_DATA_HOME", folder.File("data").c_str());
        kol::ApplicationDataStorage::GetInstance()->SetLocation(folder.File("storage"));
        return *kol::PlayerManager::GetInstance();
    }

    kol::testing::TemporaryFolder folder;
    kol::testing::ScopedEnvironment environment;
    // Must stay declared after folder and environment, because OpenManager uses both and members
    // are initialized in declaration order.
    kol::PlayerManager& manager = OpenManager();
    kol::RefCounterPtr<kol::Player> player;
    kol::RefCounterPtr<GameStateTuning> tuning = MakeTestTuning();
    kol::RefCounterPtr<GameState> state;
};

}  // namespace Ombrion::testing
