#pragma once

#include "engine/core/base/RefCounter.h"
#include "engine/screens/ModalLoop.h"
#include "engine/screens/Screen.h"
#include "engine/screens/SystemModalLoop.h"

namespace kol {

// Runs the main loop over the root screen, for a screen or until a
// condition holds. Runs nest; each remembers the current screen and the
// screen's loop mark and puts them back when it returns, however it ends.
class GameLoopRunner : public RefCounter {
public:
    explicit GameLoopRunner(const RefCounterPtr<Screen>& root);

    // Shows the screen (null: the root) with the parameter and runs frames
    // until it is closed, the context stops running, or the duration (0: no
    // limit) of the renderer's main clock is over. Does not close the screen.
    void RunScreen(const RefCounterPtr<Screen>& screen, int showParameter, double duration);
    // Runs frames over the root until the condition holds or the context
    // stops running, never limiting the frame rate nor waiting for messages.
    void RunUntil(ModalLoopExitCondition& condition);

    SystemModalLoop& GetLoop() const { return *loop_; }
    // The screen of the innermost run; null while none runs.
    Screen* GetCurrentScreen() const { return current_.Get(); }

private:
    ScreenRefCounterPtr<Screen> root_;
    ScreenRefCounterPtr<Screen> current_;
    RefCounterPtr<SystemModalLoop> loop_;
};

}  // namespace kol
