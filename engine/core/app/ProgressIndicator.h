#pragma once

#include "engine/core/base/RefCounter.h"

namespace kol {

// Shows the progress of a long load: a loading screen's bar, a wait cursor.
class ProgressIndicator : public RefCounter {
public:
    // The progress of the whole load, 0 to 1.
    virtual void SetProgress(float value) = 0;
    // An extra notification passed on by ProgressInfo::Signal.
    virtual void OnSignal(int /*signal*/) {}
};

}  // namespace kol
