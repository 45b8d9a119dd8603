/*
 * Exit conditions asked before each frame. One ends a screen run when the screen closes, when the
 * context stops, or after a duration on the renderer's default clock. The other adds the running
 * flag to any condition.
 */
#include "engine/screens/ModalLoopExitConditions.h"

#include "engine/render/Renderer.h"

namespace kol {

DefaultExitCondition::DefaultExitCondition(const RefCounterPtr<Screen>& screen, double duration, double start)
    : screen_(screen), duration_(duration), start_(start) {}

bool DefaultExitCondition::ShouldExit() {
    if (!screen_->IsShown()) {
        return true;
    }
    GameContext& context = screen_->GetContext();
    if (!context.IsRunning()) {
        return true;
    }
    if (duration_ == 0.0) {
        return false;
    }
    const double now = context.GetRenderer()->GetDefaultClock()->time;
    // With start 5.0 and duration 2.0, the run ends once the clock reads 7.0 or more.
    return now - start_ >= duration_;
}

ValidatedExitCondition::ValidatedExitCondition(GameContext& context, ModalLoopExitCondition& inner)
    : context_(context), inner_(inner) {}

bool ValidatedExitCondition::ShouldExit() {
    return inner_.ShouldExit() || !context_.IsRunning();
}

}  // namespace kol
