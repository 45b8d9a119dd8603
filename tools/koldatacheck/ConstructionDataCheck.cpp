/*
 * Gathers the ids of the project texts that the city's screens look up into one list, then checks
 * those ids and a fixed list of sound events through shared helpers. The tuning overload fills the
 * list in a fixed order: building texts, then tool benefit texts, coin texts, the fixed caption,
 * tutorial texts and story texts. The whole list goes to CheckProjectTexts only at the end. The
 * overload without a tuning reads the game tuning first and runs the check only when that read
 * succeeds.
 */
#include "tools/koldatacheck/ConstructionDataCheck.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/core/resources/SettingsStore.h"
#include "game/state/GameStateTuning.h"
#include "game/state/TutorialIds.h"
#include "tools/koldatacheck/DataPresence.h"
#include "tools/koldatacheck/GameTuningCheck.h"

namespace kol::impl {

namespace {

constexpr const char kStoryData[] = "project/StoryData/";

// The construction screen's and its map's sounds, and the chooser's click.
const std::vector<std::string> kConstructionSounds = {"newstone",
                                                      "constr_building",
                                                      "building_complete",
                                                      "zoomout",
                                                      "interface_movein",
                                                      "interface_moveout",
                                                      "buildingside_unlock",
                                                      "buildingside_lastbuilding_unlock",
                                                      "construction_upgrade",
                                                      "building_locked",
                                                      "click"};

// Two tool benefits with the same text key would otherwise add the same ids twice and report the
// same missing text twice.
void AddOnce(std::vector<std::string>& ids, const std::string& id) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
        ids.push_back(id);
    }
}

void AddBuildingTexts(const Ombrion::BuildingsTuning& buildings, std::vector<std::string>& ids) {
    // Regular and super buildings are numbered in one series from 1. For example, 4 regular
    // buildings and 1 super building give building1 to building5, which is 15 ids.
    const int32_t count = buildings.buildingsCount + buildings.superBuildingsCount;
    for (int32_t number = 1; number <= count; ++number) {
        for (const char* part : {"/Name", "/Description", "/Benefit"}) {
            ids.push_back("Buildings/building" + std::to_string(number) + part);
        }
    }
}

// A tool's key as the side panels build it: the time tool's building gives
// the clock in timed play and the octopus without time, each with texts of
// its own.
void AddBenefitTexts(const Ombrion::BuildingsTuning& buildings, std::vector<std::string>& ids) {
    for (const Ombrion::BuildingBenefit& benefit : buildings.benefits) {
        if (benefit.kind != Ombrion::BuildingBenefit::Tool) {
            continue;
        }
        // The "Tool2" key is never looked up on its own; only its timed and zen variants are
        // added.
        const std::vector<std::string> keys = benefit.text == "Tool2"
                                                  ? std::vector<std::string>{"Tool2_timed", "Tool2_zen"}
                                                  : std::vector<std::string>{benefit.text};
        for (const std::string& key : keys) {
            AddOnce(ids, kBenefitTextPrefix + key + "_normal");
            AddOnce(ids, kBenefitTextPrefix + key + "_upgrade");
        }
    }
}

// A "Gold" building shows the coin it moves to and the coin it reached:
// "Coin<k>" for the k-th crystal.
void AddCoinTexts(const Ombrion::GameStateTuning& tuning, std::vector<std::string>& ids) {
    const std::vector<Ombrion::BuildingBenefit>& benefits = tuning.buildings.benefits;
    const bool anyGold = std::any_of(benefits.begin(), benefits.end(), [](const Ombrion::BuildingBenefit& b) {
        return b.kind == Ombrion::BuildingBenefit::Gold;
    });
    if (!anyGold) {
        return;
    }
    // Crystals are numbered from 1. For example, 3 crystal values give Coin1, Coin2 and Coin3,
    // followed by Coin_Upgrade.
    for (size_t crystal = 1; crystal <= tuning.crystalValues.size(); ++crystal) {
        ids.push_back("Coins/Coin" + std::to_string(crystal));
    }
    ids.push_back("Coins/Coin_Upgrade");
}

// Each story's text, through its "TextId"; a story without one is a failure
// of its own.
void AddStoryTexts(std::vector<std::string>& ids, GameDataFailures& failures) {
    const RefCounterPtr<SettingsStore> store = ResourceLoader::GetInstance()->GetSettingsStore();
    for (const std::string& story : Ombrion::ListStoryIds()) {
        RefCounterPtr<SettingsNode> node;
        // Starts as true so that a story with no settings node at all is reported the same way as
        // a node that lacks "TextId".
        bool missing = true;
        std::string textId;
        if (store->TryGetNode(kStoryData + story, node)) {
            textId = node->GetString("TextId", std::string(), &missing);
        }
        if (missing) {
            failures.push_back({GameDataRule::ConstructionTextMissing, kStoryData + story, "no \"TextId\""});
            continue;
        }
        // The text is looked up under the story's "TextId", not under the story id.
        ids.push_back("StoryData/" + textId);
    }
}

}  // namespace

void CheckConstructionData(const Ombrion::GameStateTuning& tuning, GameDataFailures& failures) {
    CheckSoundEvents(kConstructionSounds, GameDataRule::ConstructionSoundMissing, failures);
    std::vector<std::string> ids;
    AddBuildingTexts(tuning.buildings, ids);
    AddBenefitTexts(tuning.buildings, ids);
    AddCoinTexts(tuning, ids);
    ids.push_back("Screens/ConstructionUI/NotEnoughStonesLabel");
    for (const std::string& tutorial : Ombrion::ListMapTutorialIds()) {
        ids.push_back(Ombrion::GetTutorialTextId(tutorial));
    }
    AddStoryTexts(ids, failures);
    // Story failures have already been added by this point, so any missing text failures follow
    // them in the list.
    CheckProjectTexts(ids, GameDataRule::ConstructionTextMissing, failures);
}

void CheckConstructionData(GameDataFailures& failures) {
    RefCounterPtr<Ombrion::GameStateTuning> tuning;
    // Only an empty result from ReadGameTuning lets the check run; otherwise the tuning is never
    // used.
    if (ReadGameTuning(tuning).empty()) {
        CheckConstructionData(*tuning, failures);
    }
}

}  // namespace kol::impl
