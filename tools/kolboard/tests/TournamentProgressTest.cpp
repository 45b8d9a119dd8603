/*
 * Checks that MakeTournamentProgress builds a game state whose tournament plays the given level's
 * board at every level index. It also checks that a given time limit replaces the tuning's time
 * formula, and that the state saves to and loads from the active player's profile. The fixture
 * installs the shipped data, reads the tournament test board, and reads the shipped tuning, whose
 * level count and time formula serve as the expected values.
 */
#include "tools/kolboard/TournamentProgress.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/app/PlayerDataFile.h"
#include "engine/core/app/PlayerManager.h"
#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/testing/ScopedEnvironment.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/io/ApplicationDataStorage.h"
#include "game/state/GameStateTournament.h"
#include "game/state/GameStateTuning.h"
#include "game/state/SaveSlots.h"
#include "tools/kolboard/BoardLevel.h"
#include "tools/kolboard/tests/TestBoard.h"

namespace Ombrion {
namespace {

class TournamentProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::UseShippedData();
        level_ = ReadBoardLevel(std::string(KOL_TEST_DATA_DIR) + "/tournament_board.xml");
        kol::ProgressInfo progress;
        // The progress info is freshly default-constructed; the tuning is read only to supply
        // expected values.
        shipped_ = ReadGameStateTuning(progress);
    }

    kol::RefCounterPtr<Field> level_;
    kol::RefCounterPtr<GameStateTuning> shipped_;
};

// Levels go through the adventure's boards in turn; each of them is the
// file's: 4 x 4 cells with margins and the free row, one tile.
TEST_F(TournamentProgressTest, EveryLevelOfTheTournamentPlaysTheLevelsBoard) {
    const int32_t boards = shipped_->levelCount;
    // At least two boards are needed so that 1 and boards - 1 are indexes past the first board.
    ASSERT_GT(boards, 1);
    const kol::RefCounterPtr<GameState> progress = MakeTournamentProgress(level_, std::nullopt);
    progress->Reset();
    GameStateTournament& tournament = progress->GetTournament();
    // The indexes boards and 2 * boards + 3 lie past the tuning's board count, so they check that
    // the file's board is still played after the adventure's boards run out.
    for (const int32_t level : {0, 1, boards - 1, boards, 2 * boards + 3}) {
        tournament.StartLevel(level);
        const Field& board = *tournament.GetBoard();
        EXPECT_EQ(board.GetWidth(), 6) << "level index " << level;
        EXPECT_EQ(board.GetHeight(), 6) << "level index " << level;
        EXPECT_EQ(board.CountRemainingTiles(), 1) << "level index " << level;
    }
}

// Without a limit the tuning's grows with the level; with one every level has it.
TEST_F(TournamentProgressTest, ATimeLimitIsEveryLevelsInPlaceOfTheTuningsFormula) {
    const kol::RefCounterPtr<GameState> tuned = MakeTournamentProgress(level_, std::nullopt);
    const kol::RefCounterPtr<GameState> limited = MakeTournamentProgress(level_, 7u);
    const TournamentTuning& formula = shipped_->tournament;
    // A positive slope makes the formula differ between levels. At level 12 it expects levelTimeA
    // + 12 * levelTimeB, while the limited progress stays at 7.
    ASSERT_GT(formula.levelTimeB, 0.0f);
    for (const int32_t level : {0, 1, 12}) {
        tuned->GetTournament().StartLevel(level);
        limited->GetTournament().StartLevel(level);
        EXPECT_EQ(tuned->GetTournament().GetTimeLimit(),
                  formula.levelTimeA + formula.levelTimeB * static_cast<float>(level))
            << "level index " << level;
        EXPECT_EQ(limited->GetTournament().GetTimeLimit(), 7.0f) << "level index " << level;
    }
}

// The tournament is the player's own: its saves go to the player's slots, and
// a progress loaded from them has the run's best scores.
TEST_F(TournamentProgressTest, TheProgressIsSavedToAndLoadedFromThePlayersProfile) {
    const kol::testing::TemporaryFolder folder;
    kol::testing::ScopedEnvironment environment;
    // HOME, XDG_DATA_HOME and the storage location all point into the temporary folder, so the
    // player's files are written there.
    environment.Set("HOME", folder.Path().c_str());
    environment.Set("XDG_DATA_HOME", folder.File("data").c_str());
    kol::ApplicationDataStorage::GetInstance()->SetLocation(folder.File("storage"));
    kol::PlayerManager& players = *kol::PlayerManager::GetInstance();
    const kol::RefCounterPtr<kol::Player> player = players.CreatePlayer("Anna");
    players.SetActivePlayer(player);
    std::filesystem::create_directories(kol::GetPlayerFolderPath(*player));

    const kol::RefCounterPtr<GameState> played = MakeTournamentProgress(level_, 5u);
    // Loading before editing means the run starts from whatever the profile holds.
    played->LoadFromProfile();
    GameStateTournament::Saved run = played->GetTournament().Capture();
    run.score = 840;
    played->GetTournament().Restore(run);
    // The score of 840 is set through Capture and Restore, then recorded among the best scores
    // before the save.
    played->GetTournament().RecordScore();
    EXPECT_TRUE(played->SaveToProfile());
    EXPECT_TRUE(
        std::filesystem::exists(kol::GetPlayerDataFilePath(SaveSlots::GetSlotNames().front(), *player)));

    // A freshly built progress finds the one recorded score only by loading it from the profile.
    const kol::RefCounterPtr<GameState> next = MakeTournamentProgress(level_, 5u);
    next->LoadFromProfile();
    ASSERT_EQ(next->GetTournament().GetBestScores().size(), 1u);
    EXPECT_EQ(next->GetTournament().GetBestScores().front().score, 840);
}

}  // namespace
}  // namespace Ombrion
