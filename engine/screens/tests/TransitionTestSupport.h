#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/base/Color.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/render/Renderer.h"
#include "engine/render/testing/RecordingRenderer.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/Screen.h"
#include "engine/screens/ScreenEventSink.h"
#include "engine/screens/ScreenTransition.h"
#include "engine/screens/ScreenTransitionDescription.h"
#include "engine/screens/testing/GameContextTestEnvironment.h"

namespace kol {

inline std::ostream& operator<<(std::ostream& out, const FloatPoint& point) {
    return out << "(" << point.x << ", " << point.y << ")";
}

}  // namespace kol

namespace kol::testing {

// A transition description as a screen's settings give it.
ScreenTransitionDescription DescribeTransition(const std::string& typeName, float duration);

// Lines such as "A render" or "B open finished", in the order things happened.
using Trace = std::vector<std::string>;

// The name a test gave a traced screen, "sequence" for a transition sequence, "?" for others.
std::string NameOf(const Screen* screen);

// A rectangle of one colour, in world units.
struct ColoredRect {
    FloatRect rect;
    Color color;
};

// A screen under a name that writes its updates, preparations, renders,
// reloads and destruction into a trace. It remembers the renderer's alpha and
// origin of its last render and draws its rectangles in order. Its bounds are
// the window's unless a test sets them.
class TracedScreen : public Screen {
public:
    TracedScreen(const RefCounterPtr<GameContext>& context, std::string name, Trace& trace);
    ~TracedScreen() override;

    const std::string& GetName() const { return name_; }
    void Update() override;
    void PrepareRender() override;
    void Render() override;
    void Reload(ProgressInfo progress) override;
    bool IsTransparent() const override { return !opaque; }
    FloatRect GetBounds() const override { return bounds ? *bounds : GetWindowBounds(); }

    bool opaque = true;
    std::optional<FloatRect> bounds;
    std::vector<ColoredRect> rects;
    float renderedAlpha = -1.0f;
    FloatPoint renderedOrigin{-1.0f, -1.0f};
    int updates = 0;
    int renders = 0;

private:
    std::string name_;
    Trace& trace_;
};

// Writes the screen events it hears as "<screen> <event>" into a trace; the
// updates only when asked to.
class TracingListener : public ScreenEventSink {
public:
    explicit TracingListener(Trace& trace, bool withUpdates = false)
        : trace_(trace), withUpdates_(withUpdates) {}

    void OnScreenShow(Screen* screen, int parameter) override;
    void OnScreenClose(Screen* screen) override;
    void OnScreenShown(Screen* screen) override;
    void OnScreenHidden(Screen* screen) override;
    void OnScreenActivated(Screen* screen) override;
    void OnScreenDeactivated(Screen* screen) override;
    void OnTransitionStarted(Screen* screen, ScreenTransition& transition) override;
    void OnTransitionFinished(Screen* screen, ScreenTransition& transition) override;
    void OnScreenUpdate(Screen* screen, float seconds) override;
    void OnScreenReplaced(Screen* screen, Screen* replacement) override;

private:
    void Write(const Screen* screen, const std::string& event) {
        trace_.push_back(NameOf(screen) + " " + event);
    }

    Trace& trace_;
    bool withUpdates_;
};

// The lines of the trace since the last call.
inline Trace Take(Trace& trace) {
    return std::exchange(trace, {});
}

// A game context over the display-less environment with an 800 x 600 window
// whose world is its pixels, released before the environment goes.
class TransitionTest : public ::testing::Test {
protected:
    void TearDown() override;

    GameContext& MakeContext(TestRenderer renderer = TestRenderer::Recording);
    RefCounterPtr<TracedScreen> MakeScreen(const std::string& name);
    // A screen whose own open and close transitions are of the kinds named.
    RefCounterPtr<TracedScreen> MakeScreen(const std::string& name, const std::string& open,
                                           const std::string& close, float duration);
    // The recording renderer of a context made with it.
    RecordingRenderer& GetRecordingRenderer() const;
    // A present of the renderer: every clock advances by the seconds, except
    // clocks made since the last one, which only start to run.
    void AdvanceClocks(float seconds) const { context_->GetRenderer()->AdvanceClocks(seconds); }

    GameContextTestEnvironment environment_;
    RefCounterPtr<GameContext> context_;
    Trace trace_;
};

}  // namespace kol::testing
