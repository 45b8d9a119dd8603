// The saved form of the whole progress: every element survives a save and a
// load, and the text of a save is pinned by a stored file, since the saves in
// players' folders must load in every later build.
//
// When the format changes on purpose, rewrite the file and read the difference:
//
//   KOL_UPDATE_GOLDEN=1 build/check/game/state/ombrion_state_tests --gtest_filter='SaveFormat.*'
//   git diff game/state/tests/data/saved_progress_full.xml
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/base/testing/ContinuousIntegration.h"
#include "engine/core/base/testing/FileContent.h"
#include "engine/core/io/testing/ParseXml.h"
#include "game/state/BuildingsState.h"
#include "game/state/GameState.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/GameStateStatistics.h"
#include "game/state/GameStateTournament.h"
#include "game/state/testing/TestGameState.h"

namespace Ombrion {
namespace {

// The filled state's save, loaded into a fresh state over the same tuning.
struct RoundTrip {
    // The body runs after all members are built, so both states already exist over the one shared
    // tuning; the loaded state therefore reads the text under the same rules the saved one wrote
    // it with.
    RoundTrip() {
        testing::FillEveryPart(*saved);
        text = testing::PrintDocument(*saved->SaveToDocument());
        loaded->LoadFromDocument(*kol::testing::ParseXml(text, "save_actual.dat"));
    }

    // Declared first, so it is built before either state and destroyed after both.
    testing::ScopedStatisticsLogger statistics;
    kol::RefCounterPtr<GameStateTuning> tuning = testing::MakeTestTuning();
    kol::RefCounterPtr<GameState> saved = testing::MakeTestGameState(tuning);
    kol::RefCounterPtr<GameState> loaded = testing::MakeTestGameState(tuning);
    std::string text;
};

TEST(SaveFormat, EveryElementSurvivesASaveAndALoad) {
    const RoundTrip trip;
    // Saving the loaded state again must give exactly the first text, so no element may be
    // dropped, reordered or reformatted by a load; the checks below then pin single values that
    // FillEveryPart sets.
    EXPECT_EQ(testing::PrintDocument(*trip.loaded->SaveToDocument()), trip.text);

    const GameState& loaded = *trip.loaded;
    EXPECT_EQ(loaded.GetGameTime(), 1234.5f);
    // The last saved time is taken from the loaded GameTime, so both read 1234.5.
    EXPECT_EQ(loaded.GetLastSavedGameTime(), 1234.5f);
    EXPECT_TRUE(loaded.IsTutorialDisabled());
    EXPECT_EQ(loaded.GetShownTutorials(), trip.saved->GetShownTutorials());
    EXPECT_EQ(loaded.GetShownStories(), trip.saved->GetShownStories());
    EXPECT_EQ(loaded.GetProperties(), trip.saved->GetProperties());
    for (int32_t kind = 0; kind < kToolCount; ++kind) {
        EXPECT_EQ(loaded.GetToolRecord(kind).level, trip.saved->GetToolRecord(kind).level) << kind;
    }
    EXPECT_EQ(loaded.GetBonusAccount(GameMode::Adventure).GetCoin(), 1);
    EXPECT_EQ(loaded.GetBonusAccount(GameMode::Adventure).GetAccount(), 4321);
    EXPECT_EQ(loaded.GetBonusAccount(GameMode::Adventure).GetRememberedAccount(), 4000);
    // This amount does not fit in 32 bits, so the check shows the account keeps its full 64-bit
    // width through the text.
    EXPECT_EQ(loaded.GetBonusAccount(GameMode::Tournament).GetAccount(), 987654321012LL);

    const GameStateAdventure& adventure = loaded.GetAdventure();
    EXPECT_TRUE(adventure.IsMinigameActive());
    EXPECT_FALSE(adventure.IsTimedMode());
    EXPECT_EQ(adventure.GetStonesCount(), 17);
    EXPECT_EQ(adventure.GetSelectedTool(), ToolKind::Bolt);
    EXPECT_EQ(adventure.GetMainRecord().level, 2);
    EXPECT_EQ(adventure.GetMainRecord().moreTimeCounter, 2);
    EXPECT_TRUE(adventure.GetMainRecord().levelSolved);
    // 0.125, 1.75 and 1100.5 are exact binary fractions, so exact equality holds after the round
    // trip through text.
    EXPECT_EQ(adventure.GetMainRecord().resAmount[2], 0.125f);
    EXPECT_EQ(adventure.GetMinigameRecord().levelTime, 1.75f);

    const GameStateTournament& tournament = loaded.GetTournament();
    EXPECT_EQ(tournament.GetLevel(), 4);
    EXPECT_EQ(tournament.GetScore(), 1500);
    EXPECT_EQ(tournament.GetBestScores(), trip.saved->GetTournament().GetBestScores());
    EXPECT_EQ(tournament.GetSymbols(), trip.saved->GetTournament().GetSymbols());

    EXPECT_EQ(loaded.GetBuildings().GetBuilding(0).state, Complete);
    EXPECT_EQ(loaded.GetBuildings().GetBuilding(0).upgradingCoins, 2);
    EXPECT_EQ(loaded.GetBuildings().GetBlueprintBuilding(), 3);
    EXPECT_EQ(loaded.GetStatistics().GetValues().averageTournamentScore, 1100.5);
    EXPECT_EQ(loaded.GetStatistics().GetValues().levelStars,
              trip.saved->GetStatistics().GetValues().levelStars);
}

TEST(SaveFormat, TheSavedTextIsTheStoredOne) {
    const RoundTrip trip;
    const std::string path = std::string(KOL_TEST_DATA_DIR) + "/saved_progress_full.xml";
    // When a rewrite is requested, the file is written first and the comparison below then passes
    // against it.
    if (kol::testing::IsReferenceRewriteRequested()) {
        kol::testing::WriteFileText(path, trip.text);
    }
    EXPECT_EQ(trip.text, kol::testing::ReadFileText(path))
        << "If the format changed on purpose, rewrite the file with KOL_UPDATE_GOLDEN=1 and read the "
           "difference.";
}

// A new player's save: optional elements stay out, defaults are written.
TEST(SaveFormat, ANewPlayersSaveLeavesOutWhatIsNotThere) {
    const kol::RefCounterPtr<GameState> state = testing::MakeTestGameState();
    const kol::RefCounterPtr<kol::XmlNode> document = state->SaveToDocument();
    // The order of the top-level elements is pinned as well; Properties is absent because a new
    // player has none, and it appears once one is set.
    EXPECT_EQ(testing::ChildNames(*document),
              (std::vector<std::string>{"GameTime", "TutorialDisabled", "ShownTutorials", "ShownStories",
                                        "BonusAccounts", "Adventure", "Tournament", "Construction",
                                        "Statistics", "Trophies"}));
    kol::RefCounterPtr<kol::XmlNode> element;
    EXPECT_FALSE(document->FindChild("Adventure/TimedMode", element));
    EXPECT_FALSE(document->FindChild("Adventure/Minigame", element));
    // Defaults are still written out in full: a false flag as "false", and the tournament account
    // at its starting 200.
    EXPECT_EQ(document->GetString("TutorialDisabled"), "false");
    EXPECT_EQ(document->GetString("BonusAccounts/tournament/Account"), "200");

    state->SetProperty("TutorialChecked", "true");
    EXPECT_EQ(state->SaveToDocument()->GetString("Properties/TutorialChecked"), "true");
}

TEST(SaveFormat, MissingPartsLoadAsANewPlayersAndPropertiesAsTheyStand) {
    const kol::RefCounterPtr<GameState> state = testing::MakeTestGameState();
    // Filling every part first means each element missing from the document must be reset to its
    // default, not left at its filled value.
    testing::FillEveryPart(*state);
    // The document holds only GameTime, TutorialDisabled, ShownTutorials, Trophies and Properties,
    // so every other part counts as missing.
    state->LoadFromDocument(
        *kol::testing::ParseXml("<GameState><GameTime>2.5</GameTime><TutorialDisabled>True</TutorialDisabled>"
                                "<ShownTutorials>b,a</ShownTutorials><Trophies/>"
                                "<Properties><A>1</A><B></B><A>2</A></Properties></GameState>"));
    EXPECT_EQ(state->GetGameTime(), 2.5f);
    // The flag is given as "True", so the read does not depend on case.
    EXPECT_TRUE(state->IsTutorialDisabled());
    // The comma-separated "b,a" becomes a set, so order in the text does not matter.
    EXPECT_EQ(state->GetShownTutorials(), (std::set<std::string>{"a", "b"}));
    EXPECT_TRUE(state->GetShownStories().empty());
    // For the repeated key A the later value 2 wins, and B, whose value is empty, is left out.
    EXPECT_EQ(state->GetProperties(), (std::map<std::string, std::string>{{"A", "2"}}));
    // With BonusAccounts missing, both accounts return to a new player's starting amounts, 100 and
    // 200.
    EXPECT_EQ(state->GetBonusAccount(GameMode::Adventure).GetAccount(), 100);
    EXPECT_EQ(state->GetBonusAccount(GameMode::Tournament).GetAccount(), 200);
    EXPECT_FALSE(state->GetAdventure().IsMinigameActive());
    EXPECT_EQ(state->GetAdventure().GetStonesCount(), 0);
    EXPECT_TRUE(state->GetTournament().GetBestScores().empty());
    EXPECT_EQ(state->GetBuildings().GetBuilding(0).state, Unlocked);
    EXPECT_EQ(state->GetStatistics().GetValues().totalGamesPlayed, 0);
    for (int32_t kind = 0; kind < kToolCount; ++kind) {
        EXPECT_EQ(state->GetToolRecord(kind).level, 0) << kind;
    }
}

TEST(SaveFormat, ADocumentOfAnotherKindIsNoSave) {
    const kol::RefCounterPtr<GameState> state = testing::MakeTestGameState();
    // The root is named framework instead of GameState, so the load throws instead of reading
    // anything.
    EXPECT_THROW(state->LoadFromDocument(*kol::testing::ParseXml("<framework/>")), kol::Exception);
}

}  // namespace
}  // namespace Ombrion
