/*
 * Tests the Renderer base behaviour through a RecordingRenderer on a 640x480 TestWindow. It covers
 * the frame-time sampler behind renderer clocks, clock skipping and pausing, and frame and draw
 * counting. It also covers render-target switching, the order of sink events and world projection
 * handling. The fixture's FakeClock supplies the time, and PresentAfter moves it before each
 * Present, so every expected clock value follows from the steps of its test. RendererEventRecorder
 * turns sink callbacks into strings so a test can compare a whole event sequence at once.
 */
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/testing/FakeClock.h"
#include "engine/platform/testing/TestWindow.h"
#include "engine/render/FrameTimeSampler.h"
#include "engine/render/testing/RecordingRenderer.h"

namespace kol {
namespace {

using testing::FakeClock;
using testing::RecordingRenderer;
using testing::TestWindow;

TEST(FrameTimeSampler, GivesTheMedianOfTheLastThreeFramesCapped) {
    FakeClock clock;
    clock.time = 100.0;
    FrameTimeSampler sampler;
    EXPECT_FLOAT_EQ(sampler.Sample(), 0.0f);  // window 0
    clock.time += 0.010;
    EXPECT_FLOAT_EQ(sampler.Sample(), 0.010f);  // 0, 0.010: the larger
    clock.time += 0.030;
    EXPECT_FLOAT_EQ(sampler.Sample(), 0.010f);  // 0, 0.010, 0.030
    clock.time += 0.020;
    EXPECT_FLOAT_EQ(sampler.Sample(), 0.020f);  // 0.010, 0.030, 0.020
    clock.time += 2.0;
    EXPECT_FLOAT_EQ(sampler.Sample(), 0.030f);  // one stall is outvoted
    clock.time += 2.0;
    EXPECT_FLOAT_EQ(sampler.Sample(), 0.05f);  // two are capped
}

// Records the renderer's events as text.
class RendererEventRecorder : public RendererEventSink {
public:
    // Registers itself on construction and unregisters on destruction, so it must not outlive the
    // renderer it refers to. Copying is deleted so that no second object shares that registration.
    explicit RendererEventRecorder(Renderer& renderer) : renderer_(renderer) { renderer_.AddSink(this); }
    ~RendererEventRecorder() override { renderer_.RemoveSink(this); }
    RendererEventRecorder(const RendererEventRecorder&) = delete;
    RendererEventRecorder& operator=(const RendererEventRecorder&) = delete;

    void OnBeginFrame(Renderer*) override { events.push_back("BeginFrame"); }
    void OnEndFrame(Renderer*) override { events.push_back("EndFrame"); }
    void OnWorldProjectionChanged(Renderer*, int changes) override {
        events.push_back("Projection " + std::to_string(changes));
    }
    // Records the alpha the renderer holds when the callback runs. This shows whether the event
    // fires before or after the new value is stored.
    void OnStateChanging(Renderer* renderer) override {
        events.push_back("StateChanging alpha " + std::to_string(renderer->GetAlpha()));
    }
    void OnPresent(Renderer* renderer) override {
        // Records the frame number at the moment the event fires.
        events.push_back("Present " + std::to_string(renderer->GetFrameNumber()));
    }

    std::vector<std::string> events;

private:
    Renderer& renderer_;
};

class RendererTest : public ::testing::Test {
protected:
    // One shown frame after the clock moved by dt.
    void PresentAfter(double dt) {
        clock.time += dt;
        renderer->Present();
    }

    // Declared before window and renderer, so the clock is built before them and destroyed after
    // them.
    FakeClock clock;
    RefCounterPtr<TestWindow> window = MakeRef<TestWindow>(VideoMode{640, 480, 32});
    RefCounterPtr<RecordingRenderer> renderer = MakeRef<RecordingRenderer>(window);
};

TEST_F(RendererTest, ClocksAdvanceBySmoothedFrameTimeAfterSkippingTheirFirstPresent) {
    // Refers to the renderer's own default clock, so its fields change as the renderer updates
    // them.
    const RefCounterPtr<RendererClock>& clock0 = renderer->GetDefaultClock();
    PresentAfter(0.0);
    // Every clock skips its first present, so the default clock stays at 0.
    EXPECT_EQ(clock0->time, 0.0f);  // skipped
    PresentAfter(0.020);
    // The sampler's window is 0 and 0.020 here, and the larger value is 0.020.
    EXPECT_FLOAT_EQ(clock0->time, 0.020f);
    EXPECT_FLOAT_EQ(clock0->delta, 0.020f);
    // A clock created between presents also skips the next present. The default clock reaches
    // 0.040 while this one stays at 0.
    const RefCounterPtr<RendererClock> late = renderer->CreateClock();
    PresentAfter(0.020);
    EXPECT_FLOAT_EQ(clock0->time, 0.040f);
    EXPECT_EQ(late->time, 0.0f);
    PresentAfter(0.020);
    EXPECT_FLOAT_EQ(late->time, 0.020f);
}

TEST_F(RendererTest, APausedClockKeepsItsSkipFlagUntilItRunsAgain) {
    const RefCounterPtr<RendererClock> clock0 = renderer->CreateClock();
    // While paused, the clock neither advances nor clears its skip flag.
    clock0->pauseCount = 1;
    PresentAfter(0.010);
    PresentAfter(0.010);
    EXPECT_TRUE(clock0->skip);
    EXPECT_EQ(clock0->time, 0.0f);
    clock0->pauseCount = 0;
    // The first present after resuming only clears the skip flag. The time moves on the present
    // after that.
    PresentAfter(0.010);
    EXPECT_FALSE(clock0->skip);
    EXPECT_EQ(clock0->time, 0.0f);
    PresentAfter(0.010);
    EXPECT_FLOAT_EQ(clock0->time, 0.010f);
}

TEST_F(RendererTest, AnErasedClockStandsStill) {
    const RefCounterPtr<RendererClock> erased = renderer->CreateClock();
    // The skip flag is cleared by hand, so a clock that stands still proves the erase rather than
    // a skipped present.
    erased->skip = false;
    renderer->EraseClock(erased.Get());
    PresentAfter(0.010);
    PresentAfter(0.010);
    EXPECT_EQ(erased->time, 0.0f);
}

TEST_F(RendererTest, OnlyTheWindowTargetCountsFrames) {
    // The count starts at -1, and the first window present makes it 0.
    EXPECT_EQ(renderer->GetFrameNumber(), -1);
    PresentAfter(0.010);
    EXPECT_EQ(renderer->GetFrameNumber(), 0);
    RefCounterPtr<RenderTarget> target;
    renderer->GetGraphicFactory().CreateRenderTarget(false, {32, 32}, target);
    // SetRenderTarget returns the target it replaced, here the window's 640x480 one.
    const RefCounterPtr<RenderTarget> windowTarget = renderer->SetRenderTarget(target);
    EXPECT_EQ(windowTarget->GetSize(), (IntSize{640, 480}));
    EXPECT_EQ(target->GetSize(), (IntSize{32, 32}));
    PresentAfter(0.010);
    // A present into the texture target leaves the frame number unchanged. The recording
    // renderer's present counter still counts it and reaches 3 by the end.
    EXPECT_EQ(renderer->GetFrameNumber(), 0);
    // Passing nullptr returns to the window target and gives back the target it replaced.
    EXPECT_EQ(renderer->SetRenderTarget(nullptr), target);
    EXPECT_EQ(renderer->GetRenderTarget(), windowTarget);
    PresentAfter(0.010);
    EXPECT_EQ(renderer->GetFrameNumber(), 1);
    EXPECT_EQ(renderer->presents, 3);
}

TEST_F(RendererTest, DrawStampsCountLayersAndDrawsWithinAFrame) {
    // A stamp holds the frame, layer and draw. The first draw of the first layer before any
    // present is {-1, 0, 1}.
    EXPECT_EQ(renderer->TakeDrawStamp(), (DrawStamp{-1, 0, 1}));
    renderer->AdvanceLayer();
    // AdvanceLayer raises the layer and restarts the draw count at 1.
    EXPECT_EQ(renderer->TakeDrawStamp(), (DrawStamp{-1, 1, 1}));
    EXPECT_EQ(renderer->TakeDrawStamp(), (DrawStamp{-1, 1, 2}));
    PresentAfter(0.010);
    // A present moves to frame 0 and resets the layer and draw counts.
    EXPECT_EQ(renderer->TakeDrawStamp(), (DrawStamp{0, 0, 1}));
}

TEST_F(RendererTest, FiresFrameEventsInOrder) {
    RendererEventRecorder recorder(*renderer);
    ASSERT_TRUE(renderer->BeginFrame());
    renderer->EndFrame();
    PresentAfter(0.010);
    // Present reports -1, so its event fires before the frame number advances.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"BeginFrame", "EndFrame", "Present -1"}));
}

TEST_F(RendererTest, StateChangesAreAnnouncedBeforeTheValueChanges) {
    RendererEventRecorder recorder(*renderer);
    EXPECT_EQ(renderer->SetAlpha(0.5f), 1.0f);
    EXPECT_EQ(renderer->SetAlpha(0.25f), 0.5f);
    const FloatPoint previous = renderer->SetOrigin(0.5f, 0.25f);
    EXPECT_EQ(previous.x, 0.0f);
    EXPECT_EQ(renderer->GetOrigin().y, 0.25f);
    // The third event comes from SetOrigin and shows alpha 0.25, so origin changes are announced
    // as well.
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"StateChanging alpha 1.000000", "StateChanging alpha 0.500000",
                                        "StateChanging alpha 0.250000"}));
}

TEST_F(RendererTest, SetWorldProjectionSwitchesAndRestoresTheDefault) {
    RendererEventRecorder recorder(*renderer);
    const RefCounterPtr<WorldProjection> original = renderer->GetDefaultProjection();
    EXPECT_EQ(renderer->GetWorldProjection(), original);
    const RefCounterPtr<WorldProjection> screen = MakeRef<WorldProjection>(FloatRect{0, 0, 1024, 768});
    EXPECT_EQ(renderer->SetWorldProjection(screen), original);
    // Only the first call fired "Projection 3".
    EXPECT_EQ(renderer->SetWorldProjection(screen), screen);  // already current: nothing fires
    // The renderer follows the current projection only.
    original->GetWorldView().SetRect({0, 0, 10, 10});
    screen->GetWorldView().SetRect({0, 0, 800, 600});
    // Passing nullptr restores the default projection and fires "Projection 3" again.
    EXPECT_EQ(renderer->SetWorldProjection(nullptr), screen);
    EXPECT_EQ(renderer->GetWorldProjection(), original);
    // screen is no longer current, so this edit fires nothing.
    screen->GetWorldView().SetRect({0, 0, 10, 10});
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"Projection 3", "Projection 1", "Projection 3"}));
}

TEST_F(RendererTest, AResizeGivesTheDefaultProjectionTheWindowsSize) {
    const WorldView& view = renderer->GetDefaultProjection()->GetWorldView();
    EXPECT_EQ(view.GetVisibleRect(), (FloatRect{0, 0, 640, 480}));
    RendererEventRecorder recorder(*renderer);
    // The resize sets the default projection's visible rect to the new size and fires one
    // "Projection 1". The factory's window size follows as well.
    window->SetVideoMode({1024, 768, 32}, false);
    EXPECT_EQ(view.GetVisibleRect(), (FloatRect{0, 0, 1024, 768}));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"Projection 1"}));
    EXPECT_EQ(renderer->GetGraphicFactory().GetWindowSize(), (IntSize{1024, 768}));
}

TEST_F(RendererTest, TheBaseThreadContextIsTheRendererItself) {
    RefCounterPtr<ThreadSyncEvent> event;
    // The base renderer hands back its own address as the context and leaves the event null.
    EXPECT_EQ(renderer->AcquireThreadContext(event), reinterpret_cast<uintptr_t>(renderer.Get()));
    EXPECT_FALSE(event);
}

}  // namespace
}  // namespace kol
