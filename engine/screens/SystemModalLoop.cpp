#include "engine/screens/SystemModalLoop.h"

#include "engine/core/base/Clock.h"
#include "engine/platform/MessagePump.h"
#include "engine/render/Renderer.h"

namespace kol {

SystemModalLoop::SystemModalLoop(const RefCounterPtr<Screen>& root) : root_(root) {
    windowSubscription_ = EventSubscription(*root->GetContext().GetWindow(), this);
}

void SystemModalLoop::Run(ModalLoopExitCondition& condition, bool limitFrameRate, bool waitWhileInactive) {
    UpdateRoot();
    while (!condition.ShouldExit()) {
        RunFrame(waitWhileInactive);
        EndFrame(limitFrameRate);
    }
    DrawFrame();
    PresentFrame();
}

void SystemModalLoop::RunFrame(bool waitWhileInactive) {
    const Clock& clock = GetClock();
    PerformanceProfiler& profiler = root_->GetContext().GetRenderer()->GetProfiler();
    profiler.StartFrame(clock.GetTime());
    DrawFrame();
    profiler.SetDrawEnd(clock.GetTime());
    PumpMessages(waitWhileInactive);
    UpdateRoot();
    profiler.SetUpdateEnd(clock.GetTime());
    PresentFrame();
    if (profiler.FinishFrame(clock.GetTime())) {
        profiler.RecordFrame();
    }
}

void SystemModalLoop::EndFrame(bool limitFrameRate) {
    const Clock& clock = GetClock();
    double now = clock.GetTime();
    if (limitFrameRate && now - lastFrameTime_ < kFrameLength) {
        clock.Sleep(kFrameLength - (now - lastFrameTime_));
        now = clock.GetTime();
    }
    lastFrameTime_ = now;
}

void SystemModalLoop::Step(float seconds) {
    root_->GetContext().GetRenderer()->AdvanceClocks(seconds);
    PumpMessages(false);
    UpdateRoot();
    DrawFrame();
    PresentFrame();
}

void SystemModalLoop::PumpMessages(bool wait) {
    kol::PumpMessages(windowInactive_, wait);
}

// Nothing draws while the window suspends rendering. A lost device draws
// nothing either, but the frame still presents.
void SystemModalLoop::DrawFrame() {
    GameContext& context = root_->GetContext();
    if (context.GetWindow()->IsRenderingSuspended()) {
        return;
    }
    Renderer& renderer = *context.GetRenderer();
    // A device change asked for during the last frame (the middle buffer
    // turned off at present) takes effect before this one draws.
    renderer.ResetDeviceIfNeeded();
    const RefCounterPtr<Screen> root = root_.Hold();
    root->PrepareRender();
    if (renderer.BeginFrame()) {
        root->Render();
        renderer.EndFrame();
    }
}

void SystemModalLoop::PresentFrame() {
    GameContext& context = root_->GetContext();
    if (!context.GetWindow()->IsRenderingSuspended()) {
        context.GetRenderer()->Present();
    }
}

// The root may replace itself while it updates: it stays alive until its
// update has returned.
void SystemModalLoop::UpdateRoot() {
    const RefCounterPtr<Screen> root = root_.Hold();
    root->Update();
}

void SystemModalLoop::OnActivityChanged(Window* window) {
    windowInactive_ = !window->IsActive();
}

// The request may come while a frame waits for a message, handed over inside
// the wait as a message the system sends: the wait ends too, so that the run
// tests its exit condition again.
void SystemModalLoop::OnCloseRequest(Window* /*window*/, bool /*close*/) {
    root_->GetContext().SetRunning(false);
    WakeMessageWait();
}

}  // namespace kol
