#include "game/rules/MatchLogicTuning.h"

#include "engine/core/resources/ResourceLoader.h"

namespace Ombrion {

MatchLogicTuning ReadMatchLogicTuning(const kol::SettingsNode& jokerCombo) {
    MatchLogicTuning tuning;
    tuning.jokerThreshold1 = jokerCombo.GetInt("Joker1", tuning.jokerThreshold1);
    tuning.jokerThreshold2 = jokerCombo.GetInt("Joker2", tuning.jokerThreshold2);
    return tuning;
}

MatchLogicTuning ReadMatchLogicTuning() {
    return ReadMatchLogicTuning(*kol::GetSettings("project/Game/JokerCombo"));
}

}  // namespace Ombrion
