#include "game/state/GameStateTuning.h"

// Placeholder until the tuning reader is built.
namespace Ombrion {

std::string GetLevelFolder() {
    return "xml/levels";
}
std::string GetLevelResourceName(int32_t) {
    return {};
}
kol::RefCounterPtr<GameStateTuning> ReadGameStateTuning(kol::ProgressInfo&) {
    return {};
}
void CheckGameStateTuning(const GameStateTuning&) {}

}  // namespace Ombrion
