/*
 * Builds the tutorial and story ids from the header's constants and lists them by group.
 * ListAllTutorialIds joins the groups in a fixed order: board, tournament, tool, then map.
 */
#include "game/state/TutorialIds.h"

#include <algorithm>

#include "game/state/ToolRecord.h"

namespace Ombrion {

std::string GetTileTutorialId(int32_t layers) {
    // Two layers give "howtoplay_tile2".
    return "howtoplay_tile" + std::to_string(layers);
}

std::string GetChainTutorialId(int32_t chains) {
    return "howtoplay_chain" + std::to_string(chains);
}

std::string GetJokerTutorialId(int32_t joker) {
    return "howtoplay_joker" + std::to_string(joker);
}

std::string GetToolTutorialId(const std::string& toolTextName) {
    return "howtoplay_tool" + toolTextName + "_normal";
}

std::string GetFormFactorTutorialId(const std::string& id, bool desktop) {
    // The third tournament popup on the desktop becomes "howtoplay_tournament3_PC".
    return id + (desktop ? "_PC" : "_GameCenter");
}

std::string GetTutorialTextId(const std::string& id) {
    return "Tutorial/" + id;
}

std::vector<std::string> ListBoardTutorialIds() {
    std::vector<std::string> ids = {kFirstMoveTutorial, kResourceTargetsTutorial, kMinigameTutorial,
                                    kEnergyTutorial,    kNoEnergyTutorial,        kBuildingStoneTutorial};
    // The numbered ids follow the fixed ones: tiles 1 to 3, then chains 1 to 2, then jokers 1 to
    // 2.
    for (int32_t layers = 1; layers <= kMaxExplainedTileLayers; ++layers) {
        ids.push_back(GetTileTutorialId(layers));
    }
    for (int32_t chains = 1; chains <= kMaxExplainedChains; ++chains) {
        ids.push_back(GetChainTutorialId(chains));
    }
    for (int32_t joker = 1; joker <= kExplainedJokers; ++joker) {
        ids.push_back(GetJokerTutorialId(joker));
    }
    return ids;
}

std::vector<std::string> ListTournamentTutorialIds(bool desktop) {
    return {kTournamentFirstTutorial, kTournamentSecondTutorial,
            GetFormFactorTutorialId(kTournamentThirdTutorial, desktop)};
}

std::vector<std::string> ListToolTutorialIds() {
    std::vector<std::string> ids;
    for (int32_t kind = 0; kind < kToolCount; ++kind) {
        for (const bool timed : {true, false}) {
            const std::string id = GetToolTutorialId(GetToolTextName(kind, timed));
            // Most kinds give the same text name for both modes, and the Octopus repeats the Time
            // tool's two names. The check keeps each id once: "1", "2_timed", "2_zen", then "3" to
            // "8", which is nine hints before the later tools' popup.
            if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
                ids.push_back(id);
            }
        }
    }
    // The later-tools popup always comes last.
    ids.push_back(kLaterToolsTutorial);
    return ids;
}

std::vector<std::string> ListMapTutorialIds() {
    return {kMapTutorial, kMapUnlockTutorial, kMapUpgradeTutorial};
}

std::vector<std::string> ListAllTutorialIds(bool desktop) {
    std::vector<std::string> ids = ListBoardTutorialIds();
    for (const std::vector<std::string>& more :
         {ListTournamentTutorialIds(desktop), ListToolTutorialIds(), ListMapTutorialIds()}) {
        ids.insert(ids.end(), more.begin(), more.end());
    }
    return ids;
}

std::vector<std::string> ListStoryIds() {
    // The order is the city's story order: intro, first building, last building, outro.
    return {kIntroStory, kIntroConstructStory, kLastBuildingStory, kOutroStory};
}

}  // namespace Ombrion
