#pragma once

#include "engine/screens/ScreenTransition.h"
#include "engine/screens/TransitionProgress.h"

namespace kol {

// A transition that takes time: its progress runs from 0 to 1 when it opens
// and from 1 to 0 when it closes, by its clock over its duration (see
// TransitionProgress). An opening screen is told that its transition started
// before the first progress step, a closing one after it; so a closing screen
// is told that it finished in the update in which the transition finishes,
// an opening one in the update after. The base of the fades, the moves and
// the game's own transitions, which call this Update from theirs.
class ScreenTransitionImpl : public ScreenTransition {
public:
    ScreenTransitionImpl(const RefCounterPtr<Screen>& screen, bool opening, float duration);

    bool IsFinished() const override { return progress_.IsFinished(); }
    void Update() override;

    float GetProgress() const { return progress_.GetValue(); }

private:
    TransitionProgress progress_;
};

}  // namespace kol
