#pragma once

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowEventSink.h"
#include "engine/screens/ModalLoop.h"
#include "engine/screens/Screen.h"

namespace kol {

// The desktop loop over a root screen. A frame draws the state of the last
// update, pumps the window messages, updates the root screen and presents,
// so the input and logic of one frame show in the next. It watches the
// window: while the window is inactive a run that may wait blocks for one
// message per frame, and a close request clears the context's running flag,
// which ends every run in turn.
class SystemModalLoop : public ModalLoop, public WindowEventSink {
public:
    // The shortest frame while the frame rate is limited.
    static constexpr double kFrameLength = 1.0 / 60.0;

    explicit SystemModalLoop(const RefCounterPtr<Screen>& root);

    // Updates the root once, runs frames until the condition holds, then
    // draws and presents once more so that the last update is on screen.
    void Run(ModalLoopExitCondition& condition, bool limitFrameRate, bool waitWhileInactive) override;
    // Advances the renderer's clocks by the seconds, pumps without waiting,
    // updates, draws and presents; no profiler record, no sleep.
    void Step(float seconds) override;
    // Waits for one message only when asked to and the window is inactive.
    void PumpMessages(bool wait) override;

    void OnActivityChanged(Window* window) override;
    void OnCloseRequest(Window* window, bool close) override;

private:
    void RunFrame(bool waitWhileInactive);
    // Stays at 1/60 s past the last frame's end when the limit is on.
    void EndFrame(bool limitFrameRate);
    void DrawFrame();
    void PresentFrame();
    void UpdateRoot();

    ScreenRefCounterPtr<Screen> root_;
    bool windowInactive_ = false;
    double lastFrameTime_ = 0.0;
    EventSubscription windowSubscription_;
};

}  // namespace kol
