#pragma once

#include <string>

#include "engine/core/base/RefCounter.h"

namespace Ombrion {
struct GameStateTuning;
}

namespace kol::impl {

// Reads the game's tuning and its level files from the resource loader's
// current data as the game does while it loads, with the same checks: the
// error the game would stop with (naming the key at fault), or "" when they
// read.
std::string CheckGameTuning();

// The same, keeping the tuning read when there is no error.
std::string ReadGameTuning(RefCounterPtr<Ombrion::GameStateTuning>& tuning);

}  // namespace kol::impl
