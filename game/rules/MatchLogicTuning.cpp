/*
 * Builds the tuning from the JokerCombo settings node, where a missing "Joker1" or "Joker2" keeps
 * its built-in threshold; the no-argument form reads the loader's settings.
 */
#include "game/rules/MatchLogicTuning.h"

#include "engine/core/resources/ResourceLoader.h"

namespace Ombrion {

MatchLogicTuning ReadMatchLogicTuning(const kol::SettingsNode& jokerCombo) {
    return {jokerCombo.GetInt("Joker1", MatchLogicTuning::kDefaultJokerThreshold1),
            jokerCombo.GetInt("Joker2", MatchLogicTuning::kDefaultJokerThreshold2)};
}

MatchLogicTuning ReadMatchLogicTuning() {
    return ReadMatchLogicTuning(*kol::GetSettings("project/Game/JokerCombo"));
}

}  // namespace Ombrion
