#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/io/XmlNode.h"
#include "game/state/GameStateTuning.h"

namespace Ombrion {

class GameState;

// A building's state code.
enum BuildingStateCode : int32_t {
    Locked = 0,
    // Its blueprint can be won by playing a minigame.
    Unlocked = 1,
    // The blueprint is owned: it can be built.
    BlueprintWon = 2,
    // A built normal building: it can be upgraded.
    Built = 3,
    // An upgraded normal building or a built super building.
    Complete = 4,
};

struct BuildingRecord {
    int32_t state = Locked;
    int32_t buildingCost = 0;
    // Normal buildings only; 0 for super buildings.
    int32_t upgradingCost = 0;
    // Normal buildings only; empty for super buildings.
    BuildingBenefit benefit;
    // The adventure account's coin reached by this building's Gold benefit when built, and when upgraded.
    int32_t buildingCoins = 0;
    int32_t upgradingCoins = 0;
};

// The city-building progress: one record per building, the normal buildings
// first, then the super buildings; and the actions that move a building on,
// each checking its state and the stones itself.
class BuildingsState {
public:
    // What the "Construction" element holds: the three lists as texts and
    // the building chosen for the next blueprint.
    struct Saved {
        std::string states;
        std::string buildingCoins;
        std::string upgradingCoins;
        int32_t blueprintBuilding = -1;

        // "BuildingStates" (the default states when missing), "BuildingCoins",
        // "UpgradingCoins", "BlueprintBuilding" (-1 when missing).
        static Saved Read(const kol::XmlNode& element, const std::string& defaultStates);
        void Write(kol::XmlNode& element) const;
    };

    explicit BuildingsState(GameState& state);

    int32_t GetBuildingsCount() const { return tuning_.buildingsCount; }
    int32_t GetSuperBuildingsCount() const { return tuning_.superBuildingsCount; }
    int32_t GetTotalCount() const { return static_cast<int32_t>(buildings_.size()); }
    BuildingRecord& GetBuilding(int32_t index) { return buildings_.at(static_cast<size_t>(index)); }
    const BuildingRecord& GetBuilding(int32_t index) const {
        return buildings_.at(static_cast<size_t>(index));
    }
    bool IsNormalBuilding(int32_t index) const { return index >= 0 && index < tuning_.buildingsCount; }

    // Whether the building's action can be paid now: state 1 always, state 2
    // when the stones cover the building cost, state 3 the upgrading cost.
    bool IsAvailable(int32_t index) const;
    // The stones cover a cost; a negative cost is never paid.
    bool CanPay(int32_t cost) const;
    // A building in state 2 whose cost the stones cover: a normal building
    // becomes 3 with its benefit at level 1 and unlocks the first locked
    // normal building, a super building becomes 4; the stones pay. False, and
    // nothing changes, otherwise. Answers through unlocked the building it
    // unlocked, or -1.
    bool Build(int32_t index, int32_t* unlocked = nullptr);
    // A normal building in state 3 whose upgrade the stones cover becomes 4
    // with its benefit at level 2; when every normal building is then complete
    // the first super building unlocks. False, and nothing changes, otherwise.
    bool Upgrade(int32_t index, int32_t* unlocked = nullptr);
    // The blueprint a solved minigame wins: a building in state 1 becomes 2.
    // False for a building in another state.
    bool GainBlueprint(int32_t index);

    // The building that the next solved minigame gives its blueprint to,
    // kept with the progress so that a minigame resumed after a restart still
    // gives it there; -1 for none, and for an index outside the buildings.
    void SetBlueprintBuilding(int32_t index);
    int32_t GetBlueprintBuilding() const { return blueprintBuilding_; }
    // The blueprint of a solved minigame goes to the chosen building when it
    // still waits for one (state 1); the choice is used up either way.
    // Answers the building that got it, or -1.
    int32_t GainChosenBlueprint();

    // Sets the records from the three lists, joined by ",": entry i gives
    // building i its state (an entry that is no state code it can have gives
    // Locked) and, for a normal building, its coins, which are 0 unless the
    // coins list holds one entry per normal building. Buildings without an
    // entry keep what they hold; entries beyond the last building are ignored.
    void ApplyStates(const std::string& states, const std::string& buildingCoins,
                     const std::string& upgradingCoins);
    // A new game's buildings: all locked without coins, then the default
    // states; no building is chosen for a blueprint.
    void ResetStates();

    Saved Capture() const;
    void Restore(const Saved& saved);
    void SaveToXml(kol::XmlNode& element) const { Capture().Write(element); }
    void LoadFromXml(const kol::XmlNode& element) { Restore(Saved::Read(element, tuning_.defaultStates)); }

private:
    size_t GetNormalCount() const { return static_cast<size_t>(std::max(tuning_.buildingsCount, 0)); }
    void PayStones(int32_t cost);
    void ApplyBenefit(int32_t index, int32_t level);
    // The state code of a saved entry; text that is not a number, and a code
    // the building cannot have, give Locked.
    int32_t ReadState(int32_t index, const std::string& text) const;

    GameState& state_;
    const BuildingsTuning& tuning_;
    std::vector<BuildingRecord> buildings_;
    int32_t blueprintBuilding_ = -1;
};

}  // namespace Ombrion
