#include "engine/screens/ScreenTransition.h"

namespace kol {

ScreenTransition::ScreenTransition(const RefCounterPtr<Screen>& screen, bool opening)
    : screen_(screen),
      opening_(opening),
      renderer_(screen->GetContext().GetRenderer()),
      clock_(renderer_->CreateClock()) {}

ScreenTransition::~ScreenTransition() {
    renderer_->EraseClock(clock_.Get());
}

bool ScreenTransition::Start() {
    screen_->OnTransitionStarted(*this);
    return true;
}

bool ScreenTransition::Finish() {
    if (!IsFinished()) {
        return false;
    }
    screen_->OnTransitionFinished(*this);
    return true;
}

void ScreenTransition::Update() {
    StartAndFinish();
    screen_->Update();
}

void ScreenTransition::Render() {
    screen_->Render();
}

// Each flag is set before its call: a listener that updates the transition
// again from inside the call does not start or finish it twice.
void ScreenTransition::StartAndFinish() {
    if (!started_) {
        started_ = true;
        started_ = Start();
    }
    if (started_ && !finished_) {
        finished_ = true;
        finished_ = Finish();
    }
}

}  // namespace kol
