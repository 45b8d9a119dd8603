/*
 * Tests the buildings part of the game state over the test tuning, three normal buildings and one
 * super building, each holding a state code that Capture prints as a comma list. Each test sets
 * states through ApplyStates or ResetStates, sets the adventure's stone count, drives Build,
 * Upgrade, GainBlueprint or GainChosenBlueprint, and reads back the states, both coin lists, the
 * stones, the adventure account's coin and every tool level. The case names give the codes: 0
 * locked, 1 unlocked, 2 blueprint owned, 3 built, 4 complete, with the super building going from 2
 * straight to 4. Tests that change the tuning rebuild the state through MakeState.
 */
#include "game/state/BuildingsState.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/io/XmlFactory.h"
#include "engine/core/io/testing/ParseXml.h"
#include "game/state/GameState.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/testing/TestGameState.h"

namespace Ombrion {
namespace {

// The test tuning: "Gold", "Tool2" and "Tool3" costing 5, 6 and 7 stones
// (upgrades 8, 9 and 10) and one super building costing 20; crystals 10, 20, 30.
class BuildingsStateTest : public ::testing::Test {
protected:
    // The fixture's state is built from the tuning before the test body runs, so a test that edits
    // the tuning calls this to get a state over the edited values.
    void MakeState() { state = testing::MakeTestGameState(tuning); }

    BuildingsState& Buildings() { return state->GetBuildings(); }
    std::string States() { return Buildings().Capture().states; }
    int32_t Stones() { return state->GetAdventure().GetStonesCount(); }
    void SetStones(int32_t count) { state->GetAdventure().SetStonesCount(count); }
    int32_t Coin() { return state->GetBonusAccount(GameMode::Adventure).GetCoin(); }
    // Reads the level of every tool kind into one array, so a test compares all tools at once and
    // notices any tool that moved.
    std::array<int32_t, kToolCount> ToolLevels() {
        std::array<int32_t, kToolCount> levels{};
        for (int32_t kind = 0; kind < kToolCount; ++kind) {
            levels[static_cast<size_t>(kind)] = state->GetToolRecord(kind).level;
        }
        return levels;
    }

    // Members are initialised in declaration order, so the tuning has to stay above the state that
    // is built from it.
    kol::RefCounterPtr<GameStateTuning> tuning = testing::MakeTestTuning();
    kol::RefCounterPtr<GameState> state = testing::MakeTestGameState(tuning);
};

// The super building's upgrade cost and benefit text come out as 0 and empty, since the tuning
// lists only three upgrades and three benefits. A new state starts at all zeros, not at the
// tuning's default states 1,0,0,0.
TEST_F(BuildingsStateTest, RecordsTakeTheirCostsAndBenefitsFromTheTuning) {
    const BuildingsState& buildings = Buildings();
    ASSERT_EQ(buildings.GetBuildingsCount(), 3);
    ASSERT_EQ(buildings.GetSuperBuildingsCount(), 1);
    ASSERT_EQ(buildings.GetTotalCount(), 4);
    EXPECT_EQ(States(), "0,0,0,0");
    const std::vector<int32_t> costs{5, 6, 7, 20};
    const std::vector<int32_t> upgrades{8, 9, 10, 0};
    const std::vector<std::string> benefits{"Gold", "Tool2", "Tool3", ""};
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const BuildingRecord& building = buildings.GetBuilding(i);
        EXPECT_EQ(building.buildingCost, costs[static_cast<size_t>(i)]);
        EXPECT_EQ(building.upgradingCost, upgrades[static_cast<size_t>(i)]);
        EXPECT_EQ(building.benefit.text, benefits[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(buildings.GetBuilding(1).benefit.toolKind, ToolKind::Time);
    EXPECT_TRUE(buildings.IsNormalBuilding(2));
    EXPECT_FALSE(buildings.IsNormalBuilding(3));
    EXPECT_FALSE(buildings.IsNormalBuilding(-1));
}

// Reset leaves 1,0,0,0; each blueprint moves a building from 1 to 2 at no cost and each build from
// 2 to 3, unlocking the next locked normal building until none is left (-1). Upgrading the last
// normal building to 4 unlocks the super building, index 3, whose blueprint and build take it from
// 1 to 2 to 4. Stones: 1000 − 18 − 27 − 20 = 935.
TEST_F(BuildingsStateTest, WholeCityIsBuiltInOrderAndPaysEveryCost) {
    Buildings().ResetStates();
    SetStones(1000);
    int32_t unlocked = 99;

    EXPECT_TRUE(Buildings().GainBlueprint(0));
    EXPECT_TRUE(Buildings().Build(0, &unlocked));
    EXPECT_EQ(unlocked, 1);
    EXPECT_TRUE(Buildings().GainBlueprint(1));
    EXPECT_TRUE(Buildings().Build(1, &unlocked));
    EXPECT_EQ(unlocked, 2);
    EXPECT_TRUE(Buildings().GainBlueprint(2));
    EXPECT_TRUE(Buildings().Build(2, &unlocked));
    EXPECT_EQ(unlocked, -1);
    EXPECT_EQ(States(), "3,3,3,0");

    EXPECT_TRUE(Buildings().Upgrade(0, &unlocked));
    EXPECT_EQ(unlocked, -1);
    EXPECT_TRUE(Buildings().Upgrade(1, &unlocked));
    EXPECT_EQ(unlocked, -1);
    EXPECT_EQ(States(), "4,4,3,0");
    EXPECT_TRUE(Buildings().Upgrade(2, &unlocked));
    EXPECT_EQ(unlocked, 3);
    EXPECT_EQ(States(), "4,4,4,1");

    EXPECT_TRUE(Buildings().GainBlueprint(3));
    EXPECT_TRUE(Buildings().Build(3, &unlocked));
    EXPECT_EQ(unlocked, -1);
    EXPECT_EQ(States(), "4,4,4,4");
    EXPECT_EQ(Stones(), 1000 - (5 + 6 + 7) - (8 + 9 + 10) - 20);
}

// One build or upgrade case: the states before, the building acted on, and the states, unlocked
// index and stones expected afterwards.
struct ActionCase {
    const char* states;
    int32_t index;
    const char* expectedStates;
    int32_t expectedUnlocked;
    int32_t expectedStones;
};

// Lets the test framework name each parameterised case by its starting states and index.
void PrintTo(const ActionCase& test, std::ostream* out) {
    *out << test.states << " at " << test.index;
}

class BuildingsBuildTest : public BuildingsStateTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(BuildingsBuildTest, BuildMovesTheBuildingOnAndUnlocksTheFirstLockedNormalBuilding) {
    const ActionCase& test = GetParam();
    Buildings().ApplyStates(test.states, "", "");
    SetStones(30);
    // Starting at 99, outside every expected value, shows that the action wrote the unlocked index
    // even when it is -1.
    int32_t unlocked = 99;
    EXPECT_TRUE(Buildings().Build(test.index, &unlocked));
    EXPECT_EQ(States(), test.expectedStates);
    EXPECT_EQ(unlocked, test.expectedUnlocked);
    EXPECT_EQ(Stones(), test.expectedStones);
}

// With 30 stones, building 0 costs 5 (25 left), building 1 costs 6 (24), building 2 costs 7 (23)
// and the super building 20 (10). Build unlocks the first locked normal building by index, even
// one before the built building (0,2,0,0 at 1 unlocks 0), passes over one already unlocked
// (2,1,0,0 unlocks 2), does not unlock the super building, and the super building can be built
// while normal buildings are still locked.
INSTANTIATE_TEST_SUITE_P(Cases, BuildingsBuildTest,
                         ::testing::Values(ActionCase{"2,0,0,0", 0, "3,1,0,0", 1, 25},
                                           ActionCase{"2,1,0,0", 0, "3,1,1,0", 2, 25},
                                           ActionCase{"0,2,0,0", 1, "1,3,0,0", 0, 24},
                                           ActionCase{"3,4,2,0", 2, "3,4,3,0", -1, 23},
                                           ActionCase{"4,4,4,2", 3, "4,4,4,4", -1, 10},
                                           ActionCase{"0,0,0,2", 3, "0,0,0,4", -1, 10}));

class BuildingsUpgradeTest : public BuildingsStateTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(BuildingsUpgradeTest, UpgradeCompletesTheBuildingAndTheLastOneUnlocksTheSuperBuilding) {
    const ActionCase& test = GetParam();
    Buildings().ApplyStates(test.states, "", "");
    SetStones(30);
    int32_t unlocked = 99;
    EXPECT_TRUE(Buildings().Upgrade(test.index, &unlocked));
    EXPECT_EQ(States(), test.expectedStates);
    EXPECT_EQ(unlocked, test.expectedUnlocked);
    EXPECT_EQ(Stones(), test.expectedStones);
}

// Upgrades cost 8, 9 and 10, leaving 22, 21 and 20 of 30 stones. Whichever upgrade leaves all
// three normal buildings at 4 moves a locked super building to 1 and reports 3; a super building
// already past 0 (4,4,3,2) stays at 2 and nothing is reported.
INSTANTIATE_TEST_SUITE_P(Cases, BuildingsUpgradeTest,
                         ::testing::Values(ActionCase{"3,0,0,0", 0, "4,0,0,0", -1, 22},
                                           ActionCase{"3,3,3,0", 1, "3,4,3,0", -1, 21},
                                           ActionCase{"4,4,3,0", 2, "4,4,4,1", 3, 20},
                                           ActionCase{"3,4,4,0", 0, "4,4,4,1", 3, 22},
                                           ActionCase{"4,4,3,2", 2, "4,4,4,2", -1, 20}));

// The super building's build cost is dropped along with its count, leaving three buildings in
// every list.
TEST_F(BuildingsStateTest, UpgradeOfTheLastNormalBuildingWithoutSuperBuildingsUnlocksNothing) {
    tuning->buildings.superBuildingsCount = 0;
    tuning->buildings.buildingCost.pop_back();
    MakeState();
    Buildings().ApplyStates("4,4,3", "", "");
    SetStones(10);
    int32_t unlocked = 99;
    EXPECT_TRUE(Buildings().Upgrade(2, &unlocked));
    EXPECT_EQ(States(), "4,4,4");
    EXPECT_EQ(unlocked, -1);
}

enum class Action { Build, Upgrade, GainBlueprint };

struct RefusalCase {
    const char* name;
    const char* states;
    Action action;
    int32_t index;
    int32_t stones;
};

void PrintTo(const RefusalCase& test, std::ostream* out) {
    *out << test.name;
}

class BuildingsRefusalTest : public BuildingsStateTest, public ::testing::WithParamInterface<RefusalCase> {};

// Coin lists are filled with nonzero values so that a refused call that changed them would show.
TEST_P(BuildingsRefusalTest, RefusedActionChangesNothing) {
    const RefusalCase& test = GetParam();
    Buildings().ApplyStates(test.states, "1,1,1", "2,2,2");
    SetStones(test.stones);
    const BuildingsState::Saved before = Buildings().Capture();
    const int32_t coin = Coin();
    const std::array<int32_t, kToolCount> tools = ToolLevels();

    int32_t unlocked = 99;
    // Starting true means only a false return from the call passes; GainBlueprint has no unlocked
    // out-parameter, so that branch sets -1 itself.
    bool done = true;
    switch (test.action) {
        case Action::Build:
            done = Buildings().Build(test.index, &unlocked);
            break;
        case Action::Upgrade:
            done = Buildings().Upgrade(test.index, &unlocked);
            break;
        case Action::GainBlueprint:
            done = Buildings().GainBlueprint(test.index);
            unlocked = -1;
            break;
    }

    EXPECT_FALSE(done);
    EXPECT_EQ(unlocked, -1);
    const BuildingsState::Saved after = Buildings().Capture();
    EXPECT_EQ(after.states, before.states);
    EXPECT_EQ(after.buildingCoins, before.buildingCoins);
    EXPECT_EQ(after.upgradingCoins, before.upgradingCoins);
    EXPECT_EQ(Stones(), test.stones);
    EXPECT_EQ(Coin(), coin);
    EXPECT_EQ(ToolLevels(), tools);
}

// Stone counts sit one below each price: 4 below the build cost 5, 19 below the super building's
// 20, 7 below the upgrade cost 8. Indexes -1 and 4 lie outside the four buildings, and an upgrade
// of the super building at 4 is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildingsRefusalTest,
    ::testing::Values(RefusalCase{"BuildLocked", "0,0,0,0", Action::Build, 0, 50},
                      RefusalCase{"BuildUnlocked", "1,0,0,0", Action::Build, 0, 50},
                      RefusalCase{"BuildBuilt", "3,0,0,0", Action::Build, 0, 50},
                      RefusalCase{"BuildComplete", "4,0,0,0", Action::Build, 0, 50},
                      RefusalCase{"BuildWithTooFewStones", "2,0,0,0", Action::Build, 0, 4},
                      RefusalCase{"BuildWithoutStones", "2,0,0,0", Action::Build, 0, 0},
                      RefusalCase{"BuildSuperWithTooFewStones", "4,4,4,2", Action::Build, 3, 19},
                      RefusalCase{"BuildBelowTheFirst", "2,2,2,2", Action::Build, -1, 50},
                      RefusalCase{"BuildBeyondTheLast", "2,2,2,2", Action::Build, 4, 50},
                      RefusalCase{"UpgradeBlueprint", "2,0,0,0", Action::Upgrade, 0, 50},
                      RefusalCase{"UpgradeComplete", "4,0,0,0", Action::Upgrade, 0, 50},
                      RefusalCase{"UpgradeWithTooFewStones", "3,0,0,0", Action::Upgrade, 0, 7},
                      RefusalCase{"UpgradeSuper", "4,4,4,4", Action::Upgrade, 3, 50},
                      RefusalCase{"UpgradeBeyondTheLast", "3,3,3,3", Action::Upgrade, 4, 50},
                      RefusalCase{"BlueprintLocked", "0,0,0,0", Action::GainBlueprint, 0, 50},
                      RefusalCase{"BlueprintOwned", "2,0,0,0", Action::GainBlueprint, 0, 50},
                      RefusalCase{"BlueprintBuilt", "3,0,0,0", Action::GainBlueprint, 0, 50},
                      RefusalCase{"BlueprintComplete", "4,0,0,0", Action::GainBlueprint, 0, 50},
                      RefusalCase{"BlueprintBeyondTheLast", "1,1,1,1", Action::GainBlueprint, 4, 50}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// The state is written straight into the record because ApplyStates turns a super building's 3
// into 0 (see SuperBuildingCannotBeBuiltNormal); at 3 the super building is neither available nor
// upgradable, and the 50 stones stay.
TEST_F(BuildingsStateTest, SuperBuildingInStateThreeSetDirectlyCannotBeUpgraded) {
    Buildings().ApplyStates("4,4,4,0", "", "");
    Buildings().GetBuilding(3).state = Built;
    SetStones(50);
    EXPECT_FALSE(Buildings().IsAvailable(3));
    EXPECT_FALSE(Buildings().Upgrade(3));
    EXPECT_EQ(Buildings().GetBuilding(3).state, Built);
    EXPECT_EQ(Stones(), 50);
}

// A cost of -1 would add a stone if paid; with 3 stones both actions are refused and reported
// unavailable, so the count stays 3.
TEST_F(BuildingsStateTest, NegativeCostIsNeverPaidSoStonesNeverGrow) {
    tuning->buildings.buildingCost[0] = -1;
    tuning->buildings.upgradingCost[1] = -1;
    MakeState();
    Buildings().ApplyStates("2,3,0,0", "", "");
    SetStones(3);
    EXPECT_FALSE(Buildings().IsAvailable(0));
    EXPECT_FALSE(Buildings().IsAvailable(1));
    EXPECT_FALSE(Buildings().Build(0));
    EXPECT_FALSE(Buildings().Upgrade(1));
    EXPECT_EQ(States(), "2,3,0,0");
    EXPECT_EQ(Stones(), 3);
}

TEST_F(BuildingsStateTest, StonesNeverGoBelowZeroHoweverOftenTheActionsAreAsked) {
    Buildings().ApplyStates("2,2,2,2", "", "");
    SetStones(12);
    for (int round = 0; round < 3; ++round) {
        // The upgrade is tried right after the build at the same index, so building 0, built for
        // 5, meets its upgrade of 8 with only 7 stones left.
        for (int32_t i = 0; i < Buildings().GetTotalCount(); ++i) {
            Buildings().Build(i);
            Buildings().Upgrade(i);
            EXPECT_GE(Stones(), 0);
        }
    }
    // 5 for the first building and 6 for the second leave 1: nothing else is affordable.
    EXPECT_EQ(States(), "3,3,2,2");
    EXPECT_EQ(Stones(), 1);
}

struct AvailabilityCase {
    const char* states;
    int32_t index;
    int32_t stones;
    bool available;
};

void PrintTo(const AvailabilityCase& test, std::ostream* out) {
    *out << test.states << " at " << test.index << " with " << test.stones << " stones";
}

class BuildingsAvailabilityTest : public BuildingsStateTest,
                                  public ::testing::WithParamInterface<AvailabilityCase> {};

// Available here means the next step of the building can be paid with the stones held now.
TEST_P(BuildingsAvailabilityTest, AvailableWhenTheActionCanBePaidNow) {
    const AvailabilityCase& test = GetParam();
    Buildings().ApplyStates(test.states, "", "");
    SetStones(test.stones);
    EXPECT_EQ(Buildings().IsAvailable(test.index), test.available);
}

// State 1 is available with no stones, since a blueprint costs none; state 2 needs the build cost
// 5, state 3 the upgrade cost 8, the super building at 2 needs 20, while state 0, state 4 and
// indexes -1 and 4 are unavailable even with 100 stones.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildingsAvailabilityTest,
    ::testing::Values(AvailabilityCase{"0,0,0,0", 0, 100, false}, AvailabilityCase{"1,0,0,0", 0, 0, true},
                      AvailabilityCase{"2,0,0,0", 0, 4, false}, AvailabilityCase{"2,0,0,0", 0, 5, true},
                      AvailabilityCase{"3,0,0,0", 0, 7, false}, AvailabilityCase{"3,0,0,0", 0, 8, true},
                      AvailabilityCase{"4,0,0,0", 0, 100, false}, AvailabilityCase{"4,4,4,2", 3, 19, false},
                      AvailabilityCase{"4,4,4,2", 3, 20, true}, AvailabilityCase{"1,1,1,1", -1, 100, false},
                      AvailabilityCase{"1,1,1,1", 4, 100, false}));

struct GoldCase {
    int32_t startCoin;
    int32_t coinAfterBuild;
    int32_t coinAfterUpgrade;
};

void PrintTo(const GoldCase& test, std::ostream* out) {
    *out << "coin " << test.startCoin;
}

class BuildingsGoldTest : public BuildingsStateTest, public ::testing::WithParamInterface<GoldCase> {};

// 13 stones pay exactly the build (5) and upgrade (8) of building 0, the Gold building. Each
// action raises the adventure coin by one up to 2, the last index of the three crystal values, and
// the building stores the coin after each action: start 0 gives 1 then 2, start 1 gives 2 then 2,
// start 2 stays at 2. The coin value then equals crystalValues[2], 30, and the tournament account
// and tool levels stay as they were.
TEST_P(BuildingsGoldTest, GoldRaisesTheCoinAtBuildAndUpgradeUpToTheLastCrystal) {
    const GoldCase& test = GetParam();
    BonusAccountState& account = state->GetBonusAccount(GameMode::Adventure);
    account.SetCoin(test.startCoin);
    const int32_t tournamentCoin = state->GetBonusAccount(GameMode::Tournament).GetCoin();
    Buildings().ApplyStates("2,0,0,0", "", "");
    SetStones(13);

    ASSERT_TRUE(Buildings().Build(0));
    EXPECT_EQ(account.GetCoin(), test.coinAfterBuild);
    EXPECT_EQ(Buildings().GetBuilding(0).buildingCoins, test.coinAfterBuild);
    ASSERT_TRUE(Buildings().Upgrade(0));
    EXPECT_EQ(account.GetCoin(), test.coinAfterUpgrade);
    EXPECT_EQ(Buildings().GetBuilding(0).buildingCoins, test.coinAfterBuild);
    EXPECT_EQ(Buildings().GetBuilding(0).upgradingCoins, test.coinAfterUpgrade);
    EXPECT_EQ(account.GetCoinValue(), tuning->crystalValues[static_cast<size_t>(test.coinAfterUpgrade)]);
    EXPECT_EQ(state->GetBonusAccount(GameMode::Tournament).GetCoin(), tournamentCoin);
    EXPECT_EQ(ToolLevels(), (std::array<int32_t, kToolCount>{}));
}

INSTANTIATE_TEST_SUITE_P(Cases, BuildingsGoldTest,
                         ::testing::Values(GoldCase{0, 1, 2}, GoldCase{1, 2, 2}, GoldCase{2, 2, 2}));

struct ToolCase {
    int32_t index;
    std::array<int32_t, kToolCount> afterBuild;
    std::array<int32_t, kToolCount> afterUpgrade;
};

void PrintTo(const ToolCase& test, std::ostream* out) {
    *out << "building " << test.index;
}

class BuildingsToolTest : public BuildingsStateTest, public ::testing::WithParamInterface<ToolCase> {};

// Going by the cases, building 1 raises the tools at indexes 1 and 2 together and building 2 the
// tool at index 3; building sets level 1 and upgrading level 2, with no coin recorded for either.
TEST_P(BuildingsToolTest, ToolBenefitSetsTheToolLevelOneWhenBuiltAndTwoWhenUpgraded) {
    const ToolCase& test = GetParam();
    Buildings().ApplyStates("2,2,2,0", "", "");
    SetStones(100);
    ASSERT_TRUE(Buildings().Build(test.index));
    EXPECT_EQ(ToolLevels(), test.afterBuild);
    ASSERT_TRUE(Buildings().Upgrade(test.index));
    EXPECT_EQ(ToolLevels(), test.afterUpgrade);
    EXPECT_EQ(Coin(), 0);
    EXPECT_EQ(Buildings().GetBuilding(test.index).buildingCoins, 0);
    EXPECT_EQ(Buildings().GetBuilding(test.index).upgradingCoins, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BuildingsToolTest,
    ::testing::Values(ToolCase{1, {0, 1, 1, 0, 0, 0, 0, 0, 0}, {0, 2, 2, 0, 0, 0, 0, 0, 0}},
                      ToolCase{2, {0, 0, 0, 1, 0, 0, 0, 0, 0}, {0, 0, 0, 2, 0, 0, 0, 0, 0}}));

// Exactly 20 stones pay the super building, leaving 0; the coin and tools stay at zero and the
// normal buildings' coin list is untouched.
TEST_F(BuildingsStateTest, SuperBuildingIsBuiltWithoutAnyBenefit) {
    Buildings().ApplyStates("4,4,4,2", "1,1,1", "2,2,2");
    SetStones(20);
    ASSERT_TRUE(Buildings().Build(3));
    EXPECT_EQ(Coin(), 0);
    EXPECT_EQ(ToolLevels(), (std::array<int32_t, kToolCount>{}));
    EXPECT_EQ(Buildings().Capture().buildingCoins, "1,1,1");
    EXPECT_EQ(Stones(), 0);
}

// States and coin lists to apply, and what Capture should give afterwards.
struct ApplyCase {
    const char* name;
    const char* states;
    const char* buildingCoins;
    const char* upgradingCoins;
    const char* expectedStates;
    const char* expectedBuildingCoins;
    const char* expectedUpgradingCoins;
    // An old save without the entry chooses no building.
    int32_t expectedBlueprintBuilding = -1;
};

void PrintTo(const ApplyCase& test, std::ostream* out) {
    *out << test.name;
}

class BuildingsApplyTest : public BuildingsStateTest, public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(BuildingsApplyTest, ApplyStatesReadsTheThreeLists) {
    const ApplyCase& test = GetParam();
    // Starting with every building at 4 and every coin at 2 lets kept entries be told apart from
    // defaults.
    Buildings().ApplyStates("4,4,4,4", "2,2,2", "2,2,2");
    Buildings().ApplyStates(test.states, test.buildingCoins, test.upgradingCoins);
    const BuildingsState::Saved saved = Buildings().Capture();
    EXPECT_EQ(saved.states, test.expectedStates);
    EXPECT_EQ(saved.buildingCoins, test.expectedBuildingCoins);
    EXPECT_EQ(saved.upgradingCoins, test.expectedUpgradingCoins);
    EXPECT_EQ(saved.blueprintBuilding, test.expectedBlueprintBuilding);
}

// A coin list with any entry count other than three becomes all zeros, while an entry that is no
// number becomes 0 alone. A state that is no number, lies outside 0 to 4, or is a super building's
// 3 becomes 0. A short state list keeps the later buildings and their coins (1,2 with coins 1,1,1
// keeps building 2's coin at 2), extra states are dropped, and an empty state list changes
// nothing. Every case ends with no chosen blueprint building.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildingsApplyTest,
    ::testing::Values(
        ApplyCase{"AllLists", "4,3,2,1", "1,2,0", "2,0,0", "4,3,2,1", "1,2,0", "2,0,0"},
        ApplyCase{"CoinsOneShort", "4,3,2,1", "1,2", "2,0,0", "4,3,2,1", "0,0,0", "2,0,0"},
        ApplyCase{"CoinsOneTooMany", "4,3,2,1", "1,2,0,1", "2,0,0", "4,3,2,1", "0,0,0", "2,0,0"},
        ApplyCase{"UpgradesOneShort", "4,3,2,1", "1,2,0", "2,0", "4,3,2,1", "1,2,0", "0,0,0"},
        ApplyCase{"NoCoins", "4,3,2,1", "", "", "4,3,2,1", "0,0,0", "0,0,0"},
        ApplyCase{"CoinThatIsNoNumber", "4,4,4,4", "1,x,2", "", "4,4,4,4", "1,0,2", "0,0,0"},
        ApplyCase{"StateThatIsNoNumber", "x,3,,1", "", "", "0,3,0,1", "0,0,0", "0,0,0"},
        ApplyCase{"StatesOutsideTheCodes", "5,-1,3,2", "", "", "0,0,3,2", "0,0,0", "0,0,0"},
        ApplyCase{"SuperBuildingCannotBeBuiltNormal", "4,4,4,3", "", "", "4,4,4,0", "0,0,0", "0,0,0"},
        ApplyCase{"MissingEntriesKeepTheirState", "1,2", "1,1,1", "1,1,1", "1,2,4,4", "1,1,2", "1,1,2"},
        ApplyCase{"ExtraEntriesIgnored", "1,2,3,4,4,4", "1,1,1", "", "1,2,3,4", "1,1,1", "0,0,0"},
        ApplyCase{"EmptyStatesKeepEverything", "", "", "", "4,4,4,4", "2,2,2", "2,2,2"}),
    [](const ::testing::TestParamInfo<ApplyCase>& info) { return std::string(info.param.name); });

// Reset takes the tuning's default states 1,0,0,0 and zeroes both coin lists.
TEST_F(BuildingsStateTest, ResetGivesTheDefaultStatesAndNoCoins) {
    Buildings().ApplyStates("4,4,4,4", "1,2,2", "2,2,2");
    Buildings().ResetStates();
    const BuildingsState::Saved saved = Buildings().Capture();
    EXPECT_EQ(saved.states, "1,0,0,0");
    EXPECT_EQ(saved.buildingCoins, "0,0,0");
    EXPECT_EQ(saved.upgradingCoins, "0,0,0");
}

// A default list naming only the first building leaves the other three at 0.
TEST_F(BuildingsStateTest, ResetWithShortDefaultStatesLocksTheBuildingsItDoesNotName) {
    tuning->buildings.defaultStates = "2";
    MakeState();
    Buildings().ApplyStates("4,4,4,4", "1,2,2", "2,2,2");
    Buildings().ResetStates();
    EXPECT_EQ(States(), "2,0,0,0");
    EXPECT_EQ(Buildings().Capture().buildingCoins, "0,0,0");
}

// The element gets four children in a fixed order, with -1 written when no blueprint building is
// chosen; loading it after a reset and saving again gives the same text.
TEST_F(BuildingsStateTest, SavedElementHoldsTheThreeListsInOrder) {
    Buildings().ApplyStates("4,3,2,0", "1,2,0", "2,0,0");
    const kol::RefCounterPtr<kol::XmlNode> element = kol::XmlFactory::CreateDocument("Construction");
    Buildings().SaveToXml(*element);
    EXPECT_EQ(element->GetText(),
              "<BuildingStates>4,3,2,0</BuildingStates><BuildingCoins>1,2,0</BuildingCoins>"
              "<UpgradingCoins>2,0,0</UpgradingCoins><BlueprintBuilding>-1</BlueprintBuilding>");

    Buildings().ResetStates();
    Buildings().LoadFromXml(*element);
    const kol::RefCounterPtr<kol::XmlNode> again = kol::XmlFactory::CreateDocument("Construction");
    Buildings().SaveToXml(*again);
    EXPECT_EQ(again->GetText(), element->GetText());
}

struct ChosenBlueprintCase {
    const char* name;
    const char* states;
    int32_t chosen;
    int32_t expectedGainer;
    const char* expectedStates;
};

void PrintTo(const ChosenBlueprintCase& test, std::ostream* out) {
    *out << test.name;
}

class BuildingsChosenBlueprintTest : public BuildingsStateTest,
                                     public ::testing::WithParamInterface<ChosenBlueprintCase> {};

// GainChosenBlueprint moves the chosen building from 1 to 2 and returns its index only while it
// waits for its blueprint; in every case the choice is cleared, so a second call returns -1 and
// changes nothing.
TEST_P(BuildingsChosenBlueprintTest, OnlyTheChosenBuildingStillWaitingForItGetsTheBlueprintAndOnlyOnce) {
    const ChosenBlueprintCase& test = GetParam();
    Buildings().ApplyStates(test.states, "", "");
    Buildings().SetBlueprintBuilding(test.chosen);
    EXPECT_EQ(Buildings().GainChosenBlueprint(), test.expectedGainer);
    EXPECT_EQ(States(), test.expectedStates);
    EXPECT_EQ(Buildings().GetBlueprintBuilding(), -1);
    EXPECT_EQ(Buildings().GainChosenBlueprint(), -1);
    EXPECT_EQ(States(), test.expectedStates);
}

// The super building at 1 counts as waiting too; states 2, 3 and 0 are refused, as are no choice
// (-1) and index 7 beyond the four buildings.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildingsChosenBlueprintTest,
    ::testing::Values(ChosenBlueprintCase{"WaitingBuilding", "4,1,1,0", 2, 2, "4,1,2,0"},
                      ChosenBlueprintCase{"SuperBuildingWaiting", "4,4,4,1", 3, 3, "4,4,4,2"},
                      ChosenBlueprintCase{"BlueprintAlreadyWon", "4,2,1,0", 1, -1, "4,2,1,0"},
                      ChosenBlueprintCase{"Built", "3,1,0,0", 0, -1, "3,1,0,0"},
                      ChosenBlueprintCase{"Locked", "1,0,0,0", 1, -1, "1,0,0,0"},
                      ChosenBlueprintCase{"NoneChosen", "1,1,0,0", -1, -1, "1,1,0,0"},
                      ChosenBlueprintCase{"OutsideTheBuildings", "1,1,0,0", 7, -1, "1,1,0,0"}),
    [](const ::testing::TestParamInfo<ChosenBlueprintCase>& info) { return std::string(info.param.name); });

TEST_F(BuildingsStateTest, ResetForgetsTheChosenBlueprintBuilding) {
    Buildings().SetBlueprintBuilding(0);
    Buildings().ResetStates();
    EXPECT_EQ(Buildings().GetBlueprintBuilding(), -1);
}

// A construction element as XML text and what Capture should give after loading it.
struct LoadCase {
    const char* name;
    const char* element;
    const char* expectedStates;
    const char* expectedBuildingCoins;
    const char* expectedUpgradingCoins;
    // An old save without the entry chooses no building.
    int32_t expectedBlueprintBuilding = -1;
};

void PrintTo(const LoadCase& test, std::ostream* out) {
    *out << test.name;
}

class BuildingsLoadTest : public BuildingsStateTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(BuildingsLoadTest, LoadReadsTheConstructionElement) {
    const LoadCase& test = GetParam();
    // Loading starts from every building at 4 so the cases show which values the load replaces.
    Buildings().ApplyStates("4,4,4,4", "2,2,2", "2,2,2");
    Buildings().LoadFromXml(*kol::testing::ParseXml(test.element));
    const BuildingsState::Saved saved = Buildings().Capture();
    EXPECT_EQ(saved.states, test.expectedStates);
    EXPECT_EQ(saved.buildingCoins, test.expectedBuildingCoins);
    EXPECT_EQ(saved.upgradingCoins, test.expectedUpgradingCoins);
    EXPECT_EQ(saved.blueprintBuilding, test.expectedBlueprintBuilding);
}

// An empty element gives the default states 1,0,0,0 and zero coins rather than keeping the four 4s
// set before. More than four states are cut to four and five-entry coin lists become zeros; a
// chosen building of 4, the building count, or of x loads as -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildingsLoadTest,
    ::testing::Values(LoadCase{"Empty", "<Construction/>", "1,0,0,0", "0,0,0", "0,0,0"},
                      LoadCase{"StatesOnly",
                               "<Construction><BuildingStates>2,1,0,0</BuildingStates></Construction>",
                               "2,1,0,0", "0,0,0", "0,0,0"},
                      LoadCase{"MoreBuildingsThanTheSettings",
                               "<Construction><BuildingStates>4,4,3,2,2,1</BuildingStates>"
                               "<BuildingCoins>1,2,0,0,0</BuildingCoins>"
                               "<UpgradingCoins>2,0,0,0,0</UpgradingCoins></Construction>",
                               "4,4,3,2", "0,0,0", "0,0,0"},
                      LoadCase{"Complete",
                               "<Construction><BuildingStates>4,4,3,1</BuildingStates>"
                               "<BuildingCoins>1,0,0</BuildingCoins>"
                               "<UpgradingCoins>2,0,0</UpgradingCoins></Construction>",
                               "4,4,3,1", "1,0,0", "2,0,0"},
                      LoadCase{"ChosenBlueprintBuilding",
                               "<Construction><BuildingStates>4,1,1,0</BuildingStates>"
                               "<BlueprintBuilding>2</BlueprintBuilding></Construction>",
                               "4,1,1,0", "0,0,0", "0,0,0", 2},
                      LoadCase{"BlueprintBuildingOutsideTheBuildings",
                               "<Construction><BlueprintBuilding>4</BlueprintBuilding></Construction>",
                               "1,0,0,0", "0,0,0", "0,0,0", -1},
                      LoadCase{"BlueprintBuildingNotANumber",
                               "<Construction><BlueprintBuilding>x</BlueprintBuilding></Construction>",
                               "1,0,0,0", "0,0,0", "0,0,0", -1}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Ombrion
