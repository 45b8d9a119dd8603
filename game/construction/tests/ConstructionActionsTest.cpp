/*
 * Exercises ConstructionActions on the chooser's test screen: each case sets building states and
 * stones, runs Build or Upgrade, and compares the resulting states, stones, map changes, queued
 * tutorials, trails, statistics and save. RecordedMap and RecordedStatistics receive the actions'
 * calls and turn each into a string, so whole sequences compare with one EXPECT_EQ. The fixture
 * creates an active player whose saves land in a temporary folder, so SavedStates can read back
 * what an action stored.
 */
#include "game/construction/ConstructionActions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/app/ApplicationStatistics.h"
#include "engine/core/app/PlayerDataFile.h"
#include "engine/core/app/PlayerManager.h"
#include "engine/core/app/StatisticsLogger.h"
#include "engine/core/base/testing/ScopedEnvironment.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/io/ApplicationDataStorage.h"
#include "engine/platform/WorldProjection.h"
#include "game/construction/BuildingMap.h"
#include "game/construction/ConstructionTutorialQueue.h"
#include "game/construction/tests/ChooserTestBed.h"
#include "game/state/BuildingsState.h"
#include "game/state/GameStateAdventure.h"
#include "game/ui/TrailEffects.h"

namespace Ombrion {
namespace {

// Records what the actions change on the map: "state <i> <s>" (animated
// ones only), "pending <i>".
class RecordedMap final : public BuildingMap {
public:
    // Appends "state <index> <state>", with " at once" added when not animated, so the order of
    // the calls shows in the list.
    void SetBuildingState(int32_t state, int32_t index, bool animate) override {
        changes.push_back("state " + std::to_string(index) + " " + std::to_string(state) +
                          (animate ? "" : " at once"));
    }
    void AddPending(int32_t index) override { changes.push_back("pending " + std::to_string(index)); }
    // A fixed window point for every index, so a trail's end does not vary with the building.
    kol::FloatPoint GetBuildingWindowPosition(int32_t /*index*/) const override { return {500.0f, 300.0f}; }

    std::vector<std::string> changes;
};

class RecordedStatistics : public kol::StatisticsLogger {
public:
    // Joins the name and the parameters with single spaces, e.g. name "A" with parameters {"b",
    // "c"} gives "A b c".
    void LogEvent(const std::string& name, const std::vector<std::string>& parameters) override {
        std::string line = name;
        for (const std::string& parameter : parameters) {
            line += " " + parameter;
        }
        events.push_back(line);
    }
    void LogEvent(const std::string& name) override { events.push_back(name); }
    bool IsEnabled() override { return true; }

    std::vector<std::string> events;
};

// The chooser's screen (nine normal buildings costing 5 and upgrading for
// 8, the super building costing 20) with the balance's emitter "StonesPE"
// and the trail's emitter "UseStone", the actions over a recorded map, and
// an active player whose saves land in a temporary folder.
class ConstructionActionsTest : public testing::ChooserTestBed {
protected:
    // OpenPlayers points HOME, XDG_DATA_HOME and the data storage at the temporary folder before
    // the player is created, so the player and its folder live there.
    ConstructionActionsTest() {
        player_ = OpenPlayers().CreatePlayer("Anna");
        kol::PlayerManager::GetInstance()->SetActivePlayer(player_);
        std::filesystem::create_directories(kol::GetPlayerFolderPath(*player_));
        kol::ApplicationStatistics::GetInstance()->AttachLogger(statistics);
    }
    // Detaches the logger before statistics is released, and drops actions before trails, since
    // actions was built over a reference to *trails.
    ~ConstructionActionsTest() override {
        kol::ApplicationStatistics::GetInstance()->AttachLogger(nullptr);
        actions.reset();
        trails.reset();
    }

    // Rebuilds everything per call: states and stones go into the shared game state first, then
    // the screen is written and made, and the chooser, tutorial queue, trails and actions are
    // built in that order, since each later one takes references to earlier ones.
    void MakeActions(const std::string& states, int32_t stones) {
        State().GetBuildings().ApplyStates(states, "", "");
        State().GetAdventure().SetStonesCount(stones);
        const std::string emitter = "<Source>fx/chooser.ptc</Source><EmitterName>Sparks</EmitterName>";
        // The layout adds StonesPE at (700, 20), the balance's emitter a trail starts from, and
        // UseStone for the trail itself.
        bed.WriteScreens("<Construction><TPanel>" + Panel() + "</TPanel><TParticleEmitter><Unlock>" +
                         emitter + "</Unlock><StonesPE>" + emitter +
                         "<Position>left+700,top+20</Position></StonesPE><UseStone>" + emitter +
                         "</UseStone></TParticleEmitter></Construction>");
        MakeScreen();
        chooser = kol::MakeRef<ChooseBuildingPanelController>(*screen, bed.GetStatePtr());
        tutorials = std::make_unique<ConstructionTutorialQueue>(bed.GetStatePtr());
        trails = std::make_unique<TrailEffects>(*screen, *screen->GetPropertiesNode());
        actions = std::make_unique<ConstructionActions>(*screen, bed.GetStatePtr(), *chooser, map, *trails,
                                                        *tutorials);
    }

    std::string States() const { return State().GetBuildings().Capture().states; }
    int32_t Stones() const { return State().GetAdventure().GetStonesCount(); }
    // The building states of the player's newest save; empty without one.
    std::string SavedStates() const {
        // FindSavedElement looks in the given player's saves; a false return means nothing has
        // been saved yet.
        kol::RefCounterPtr<kol::XmlNode> element;
        if (!GameState::FindSavedElement("Construction", element, *player_)) {
            return {};
        }
        return element->GetString("BuildingStates");
    }
    // Only the ids of the queued requests, in queue order.
    std::vector<std::string> QueuedTutorials() const {
        std::vector<std::string> ids;
        for (const TutorialRequest& request : tutorials->GetRequests()) {
            ids.push_back(request.id);
        }
        return ids;
    }

    RecordedMap map;
    kol::RefCounterPtr<RecordedStatistics> statistics = kol::MakeRef<RecordedStatistics>();
    std::unique_ptr<ConstructionTutorialQueue> tutorials;
    std::unique_ptr<TrailEffects> trails;
    std::unique_ptr<ConstructionActions> actions;

private:
    // Returns the manager only after HOME, XDG_DATA_HOME and the storage location point into the
    // temporary folder.
    kol::PlayerManager& OpenPlayers() {
        environment_.Set("HOME", folder_.Path().c_str());
        environment_.Set("XDG_DATA_HOME", folder_.File("data").c_str());
        kol::ApplicationDataStorage::GetInstance()->SetLocation(folder_.File("storage"));
        return *kol::PlayerManager::GetInstance();
    }

    // Declared before environment_, so the environment is restored before the folder goes.
    kol::testing::TemporaryFolder folder_;
    kol::testing::ScopedEnvironment environment_;
    kol::RefCounterPtr<kol::Player> player_;
};

// One row of the table below; building is a zero-based index.
struct ActionCase {
    const char* name;
    bool upgrade;
    const char* states;
    int32_t stones;
    int32_t building;
    // What follows when the action is carried out; an empty list of map
    // changes stands for a refused action.
    const char* expectedStates;
    int32_t expectedStones;
    std::vector<std::string> expectedMap;
    std::vector<std::string> expectedTutorials;
};

TEST_F(ConstructionActionsTest, BuildAndUpgradeMoveTheBuildingOnShowItLogItAndSaveIt) {
    // Worked row: building 1 in state 2 with 7 stones costs 5, leaving 2; it moves to 3, and the
    // first building in state 0, index 3, moves to 1. The super building costs 20 (25 leaves 5)
    // and goes from 2 straight to 4; an upgrade costs 8, so 8 stones leave 0 and 9 leave 1.
    // Refused rows are one stone short (4 < 5, 7 < 8) or in a state that allows no action.
    const std::vector<ActionCase> cases = {
        {"build unlocks the first locked normal building only",
         false,
         "3,2,1,0,0,0,0,0,0,0",
         7,
         1,
         "3,3,1,1,0,0,0,0,0,0",
         2,
         {"state 1 3", "pending 1"},
         {"howtoplay_map_unlock"}},
        {"build with every normal building unlocked unlocks nothing",
         false,
         "3,3,3,3,3,3,3,3,2,0",
         5,
         8,
         "3,3,3,3,3,3,3,3,3,0",
         0,
         {"state 8 3", "pending 8"},
         {}},
        {"the super building is complete at once",
         false,
         "4,4,4,4,4,4,4,4,4,2",
         25,
         9,
         "4,4,4,4,4,4,4,4,4,4",
         5,
         {"state 9 4", "pending 9"},
         {}},
        {"the last upgrade unlocks the super building",
         true,
         "4,4,4,4,4,4,4,4,3,0",
         8,
         8,
         "4,4,4,4,4,4,4,4,4,1",
         0,
         {"state 8 4", "pending 8"},
         {}},
        {"an upgrade before the last unlocks nothing",
         true,
         "3,3,1,0,0,0,0,0,0,0",
         9,
         0,
         "4,3,1,0,0,0,0,0,0,0",
         1,
         {"state 0 4", "pending 0"},
         {}},
        {"build refused when the stones fall short",
         false,
         "3,2,1,0,0,0,0,0,0,0",
         4,
         1,
         "3,2,1,0,0,0,0,0,0,0",
         4,
         {},
         {}},
        {"upgrade refused when the stones fall short",
         true,
         "3,2,1,0,0,0,0,0,0,0",
         7,
         0,
         "3,2,1,0,0,0,0,0,0,0",
         7,
         {},
         {}},
        {"build refused without the blueprint",
         false,
         "3,1,0,0,0,0,0,0,0,0",
         50,
         1,
         "3,1,0,0,0,0,0,0,0,0",
         50,
         {},
         {}},
        {"upgrade refused for a complete building",
         true,
         "4,1,0,0,0,0,0,0,0,0",
         50,
         0,
         "4,1,0,0,0,0,0,0,0,0",
         50,
         {},
         {}},
    };
    // The rows share the fixture, so the recorded map and events are cleared by hand; MakeActions
    // rebuilds the screen, states and stones each time.
    for (const ActionCase& test : cases) {
        SCOPED_TRACE(test.name);
        map.changes.clear();
        statistics->events.clear();
        MakeActions(test.states, test.stones);
        // Earlier rows may already have saved, so a refused row is checked against the save found
        // before it rather than against none.
        const std::string savedBefore = SavedStates();

        const bool done = test.upgrade ? actions->Upgrade(test.building) : actions->Build(test.building);

        const bool refused = test.expectedMap.empty();
        EXPECT_EQ(done, !refused);
        EXPECT_EQ(States(), test.expectedStates);
        EXPECT_EQ(Stones(), test.expectedStones);
        EXPECT_EQ(map.changes, test.expectedMap);
        EXPECT_EQ(QueuedTutorials(), test.expectedTutorials);
        // A done action launches exactly one trail; trails is rebuilt per row, so the count starts
        // from zero.
        EXPECT_EQ(trails->GetTrailCount(), refused ? 0u : 1u);
        if (refused) {
            EXPECT_TRUE(statistics->events.empty());
            EXPECT_EQ(SavedStates(), savedBefore);
            continue;
        }
        // The log uses one-based numbers: building 1 logs as "Construction Build 2".
        const std::string number = std::to_string(test.building + 1);
        EXPECT_EQ(statistics->events,
                  std::vector<std::string>{std::string("Construction ") +
                                           (test.upgrade ? "Upgrade " : "Build ") + number});
        EXPECT_EQ(SavedStates(), test.expectedStates);
        // The chooser's entries must agree with the game state after the action for each of the
        // ten buildings.
        for (int32_t index = 0; index < kBuildings; ++index) {
            EXPECT_EQ(chooser->GetEntry(index).available, State().GetBuildings().IsAvailable(index)) << index;
        }
    }
}

// Building 1 with 5 stones for a cost of 5: the single trail must start at the middle of
// StonesPE's drawn bounds.
TEST_F(ConstructionActionsTest, TheStoneTrailFliesFromTheBalanceToTheBuilding) {
    MakeActions("3,2,1,0,0,0,0,0,0,0", 5);
    ASSERT_TRUE(actions->Build(1));
    ASSERT_EQ(trails->GetTrailCount(), 1u);
    const TrailEffects::TrailState trail = trails->GetTrailState(0);
    kol::RefCounterPtr<kol::TParticleEmitter> stones;
    ASSERT_TRUE(screen->GetObjects().FindObjectRecursive("StonesPE", stones));
    const kol::FloatRect bounds = stones->GetGraphic()->GetBounds(true);
    EXPECT_FLOAT_EQ(trail.start.x, (bounds.left + bounds.right) * 0.5f);
    EXPECT_FLOAT_EQ(trail.start.y, (bounds.top + bounds.bottom) * 0.5f);
}

TEST_F(ConstructionActionsTest, TheBlueprintGoesToTheChosenBuildingOnlyWhileItWaitsForOne) {
    struct Case {
        const char* name;
        const char* states;
        int32_t chosen;
        int32_t expectedGainer;
        const char* expectedStates;
    };
    const std::vector<Case> cases = {
        {"waiting", "3,1,1,0,0,0,0,0,0,0", 2, 2, "3,1,2,0,0,0,0,0,0,0"},
        {"no longer waiting", "3,3,1,0,0,0,0,0,0,0", 1, -1, "3,3,1,0,0,0,0,0,0,0"},
        {"none chosen", "3,1,1,0,0,0,0,0,0,0", -1, -1, "3,1,1,0,0,0,0,0,0,0"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        MakeActions(test.states, 100);
        // The choice is set on the game state after the actions exist; -1 stands for no choice.
        State().GetBuildings().SetBlueprintBuilding(test.chosen);
        // GainBlueprint returns the index that gained the blueprint or -1; in "waiting" building 2
        // moves from 1 to 2, while building 1 in state 3 and no choice change nothing.
        EXPECT_EQ(actions->GainBlueprint(), test.expectedGainer);
        EXPECT_EQ(States(), test.expectedStates);
        if (test.expectedGainer != -1) {
            // The chooser must show the gainer at once as available and drawn as BlueprintWon.
            EXPECT_TRUE(chooser->GetEntry(test.expectedGainer).available);
            EXPECT_EQ(chooser->GetEntry(test.expectedGainer).drawRule, BlueprintWon);
        }
    }
}

}  // namespace
}  // namespace Ombrion
