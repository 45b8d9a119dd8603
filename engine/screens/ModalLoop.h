#pragma once

#include "engine/core/base/RefCounter.h"

namespace kol {

// Decides when a loop run ends; asked before every frame.
class ModalLoopExitCondition {
public:
    virtual ~ModalLoopExitCondition() = default;

    virtual bool ShouldExit() = 0;
};

// Runs frames until an exit condition holds. Runs nest: a handler called
// from inside a frame may start another run, which returns before the outer
// frame goes on.
class ModalLoop : public RefCounter {
public:
    // With limitFrameRate every frame lasts at least 1/60 s; with
    // waitWhileInactive a frame waits for one message while the window is
    // inactive.
    virtual void Run(ModalLoopExitCondition& condition, bool limitFrameRate, bool waitWhileInactive) = 0;
    // One step of the given length outside a run.
    virtual void Step(float seconds) = 0;
    virtual void PumpMessages(bool wait) = 0;
};

}  // namespace kol
