#include "game/state/TutorialIds.h"

namespace Ombrion {

std::string GetTileTutorialId(int32_t layers) {
    return "howtoplay_tile" + std::to_string(layers);
}

std::string GetChainTutorialId(int32_t chains) {
    return "howtoplay_chain" + std::to_string(chains);
}

std::string GetJokerTutorialId(int32_t joker) {
    return "howtoplay_joker" + std::to_string(joker);
}

std::string GetFormFactorTutorialId(const std::string& id, bool desktop) {
    return id + (desktop ? "_PC" : "_GameCenter");
}

std::string GetTutorialTextId(const std::string& id) {
    return "Tutorial/" + id;
}

std::vector<std::string> ListBoardTutorialIds() {
    std::vector<std::string> ids = {kFirstMoveTutorial, kResourceTargetsTutorial, kMinigameTutorial,
                                    kEnergyTutorial,    kNoEnergyTutorial,        kBuildingStoneTutorial};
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

}  // namespace Ombrion
