/*
 * Builds one record per building from the tuning lists, then moves buildings through their states
 * when the player wins blueprints, builds and upgrades. Every action checks the building's state
 * and the adventure stones before it changes anything, and pays through the adventure state. Gold
 * benefits raise the adventure bonus account's coin. Capture joins states and coins into
 * comma-separated texts in Saved, and Restore parses them back through ApplyStates. The coin lists
 * hold one entry per normal building, so their lengths match what ApplyStates accepts.
 */
#include "game/state/BuildingsState.h"

#include <algorithm>

#include "engine/core/base/StringUtils.h"
#include "game/state/GameState.h"
#include "game/state/GameStateAdventure.h"

namespace Ombrion {

namespace {

// An index past the end gives T{}, so a tuning list shorter than the buildings leaves a cost of 0
// or an empty benefit instead of failing.
template <typename T>
T ValueAt(const std::vector<T>& values, size_t index) {
    return index < values.size() ? values[index] : T{};
}

// Text that is not a number reads as 0, which ReadState turns into Locked.
int32_t ReadInt(const std::string& text) {
    return kol::StringToIntOr(text, 0);
}

}  // namespace

BuildingsState::Saved BuildingsState::Saved::Read(const kol::XmlNode& element,
                                                  const std::string& defaultStates) {
    Saved saved;
    saved.states = element.GetString("BuildingStates", defaultStates);
    saved.buildingCoins = element.GetString("BuildingCoins");
    saved.upgradingCoins = element.GetString("UpgradingCoins");
    saved.blueprintBuilding = element.GetInt("BlueprintBuilding", -1);
    return saved;
}

void BuildingsState::Saved::Write(kol::XmlNode& element) const {
    element.SetString("BuildingStates", states);
    element.SetString("BuildingCoins", buildingCoins);
    element.SetString("UpgradingCoins", upgradingCoins);
    element.SetInt("BlueprintBuilding", blueprintBuilding);
}

// With buildingsCount 4 and superBuildingsCount 2 there are 6 records: costs come from
// buildingCost[0..5], while upgradingCost and benefits are read only for indices 0..3.
BuildingsState::BuildingsState(GameState& state) : state_(state), tuning_(state.GetTuning().buildings) {
    const size_t normalCount = GetNormalCount();
    // A negative super count adds no records instead of shrinking the vector.
    const size_t totalCount = normalCount + static_cast<size_t>(std::max(tuning_.superBuildingsCount, 0));
    buildings_.resize(totalCount);
    for (size_t i = 0; i < totalCount; ++i) {
        BuildingRecord& building = buildings_[i];
        building.buildingCost = ValueAt(tuning_.buildingCost, i);
        if (i < normalCount) {
            building.upgradingCost = ValueAt(tuning_.upgradingCost, i);
            building.benefit = ValueAt(tuning_.benefits, i);
        }
    }
}

// A negative cost would raise the stone count when paid, so it is refused here.
bool BuildingsState::CanPay(int32_t cost) const {
    return cost >= 0 && state_.GetAdventure().GetStonesCount() >= cost;
}

// Subtracts without a check, so the callers ask CanPay first; stones never go negative through
// Build or Upgrade.
void BuildingsState::PayStones(int32_t cost) {
    GameStateAdventure& adventure = state_.GetAdventure();
    adventure.SetStonesCount(adventure.GetStonesCount() - cost);
}

bool BuildingsState::IsAvailable(int32_t index) const {
    if (index < 0 || index >= GetTotalCount()) {
        return false;
    }
    const BuildingRecord& building = GetBuilding(index);
    switch (building.state) {
        case Unlocked:
            return true;
        case BlueprintWon:
            return CanPay(building.buildingCost);
        case Built:
            // Super buildings never reach Built, but the check keeps a corrupt state from offering
            // an upgrade they have no cost for.
            return IsNormalBuilding(index) && CanPay(building.upgradingCost);
        default:
            return false;
    }
}

bool BuildingsState::Build(int32_t index, int32_t* unlocked) {
    // Cleared before any check, so a caller sees -1 on every false return.
    if (unlocked != nullptr) {
        *unlocked = -1;
    }
    if (index < 0 || index >= GetTotalCount()) {
        return false;
    }
    BuildingRecord& building = GetBuilding(index);
    if (building.state != BlueprintWon || !CanPay(building.buildingCost)) {
        return false;
    }
    const bool normal = IsNormalBuilding(index);
    if (normal) {
        // The benefit comes before the state change and the payment; a Gold benefit raises the
        // adventure coin here.
        ApplyBenefit(index, 1);
    }
    building.state = normal ? Built : Complete;
    PayStones(building.buildingCost);
    if (!normal) {
        return true;
    }
    const auto normalEnd = buildings_.begin() + static_cast<std::ptrdiff_t>(GetNormalCount());
    // At most one building unlocks per build, the lowest-indexed Locked normal one. With states
    // 4,3,0,0, building 2 unlocks; super buildings are outside this range.
    const auto firstLocked = std::find_if(buildings_.begin(), normalEnd,
                                          [](const BuildingRecord& other) { return other.state == Locked; });
    if (firstLocked != normalEnd) {
        firstLocked->state = Unlocked;
        if (unlocked != nullptr) {
            *unlocked = static_cast<int32_t>(firstLocked - buildings_.begin());
        }
    }
    return true;
}

bool BuildingsState::Upgrade(int32_t index, int32_t* unlocked) {
    if (unlocked != nullptr) {
        *unlocked = -1;
    }
    // This also rejects indices outside the buildings, so GetBuilding cannot throw below.
    if (!IsNormalBuilding(index)) {
        return false;
    }
    BuildingRecord& building = GetBuilding(index);
    if (building.state != Built || !CanPay(building.upgradingCost)) {
        return false;
    }
    ApplyBenefit(index, 2);
    building.state = Complete;
    PayStones(building.upgradingCost);

    const auto normalEnd = buildings_.begin() + static_cast<std::ptrdiff_t>(GetNormalCount());
    const bool allComplete = std::all_of(buildings_.begin(), normalEnd,
                                         [](const BuildingRecord& other) { return other.state == Complete; });
    // Super buildings begin right after the normal ones, so the first of them sits at index
    // buildingsCount.
    const int32_t firstSuper = tuning_.buildingsCount;
    // With no super buildings firstSuper equals the total and nothing unlocks; an already unlocked
    // super building is left as it is.
    if (allComplete && firstSuper < GetTotalCount() && GetBuilding(firstSuper).state == Locked) {
        GetBuilding(firstSuper).state = Unlocked;
        if (unlocked != nullptr) {
            *unlocked = firstSuper;
        }
    }
    return true;
}

bool BuildingsState::GainBlueprint(int32_t index) {
    if (index < 0 || index >= GetTotalCount() || GetBuilding(index).state != Unlocked) {
        return false;
    }
    GetBuilding(index).state = BlueprintWon;
    return true;
}

void BuildingsState::SetBlueprintBuilding(int32_t index) {
    blueprintBuilding_ = index >= 0 && index < GetTotalCount() ? index : -1;
}

int32_t BuildingsState::GainChosenBlueprint() {
    const int32_t chosen = blueprintBuilding_;
    // Cleared before the attempt, so a choice that is refused is still used up.
    blueprintBuilding_ = -1;
    return GainBlueprint(chosen) ? chosen : -1;
}

void BuildingsState::ApplyBenefit(int32_t index, int32_t level) {
    BuildingRecord& building = GetBuilding(index);
    switch (building.benefit.kind) {
        case BuildingBenefit::Gold: {
            BonusAccountState& account = state_.GetBonusAccount(GameMode::Adventure);
            // SetCoin clamps to the crystals, so at the last coin the recorded coin stays the
            // same.
            account.SetCoin(account.GetCoin() + 1);
            (level == 1 ? building.buildingCoins : building.upgradingCoins) = account.GetCoin();
            break;
        }
        case BuildingBenefit::Tool:
            state_.SetToolLevel(building.benefit.toolKind, level);
            break;
        case BuildingBenefit::None:
            break;
    }
}

int32_t BuildingsState::ReadState(int32_t index, const std::string& text) const {
    const int32_t code = ReadInt(text);
    // Built is valid only for normal buildings. "3" on a super building, "7", or "abc" all give
    // Locked.
    const bool known = code >= Locked && code <= Complete && (code != Built || IsNormalBuilding(index));
    return known ? code : Locked;
}

void BuildingsState::ApplyStates(const std::string& states, const std::string& buildingCoins,
                                 const std::string& upgradingCoins) {
    const std::vector<std::string> stateList = kol::SplitString(states, ',');
    const std::vector<std::string> coinList = kol::SplitString(buildingCoins, ',');
    const std::vector<std::string> upgradeList = kol::SplitString(upgradingCoins, ',');
    const size_t normalCount = GetNormalCount();
    const size_t count = std::min(stateList.size(), buildings_.size());
    for (size_t i = 0; i < count; ++i) {
        BuildingRecord& building = buildings_[i];
        building.state = ReadState(static_cast<int32_t>(i), stateList[i]);
        if (i < normalCount) {
            // A coin list whose length is not exactly the normal count is discarded whole. With 4
            // normal buildings, "1,2,3" gives every building 0 coins.
            building.buildingCoins = coinList.size() == normalCount ? ReadInt(coinList[i]) : 0;
            building.upgradingCoins = upgradeList.size() == normalCount ? ReadInt(upgradeList[i]) : 0;
        }
    }
}

void BuildingsState::ResetStates() {
    // Cleared first because ApplyStates leaves buildings beyond the default list untouched; those
    // buildings must end up Locked.
    for (BuildingRecord& building : buildings_) {
        building.state = Locked;
        building.buildingCoins = 0;
        building.upgradingCoins = 0;
    }
    ApplyStates(tuning_.defaultStates, std::string(), std::string());
    blueprintBuilding_ = -1;
}

BuildingsState::Saved BuildingsState::Capture() const {
    std::vector<std::string> states;
    std::vector<std::string> buildingCoins;
    std::vector<std::string> upgradingCoins;
    for (int32_t i = 0; i < GetTotalCount(); ++i) {
        const BuildingRecord& building = GetBuilding(i);
        states.push_back(kol::IntToString(building.state));
        // Coins are written only for normal buildings, so the lists have the length ApplyStates
        // requires.
        if (IsNormalBuilding(i)) {
            buildingCoins.push_back(kol::IntToString(building.buildingCoins));
            upgradingCoins.push_back(kol::IntToString(building.upgradingCoins));
        }
    }
    return {kol::JoinStrings(states, ","), kol::JoinStrings(buildingCoins, ","),
            kol::JoinStrings(upgradingCoins, ","), blueprintBuilding_};
}

void BuildingsState::Restore(const Saved& saved) {
    ApplyStates(saved.states, saved.buildingCoins, saved.upgradingCoins);
    // A saved index outside the buildings becomes -1 here.
    SetBlueprintBuilding(saved.blueprintBuilding);
}

}  // namespace Ombrion
