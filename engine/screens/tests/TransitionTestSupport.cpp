/*
 * Test helpers for the screen-transition tests that record what screens and the sequence do as
 * lines of text in one shared trace. Each TracedScreen appends its own calls to that trace, and
 * each TracingListener appends the events it hears. The TransitionTest fixture owns the trace and
 * the context, and it builds the screens from it. A screen holds the trace by reference and still
 * writes to it from its destructor, so the trace must outlive every screen made from it.
 */
#include "engine/screens/tests/TransitionTestSupport.h"

#include <cstdio>

#include "engine/graphics/FillRect.h"
#include "engine/screens/ScreenTransitionType.h"
#include "engine/screens/TransitionSequence.h"

namespace kol::testing {
namespace {

std::string FormatNumber(float value) {
    char text[32];
    // %g drops trailing zeros, so 0.25 prints as "0.25" and 1 as "1", which keeps the expected
    // trace lines short.
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    return text;
}

}  // namespace

ScreenTransitionDescription DescribeTransition(const std::string& typeName, float duration) {
    ScreenTransitionDescription description;
    description.typeName = typeName;
    // The kind is derived from the name with the same lookup used for real descriptions, so "fade"
    // and "Fade" give the same kind.
    description.type = GetScreenTransitionType(typeName);
    description.duration = duration;
    return description;
}

std::string NameOf(const Screen* screen) {
    if (const auto* traced = dynamic_cast<const TracedScreen*>(screen)) {
        return traced->GetName();
    }
    // Any other screen, or a null pointer, is named "?".
    return dynamic_cast<const impl::TransitionSequence*>(screen) != nullptr ? "sequence" : "?";
}

TracedScreen::TracedScreen(const RefCounterPtr<GameContext>& context, std::string name, Trace& trace)
    : Screen(context), name_(std::move(name)), trace_(trace) {}

TracedScreen::~TracedScreen() {
    trace_.push_back(name_ + " destroyed");
}

void TracedScreen::Update() {
    ++updates;
    trace_.push_back(name_ + " update");
    // The screen's own line is recorded before the base update, so any trace lines the base
    // produces come after it.
    Screen::Update();
}

void TracedScreen::PrepareRender() {
    trace_.push_back(name_ + " prepare");
}

void TracedScreen::Render() {
    // The alpha and origin are read after the base render, so they are the values the renderer
    // holds when the rectangles are drawn; a cross-fade at its midpoint reads 0.5.
    Screen::Render();
    ++renders;
    Renderer& renderer = *GetContext().GetRenderer();
    renderedAlpha = renderer.GetAlpha();
    renderedOrigin = renderer.GetOrigin();
    trace_.push_back(name_ + " render");
    for (const ColoredRect& drawn : rects) {
        const FloatRect& area = drawn.rect;
        // Width and height come from the edges: {80, 200, 280, 400} gives a 200 by 200 fill placed
        // at (80, 200).
        FillRect fill(GetContext().GetRenderer(), area.right - area.left, area.bottom - area.top,
                      drawn.color);
        fill.GetPlacement().positions[0] = {area.left, area.top};
        fill.Draw();
    }
}

void TracedScreen::Reload(ProgressInfo /*progress*/) {
    trace_.push_back(name_ + " reload");
}

void TracingListener::OnScreenShow(Screen* screen, int parameter) {
    Write(screen, "show " + std::to_string(parameter));
}
void TracingListener::OnScreenClose(Screen* screen) {
    Write(screen, "close");
}
void TracingListener::OnScreenShown(Screen* screen) {
    Write(screen, "shown");
}
void TracingListener::OnScreenHidden(Screen* screen) {
    Write(screen, "hidden");
}
void TracingListener::OnScreenActivated(Screen* screen) {
    Write(screen, "activated");
}
void TracingListener::OnScreenDeactivated(Screen* screen) {
    Write(screen, "deactivated");
}
void TracingListener::OnTransitionStarted(Screen* screen, ScreenTransition& transition) {
    Write(screen, transition.IsOpening() ? "open started" : "close started");
}
void TracingListener::OnTransitionFinished(Screen* screen, ScreenTransition& transition) {
    Write(screen, transition.IsOpening() ? "open finished" : "close finished");
}
void TracingListener::OnScreenUpdate(Screen* screen, float seconds) {
    // Update lines are written only when the listener was made with withUpdates_ set.
    if (withUpdates_) {
        Write(screen, "updated " + FormatNumber(seconds));
    }
}
void TracingListener::OnScreenReplaced(Screen* screen, Screen* replacement) {
    Write(screen, "replaced by " + NameOf(replacement));
}

void TransitionTest::TearDown() {
    context_.Reset();
}

GameContext& TransitionTest::MakeContext(TestRenderer renderer) {
    // The settings are written before the context is created and fix an 800x600 window and game
    // world, the size the full-screen rectangles in the tests cover.
    environment_.GetData().WriteFrameworkSettings(
        "<GameContext><Window><Fullscreen>false</Fullscreen>"
        "<Resolutions><FixedModes>800x600</FixedModes></Resolutions></Window>"
        "<GameWorld><Width>800</Width><Height>600</Height></GameWorld></GameContext>");
    context_ = environment_.CreateContext(renderer);
    return *context_;
}

RefCounterPtr<TracedScreen> TransitionTest::MakeScreen(const std::string& name) {
    return MakeRef<TracedScreen>(context_, name, trace_);
}

RefCounterPtr<TracedScreen> TransitionTest::MakeScreen(const std::string& name, const std::string& open,
                                                       const std::string& close, float duration) {
    RefCounterPtr<TracedScreen> screen = MakeScreen(name);
    // The opening and closing descriptions share one duration.
    screen->SetTransitionDescription(Screen::kOpenTransition, DescribeTransition(open, duration));
    screen->SetTransitionDescription(Screen::kCloseTransition, DescribeTransition(close, duration));
    return screen;
}

RecordingRenderer& TransitionTest::GetRecordingRenderer() const {
    // A static_cast does no check, so this is valid only when the context was made with a
    // RecordingRenderer.
    return static_cast<RecordingRenderer&>(*context_->GetRenderer());
}

}  // namespace kol::testing
