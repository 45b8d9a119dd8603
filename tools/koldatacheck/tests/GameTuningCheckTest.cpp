/*
 * Checks that CheckGameTuning returns an empty string for the tuning WriteGameTuning writes, and
 * the game's own error text when keys planted in front break it or a level file is missing. Each
 * case writes its data into a fresh LoaderDataFolder before the check runs. The last test builds a
 * game state on the shipped data and inspects how its adventure and tournament start.
 */
#include "tools/koldatacheck/GameTuningCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/app/GameEdition.h"
#include "engine/core/app/ProgressInfo.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "game/state/GameState.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/GameStateTournament.h"
#include "tools/koldatacheck/tests/GameTuningData.h"

namespace kol::impl {
namespace {

TEST(GameTuningCheck, PassesATuningTheGameReads) {
    testing::LoaderDataFolder data;
    testing::WriteGameTuning(data);
    EXPECT_EQ(CheckGameTuning(), "");
}

TEST(GameTuningCheck, GivesTheGamesOwnErrorNamingTheKey) {
    const struct {
        const char* what;
        std::string inFront;
        std::string expected;
    } cases[] = {
        {"the bonus's colour takes a symbol of four",
         "<BallColorGroups><G>bonus_1,symbol_1</G></BallColorGroups>",
         "Invalid game tuning \"BallColorGroups\": leave too few symbols for a level's draw beside "
         "\"bonus_1\"."},
        {"a building without a cost", "<BuildingsCount>1</BuildingsCount>",
         "Invalid game tuning \"BuildingCost\": gives 0 entries for 1 buildings."},
    };
    for (const auto& c : cases) {
        testing::LoaderDataFolder data;
        // Keys given in front take the place of WriteGameTuning's keys of the same name, so one
        // bad key is enough to make the check fail.
        testing::WriteGameTuning(data, c.inFront);
        EXPECT_EQ(CheckGameTuning(), c.expected) << c.what;
    }
}

TEST(GameTuningCheck, AMissingLevelFileIsReported) {
    testing::LoaderDataFolder data;
    // A level count of 1 asks for Level_001 and the minigame board after it, Level_002, but
    // WriteGameTuning writes only Level_001.
    testing::WriteGameTuning(data, "<LevelCount>1</LevelCount>");
    EXPECT_EQ(CheckGameTuning(), "Resource is not found or invalid \"xml/levels/Level_002\".");
}

// The game as it starts on the shipped data: the adventure at its first
// level, the tournament with its four symbols, none of them meeting a symbol
// of its colour group.
TEST(ShippedGameData, StartsTheAdventureAndTheTournament) {
    // The data root and the edition are set before the game state is made from them.
    ResourceLoader::GetInstance()->SetDataDirectory(KOL_SHIPPED_DATA_ROOT);
    GameEdition::GetInstance()->Install();
    ProgressInfo progress;
    const RefCounterPtr<Ombrion::GameState> state = MakeRef<Ombrion::GameState>(progress);

    const Ombrion::GameStateTuning& tuning = state->GetTuning();
    // One board for each adventure level plus the minigame's, so a level count of 2 gives 3
    // boards; the loop expects only the last one to be a minigame.
    ASSERT_EQ(tuning.levelBoards.size(), static_cast<size_t>(tuning.levelCount) + 1);
    for (size_t i = 0; i < tuning.levelBoards.size(); ++i) {
        EXPECT_EQ(tuning.levelBoards[i]->IsMinigame(), i + 1 == tuning.levelBoards.size()) << i;
    }

    const Ombrion::GameStateAdventure& adventure = state->GetAdventure();
    EXPECT_FALSE(adventure.IsMinigameActive());
    EXPECT_EQ(adventure.GetMainRecord().level, 0);
    ASSERT_NE(adventure.GetMainRecord().board, nullptr);
    EXPECT_EQ(adventure.GetMainRecord().board->GetSymbols().size(), 5u);

    const std::vector<Ombrion::SymbolCode>& symbols = state->GetTournament().GetSymbols();
    ASSERT_EQ(symbols.size(), 4u);
    ASSERT_NE(state->GetTournament().GetBoard(), nullptr);
    // The groups of the last crystal's bonus seed the set, so a symbol that shares a group with
    // that bonus or with another symbol fails the insert below.
    const int32_t lastCoin = static_cast<int32_t>(tuning.crystalValues.size()) - 1;
    std::set<std::string> groups =
        tuning.colourGroups.GetGroupsOf(Ombrion::ColourGroups::BonusName(lastCoin));
    for (const Ombrion::SymbolCode symbol : symbols) {
        // Resource symbols are numbered from 100, so with a count of 4 the range is 100 to 103.
        EXPECT_GE(symbol, 100);
        EXPECT_LT(symbol, 100 + tuning.resourceSymbolCount);
        EXPECT_EQ(std::count(symbols.begin(), symbols.end(), symbol), 1) << symbol;
        for (const std::string& group :
             tuning.colourGroups.GetGroupsOf(Ombrion::ColourGroups::SymbolName(symbol))) {
            EXPECT_TRUE(groups.insert(group).second) << symbol << " meets " << group;
        }
    }
}

}  // namespace
}  // namespace kol::impl
