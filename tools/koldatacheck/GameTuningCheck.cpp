#include "tools/koldatacheck/GameTuningCheck.h"

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/Exception.h"
#include "game/state/GameStateTuning.h"

namespace kol::impl {

std::string CheckGameTuning() {
    try {
        ProgressInfo progress;
        Ombrion::ReadGameStateTuning(progress);
    } catch (const Exception& failure) {
        return failure.GetMessage();
    }
    return {};
}

}  // namespace kol::impl
