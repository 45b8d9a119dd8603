/*
 * Runs the shared system modal loop over screens. Two scope guards set the current screen and the
 * screen's loop mark for one run, then restore the outer values in their destructors, so nested
 * runs and exceptions unwind them in order. RunUntil wraps the caller's condition so that a
 * cleared running flag also ends the run.
 */
#include "engine/screens/GameLoopRunner.h"

#include "engine/render/Renderer.h"
#include "engine/screens/ModalLoopExitConditions.h"

namespace kol {
namespace {

// Makes a screen the runner's current screen for one run.
class CurrentScreenScope {
public:
    CurrentScreenScope(ScreenRefCounterPtr<Screen>& current, Screen* screen)
        : current_(current), outer_(current) {
        // outer_ copied the previous screen before this Assign, so the destructor restores the
        // outer run's screen.
        current_.Assign(screen);
    }
    ~CurrentScreenScope() { current_ = outer_; }
    CurrentScreenScope(const CurrentScreenScope&) = delete;
    CurrentScreenScope& operator=(const CurrentScreenScope&) = delete;

private:
    ScreenRefCounterPtr<Screen>& current_;
    ScreenRefCounterPtr<Screen> outer_;
};

// Sets a screen's loop mark for one run.
class LoopMarkScope {
public:
    explicit LoopMarkScope(Screen& screen) : screen_(screen), outer_(screen.IsInLoop()) {
        screen_.SetInLoop(true);
    }
    ~LoopMarkScope() { screen_.SetInLoop(outer_); }
    LoopMarkScope(const LoopMarkScope&) = delete;
    LoopMarkScope& operator=(const LoopMarkScope&) = delete;

private:
    Screen& screen_;
    bool outer_;
};

}  // namespace

GameLoopRunner::GameLoopRunner(const RefCounterPtr<Screen>& root)
    : root_(root), loop_(MakeRef<SystemModalLoop>(root)) {}

void GameLoopRunner::RunScreen(const RefCounterPtr<Screen>& screen, int showParameter, double duration) {
    // A null screen means the root.
    const RefCounterPtr<Screen> target = screen ? screen : root_.Hold();
    GameContext& context = target->GetContext();
    const CurrentScreenScope current(current_, target.Get());
    target->Show(showParameter);
    // The start is read after Show, so the duration counts from the moment the screen was shown.
    DefaultExitCondition condition(target, duration, context.GetRenderer()->GetDefaultClock()->time);
    const LoopMarkScope mark(*target);
    loop_->Run(condition, context.IsFrameRateLimited(), true);
}

void GameLoopRunner::RunUntil(ModalLoopExitCondition& condition) {
    const RefCounterPtr<Screen> root = root_.Hold();
    const CurrentScreenScope current(current_, root.Get());
    const LoopMarkScope mark(*root);
    ValidatedExitCondition validated(root->GetContext(), condition);
    loop_->Run(validated, false, false);
}

}  // namespace kol
