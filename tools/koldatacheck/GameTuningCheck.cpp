/*
 * Runs the game's own tuning read and turns any engine Exception it throws into its message; an
 * empty string means the read succeeded.
 */
#include "tools/koldatacheck/GameTuningCheck.h"

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/Exception.h"
#include "game/state/GameStateTuning.h"

namespace kol::impl {

std::string CheckGameTuning() {
    // Only the message matters here; the tuning read is dropped.
    RefCounterPtr<Ombrion::GameStateTuning> tuning;
    return ReadGameTuning(tuning);
}

std::string ReadGameTuning(RefCounterPtr<Ombrion::GameStateTuning>& tuning) {
    try {
        ProgressInfo progress;
        tuning = Ombrion::ReadGameStateTuning(progress);
    } catch (const Exception& failure) {
        return failure.GetMessage();
    }
    return {};
}

}  // namespace kol::impl
