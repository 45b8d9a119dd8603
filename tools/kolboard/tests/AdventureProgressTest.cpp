/*
 * Checks MakeAdventureProgress against the shipped tuning on the tests' small level. The level
 * becomes a new player's first and the seed alone picks its symbols. A time limit or zen play
 * changes only the first level's timing, and the progress never saves to the player's profile.
 * Tools asked for come with their balance. The fixture reads the level and the shipped tuning for
 * each test, and the tests compare against a plain GameState built over that same tuning.
 */
#include "tools/kolboard/AdventureProgress.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/app/PlayerDataFile.h"
#include "engine/core/app/PlayerManager.h"
#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/testing/ScopedEnvironment.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/io/ApplicationDataStorage.h"
#include "game/state/BonusAccountState.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/GameStateTuning.h"
#include "game/state/SaveSlots.h"
#include "game/state/ToolRecord.h"
#include "tools/kolboard/BoardLevel.h"
#include "tools/kolboard/tests/TestBoard.h"

namespace Ombrion {
namespace {

class AdventureProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The shipped data must be in use before the level and the tuning are read, since
        // ReadGameStateTuning reads the game's settings.
        testing::UseShippedData();
        level_ = ReadBoardLevel(std::string(KOL_TEST_DATA_DIR) + "/adventure_zen.xml");
        kol::ProgressInfo progress;
        shipped_ = ReadGameStateTuning(progress);
    }

    // The first level's limit as the game's own tuning gives it.
    float ShippedFirstLevelTime() const {
        const kol::RefCounterPtr<GameState> plain = kol::MakeRef<GameState>(shipped_);
        // Reset starts the plain progress as a new player's, so the limit it answers is the first
        // level's.
        plain->Reset();
        return plain->GetAdventure().GetTimeLimit();
    }

    kol::RefCounterPtr<Field> level_;
    kol::RefCounterPtr<GameStateTuning> shipped_;
};

// A new player at the first level, on a board of the file's shape: 4 x 4
// cells with margins and the free row, one tile.
TEST_F(AdventureProgressTest, TheLevelIsTheFirstOfANewPlayersAdventure) {
    // Empty play settings give no zen, no time limit and no tools; the seed is 4.
    const kol::RefCounterPtr<GameState> progress = MakeAdventureProgress(level_, {}, 4);
    const GameStateAdventure& adventure = progress->GetAdventure();
    EXPECT_EQ(adventure.GetMainRecord().level, 0);
    EXPECT_FALSE(adventure.IsMinigameActive());
    // Without zen the level is timed even when no limit was given, on the shipped first-level
    // limit checked below.
    EXPECT_TRUE(adventure.IsTimedMode());
    EXPECT_EQ(adventure.GetMainRecord().moreTimeCounter, 0);
    const Field& board = *adventure.GetMainRecord().board;
    EXPECT_EQ(board.GetWidth(), 6);
    EXPECT_EQ(board.GetHeight(), 6);
    EXPECT_EQ(board.CountRemainingTiles(), 1);
    EXPECT_EQ(adventure.GetTimeLimit(), ShippedFirstLevelTime());
}

TEST_F(AdventureProgressTest, TheSeedPicksTheSymbols) {
    const auto symbols = [this](uint32_t seed) {
        return MakeAdventureProgress(level_, {}, seed)->GetAdventure().GetMainRecord().board->GetSymbols();
    };
    // The same seed gives equal symbols; seeds 4 and 5 are only the one pair shown to differ.
    EXPECT_EQ(symbols(4), symbols(4));
    EXPECT_NE(symbols(4), symbols(5));
}

// The time limit replaces the first level's alone; each step of more time
// adds the tuning's seconds to it.
TEST_F(AdventureProgressTest, ATimeLimitIsTheFirstLevelsAndMoreTimeAddsToIt) {
    const kol::RefCounterPtr<GameState> progress =
        MakeAdventureProgress(level_, {false, 3u, std::nullopt}, 4);
    GameStateAdventure& adventure = progress->GetAdventure();
    EXPECT_EQ(adventure.GetTimeLimit(), 3.0f);
    const float moreTime = shipped_->adventure.moreLevelTime;
    ASSERT_GT(moreTime, 0.0f);

    // Elapsed time equal to the limit already counts as up: 3 s of a 3 s limit.
    adventure.SetElapsedTime(3.0f);
    EXPECT_TRUE(adventure.IsTimeUp());
    // More time is taken on the lost level and applies from the restart: with a step of 30 s the
    // limit becomes 33 s.
    adventure.TakeMoreTime();
    adventure.RestartLevel();
    EXPECT_EQ(adventure.GetTimeLimit(), 3.0f + moreTime);
    EXPECT_FALSE(adventure.IsTimeUp());

    const kol::RefCounterPtr<GameState> plain = kol::MakeRef<GameState>(shipped_);
    // Level indices 1, 20 and 39 keep the shipped formula, so the given limit replaces level 0's
    // alone.
    for (const int32_t level : {1, 20, 39}) {
        EXPECT_EQ(adventure.EvaluateFormula(progress->GetTuning().adventure.levelTime, level),
                  plain->GetAdventure().EvaluateFormula(shipped_->adventure.levelTime, level))
            << "level index " << level;
    }
}

TEST_F(AdventureProgressTest, ZenPlayHasNoTimeToRunOut) {
    const kol::RefCounterPtr<GameState> progress =
        MakeAdventureProgress(level_, {true, std::nullopt, std::nullopt}, 4);
    GameStateAdventure& adventure = progress->GetAdventure();
    EXPECT_FALSE(adventure.IsTimedMode());
    // In zen play the time is not up even with the whole limit elapsed.
    adventure.SetElapsedTime(adventure.GetTimeLimit());
    EXPECT_FALSE(adventure.IsTimeUp());
}

// The player's own progress in the user folder is never replaced by a
// level played with kolboard, where the game's own progress would be saved.
TEST_F(AdventureProgressTest, TheProgressIsKeptOutOfThePlayersProfile) {
    const kol::testing::TemporaryFolder folder;
    // HOME, XDG_DATA_HOME and the application storage all point into the temporary folder, so the
    // player created here and any save land there instead of in a real profile.
    kol::testing::ScopedEnvironment environment;
    environment.Set("HOME", folder.Path().c_str());
    environment.Set("XDG_DATA_HOME", folder.File("data").c_str());
    kol::ApplicationDataStorage::GetInstance()->SetLocation(folder.File("storage"));
    kol::PlayerManager& players = *kol::PlayerManager::GetInstance();
    const kol::RefCounterPtr<kol::Player> player = players.CreatePlayer("Anna");
    players.SetActivePlayer(player);
    std::filesystem::create_directories(kol::GetPlayerFolderPath(*player));
    // The first slot name is where a save writes, as the plain save below proves by creating that
    // file.
    const std::string newestSlot = kol::GetPlayerDataFilePath(SaveSlots::GetSlotNames().front(), *player);

    const kol::RefCounterPtr<GameState> played = MakeAdventureProgress(level_, {}, 4);
    // The kolboard progress refuses to save and leaves the slot absent; the plain progress then
    // saving to the same path shows the absence is not caused by a wrong path.
    EXPECT_FALSE(played->SaveToProfile());
    EXPECT_FALSE(std::filesystem::exists(newestSlot));

    const kol::RefCounterPtr<GameState> plain = kol::MakeRef<GameState>(shipped_);
    plain->Reset();
    EXPECT_TRUE(plain->SaveToProfile());
    EXPECT_TRUE(std::filesystem::exists(newestSlot));
}

// Asked for, every tool is at level 1 and the balance is in the account,
// also after the level starts again; a new player otherwise has no tool.
TEST_F(AdventureProgressTest, ToolsAskedForAreThereFromTheStart) {
    const kol::RefCounterPtr<GameState> plain = MakeAdventureProgress(level_, {}, 4);
    // Without a balance a new player has no Crown: its level is 0.
    EXPECT_EQ(plain->GetToolRecord(ToolKind::Crown).level, 0);

    AdventurePlay play;
    play.toolBalance = 700;
    const kol::RefCounterPtr<GameState> tools = MakeAdventureProgress(level_, play, 4);
    for (int32_t kind = 0; kind < kToolCount; ++kind) {
        EXPECT_EQ(tools->GetToolRecord(kind).level, 1) << kind;
    }
    EXPECT_EQ(tools->GetBonusAccount(GameMode::Adventure).GetAccount(), 700);
    // Spending down to 100 and restarting the level brings the account back to the 700 asked for.
    tools->GetBonusAccount(GameMode::Adventure).SetAccount(100);
    tools->GetAdventure().RestartLevel();
    EXPECT_EQ(tools->GetBonusAccount(GameMode::Adventure).GetAccount(), 700);
}

}  // namespace
}  // namespace Ombrion
