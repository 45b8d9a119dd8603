/*
 * A screen stands between the window's input and its controls: the window's keyboard, mouse and
 * touch relays feed the screen's own relays, which are muted at construction, on deactivation and
 * on close. Transitions drive activation, and activation resumes the screen's own renderer clock
 * that deactivation pauses. ReplaceWith hands the shown and active state to another screen and
 * re-points every ScreenHolder.
 */
#include "engine/screens/Screen.h"

#include <memory>

#include "engine/screens/ScreenTransition.h"

namespace kol {

// Muting comes before the window links, so no window event reaches the screen before it is first
// activated.
Screen::Screen(const RefCounterPtr<GameContext>& context) : context_(context), window_(context->GetWindow()) {
    ownKeyboardSubscription_ = EventSubscription(keyboardRelay_, this);
    ownMouseSubscription_ = EventSubscription(mouseRelay_, this);
    ownTouchSubscription_ = EventSubscription(touchRelay_, this);
    SetInputMuted(true);
    windowKeyboardSubscription_ = EventSubscription(window_->GetKeyboardRelay(), &keyboardRelay_);
    windowMouseSubscription_ = EventSubscription(window_->GetMouseRelay(), &mouseRelay_);
    windowTouchSubscription_ = EventSubscription(window_->GetTouchRelay(), &touchRelay_);
    // The clock is created paused; the first Activate undoes this pause.
    clock_ = context_->GetRenderer()->CreateClock();
    PauseClock();
}

Screen::~Screen() {
    // The window links go first, so the window stops feeding relays that are about to be
    // destroyed.
    windowKeyboardSubscription_.Reset();
    windowMouseSubscription_.Reset();
    windowTouchSubscription_.Reset();
    context_->GetRenderer()->EraseClock(clock_.Get());
}

void Screen::SetActive(bool active) {
    if (active == active_) {
        return;
    }
    active_ = active;
    if (active) {
        Activate();
    } else {
        Deactivate();
    }
}

void Screen::Activate() {
    // Undoes one pause, such as the constructor's; the guard keeps the count from going below
    // zero.
    if (clock_->pauseCount > 0) {
        --clock_->pauseCount;
    }
    SetInputMuted(false);
    // Text input comes back only while a control holds keyboard focus.
    if (keyboardFocus_ != nullptr) {
        window_->SetTextInputActive(true);
    }
    OnActivated();
    events_.Fire(&ScreenEventSink::OnScreenActivated, this);
}

void Screen::Deactivate() {
    ReleaseExclusiveCapture();
    PauseClock();
    SetInputMuted(true);
    window_->SetTextInputActive(false);
    OnDeactivated();
    events_.Fire(&ScreenEventSink::OnScreenDeactivated, this);
}

// A control that captured the window's input for this screen loses the
// capture with the screen's activity.
void Screen::ReleaseExclusiveCapture() {
    window_->GetKeyboardRelay().ClearExclusiveSink(&keyboardRelay_);
    window_->GetMouseRelay().ClearExclusiveSink(&mouseRelay_);
    window_->GetTouchRelay().ClearExclusiveSink(&touchRelay_);
}

// The skip flag swallows the first advance after the pause, so the paused
// time never arrives as one large step.
void Screen::PauseClock() {
    clock_->delta = 0.0f;
    ++clock_->pauseCount;
    clock_->skip = true;
}

void Screen::OnTransitionStarted(ScreenTransition& transition) {
    BeforeTransitionStart(transition);
    events_.Fire(&ScreenEventSink::OnTransitionStarted, this, transition);
    // A closing transition deactivates and hides the screen at its start; an opening one activates
    // and shows it only at its finish.
    if (transition.IsOpening()) {
        return;
    }
    SetActive(false);
    OnHidden();
    events_.Fire(&ScreenEventSink::OnScreenHidden, this);
}

void Screen::OnTransitionFinished(ScreenTransition& transition) {
    BeforeTransitionFinish(transition);
    events_.Fire(&ScreenEventSink::OnTransitionFinished, this, transition);
    if (!transition.IsOpening()) {
        return;
    }
    SetActive(true);
    OnShown();
    events_.Fire(&ScreenEventSink::OnScreenShown, this);
}

const RefCounterPtr<WorldProjection>& Screen::GetWorldProjection() const {
    return context_->GetWorldProjection();
}

void Screen::Reload(ProgressInfo /*progress*/) {}

void Screen::Update() {
    events_.Fire(&ScreenEventSink::OnScreenUpdate, this, clock_->delta);
}

void Screen::Render() {
    Renderer& renderer = *context_->GetRenderer();
    // frameStamp_ records the frame number and the layer this screen drew on.
    renderer.AdvanceLayer();
    frameStamp_ = {renderer.GetFrameNumber(), renderer.GetLayer()};
}

void Screen::Show(int parameter) {
    // A second Show while shown fires nothing and drops the new parameter.
    if (shown_) {
        return;
    }
    shown_ = true;
    SetInputMuted(!active_);
    OnShow(parameter);
    events_.Fire(&ScreenEventSink::OnScreenShow, this, parameter);
}

void Screen::Close() {
    shown_ = false;
    SetInputMuted(true);
    OnClose();
    events_.Fire(&ScreenEventSink::OnScreenClose, this);
}

void Screen::ReplaceWith(const RefCounterPtr<Screen>& replacement) {
    if (!replacement) {
        return;
    }
    // The last holder of this screen may follow the replacement below.
    const RefCounterPtr<Screen> self(this);
    events_.Fire(&ScreenEventSink::OnScreenReplaced, this, replacement.Get());
    // The shown flag is copied without calling Show, so the replacement's OnShow never runs here.
    replacement->shown_ = shown_;
    replacement->Update();
    // This screen is deactivated before the replacement activates, and only if it was active.
    if (active_) {
        SetActive(false);
        replacement->SetActive(true);
    }
    // Holders are told last, after the handover, and each one then holds the replacement.
    replacementSource_.Fire(&impl::ScreenPtrEventSink::OnScreenReplaced, this, replacement.Get());
}

void Screen::SetInputMuted(bool muted) {
    keyboardRelay_.SetMuted(muted);
    mouseRelay_.SetMuted(muted);
    touchRelay_.SetMuted(muted);
}

FloatRect Screen::GetWindowBounds() const {
    const VideoMode mode = window_->GetVideoMode();
    const WorldMapping mapping = GetWorldProjection()->GetMapping(*window_);
    const FloatPoint topLeft = MapWindowToWorld({0, 0}, mapping);
    const FloatPoint bottomRight =
        MapWindowToWorld({static_cast<int32_t>(mode.width), static_cast<int32_t>(mode.height)}, mapping);
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

void Screen::SetKeyboardFocus(KeyboardInputEventRelay* focus) {
    // Null clears the focus; the old focus is unsubscribed before the pointer changes.
    keyboardFocusSubscription_.Reset();
    keyboardFocus_ = focus;
    if (focus != nullptr) {
        keyboardFocusSubscription_ = EventSubscription(keyboardRelay_, focus);
    }
}

void Screen::ClearKeyboardFocus(const KeyboardInputEventRelay* focus) {
    // A stale or null pointer leaves a newer focus in place.
    if (focus != nullptr && focus == keyboardFocus_) {
        SetKeyboardFocus(nullptr);
    }
}

EventSubscription Screen::SubscribeToActivation(ScreenActivationEventSink& sink) {
    return EventSubscription(GetEventSource(),
                             std::make_unique<ScreenActivationForwarder<ScreenEventSink>>(sink));
}

namespace impl {

void ScreenHolder::Assign(Screen* screen) {
    // Null leaves the holder holding nothing and subscribed to nothing.
    replacementSubscription_.Reset();
    screen_ = RefCounterPtr<Screen>(screen);
    if (screen_) {
        replacementSubscription_ = EventSubscription(screen_->replacementSource_, this);
    }
}

void ScreenHolder::OnScreenReplaced(Screen* /*screen*/, Screen* replacement) {
    // Assign moves the subscription too, so a chain of replacements is followed one step at a
    // time.
    if (replacement != nullptr) {
        Assign(replacement);
    }
}

}  // namespace impl

}  // namespace kol
