/*
 * Runs four separate checks over a tuning's city settings, and each one appends at most one
 * failure naming its key under "project/Game" together with the numbers that broke the rule.
 * CheckCityTuning calls them one after another. No check reads another's result, so failures from
 * all four can be reported in a single run.
 */
#include "tools/koldatacheck/CityTuningCheck.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/base/StringUtils.h"
#include "game/state/BuildingsState.h"
#include "game/state/GameStateTuning.h"

namespace kol::impl {

namespace {

void CheckCrystals(const Ombrion::GameStateTuning& tuning, GameDataFailures& failures) {
    const std::vector<Ombrion::BuildingBenefit>& benefits = tuning.buildings.benefits;
    const int64_t golds = std::count_if(
        benefits.begin(), benefits.end(),
        [](const Ombrion::BuildingBenefit& b) { return b.kind == Ombrion::BuildingBenefit::Gold; });
    // For example, 3 "Gold" benefits need 1 + 2 * 3 = 7 crystal values, so a tuning that holds 6
    // fails.
    const int64_t needed = 1 + 2 * golds;
    const int64_t crystals = static_cast<int64_t>(tuning.crystalValues.size());
    if (crystals < needed) {
        failures.push_back({GameDataRule::TooFewBonusCrystals, "project/Game/BonusCrystals",
                            "holds " + std::to_string(crystals) + " for " + std::to_string(golds) +
                                " \"Gold\" benefits, needs " + std::to_string(needed)});
    }
}

void CheckSuperBuilding(const Ombrion::BuildingsTuning& buildings, GameDataFailures& failures) {
    if (buildings.superBuildingsCount < 1) {
        failures.push_back({GameDataRule::NoSuperBuilding, "project/Game/SuperBuildingsCount",
                            "is " + IntToString(buildings.superBuildingsCount)});
    }
}

// The game's own check has made sure that every entry is a state 0 to 4.
void CheckUnlockedBuilding(const Ombrion::BuildingsTuning& buildings, GameDataFailures& failures) {
    const std::vector<std::string> states = SplitString(buildings.defaultStates, ',');
    const bool anyUnlocked = std::any_of(states.begin(), states.end(), [](const std::string& state) {
        // An entry that does not parse as a number counts as Locked, so it can never make the city
        // count as unlocked; every state from Unlocked upward counts.
        return StringToIntOr(state, Ombrion::Locked) >= Ombrion::Unlocked;
    });
    if (!anyUnlocked) {
        failures.push_back({GameDataRule::NoBuildingUnlocked, "project/Game/DefaultStates",
                            "is \"" + buildings.defaultStates + "\""});
    }
}

int64_t Sum(const std::vector<int32_t>& costs) {
    // Starting from an int64_t zero makes the sum run in 64 bits, so a long list of int32 costs
    // cannot overflow on the way.
    return std::accumulate(costs.begin(), costs.end(), int64_t{0});
}

void CheckCosts(const Ombrion::GameStateTuning& tuning, GameDataFailures& failures) {
    // Building and upgrading costs are paid from the same stones, so both lists go into one total.
    const int64_t stones = Sum(tuning.buildings.buildingCost) + Sum(tuning.buildings.upgradingCost);
    // For example, building costs {1, 2} and upgrading costs {3} make 6 stones, which fails
    // against a level count of 5.
    if (stones > tuning.levelCount) {
        failures.push_back(
            {GameDataRule::CostsExceedLevelCount, "project/Game/BuildingCost, UpgradingCost",
             std::to_string(stones) + " stones for " + IntToString(tuning.levelCount) + " levels"});
    }
}

}  // namespace

void CheckCityTuning(const Ombrion::GameStateTuning& tuning, GameDataFailures& failures) {
    CheckCrystals(tuning, failures);
    CheckSuperBuilding(tuning.buildings, failures);
    CheckUnlockedBuilding(tuning.buildings, failures);
    CheckCosts(tuning, failures);
}

}  // namespace kol::impl
