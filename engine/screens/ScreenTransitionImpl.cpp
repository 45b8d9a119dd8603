/*
 * Steps a timed transition's progress once per update, around the base update that tells the
 * screen.
 */
#include "engine/screens/ScreenTransitionImpl.h"

namespace kol {

ScreenTransitionImpl::ScreenTransitionImpl(const RefCounterPtr<Screen>& screen, bool opening, float duration)
    : ScreenTransition(screen, opening), progress_(opening, duration) {}

void ScreenTransitionImpl::Update() {
    if (IsOpening()) {
        ScreenTransition::Update();
    }
    // The step uses the transition clock's delta since the last update.
    progress_.Step(GetClockDelta());
    if (!IsOpening()) {
        ScreenTransition::Update();
    }
}

}  // namespace kol
