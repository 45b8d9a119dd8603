#pragma once

#include "engine/screens/ModalLoop.h"
#include "engine/screens/Screen.h"

namespace kol {

// A screen run ends when the screen is closed, when the context stops
// running, or, for a duration other than 0, once the renderer's main clock
// has advanced by the duration since the start.
class DefaultExitCondition : public ModalLoopExitCondition {
public:
    // The start is a time of the renderer's main clock, in seconds.
    DefaultExitCondition(const RefCounterPtr<Screen>& screen, double duration, double start);

    bool ShouldExit() override;

private:
    ScreenRefCounterPtr<Screen> screen_;
    double duration_;
    double start_;
};

// Another condition, or the context's running flag cleared.
class ValidatedExitCondition : public ModalLoopExitCondition {
public:
    // The inner condition outlives this one.
    ValidatedExitCondition(GameContext& context, ModalLoopExitCondition& inner);

    bool ShouldExit() override;

private:
    GameContext& context_;
    ModalLoopExitCondition& inner_;
};

}  // namespace kol
