/*
 * Turns mouse, touch and screen events into a button state, clicks and long presses. In the
 * hit-test callbacks, ClaimIfHit stamps the event with the animation's depth, name and type when
 * the point lies on the mask. Later down, up and move events are matched against that depth by
 * IsOwnHit. Every path ends in ApplyState, which changes the animation only on a real change,
 * fires OnCoreStateChanged and starts or stops the hover sound.
 */
#include "engine/ui/TButtonCore.h"

#include "engine/core/resources/ResourceLoader.h"
#include "engine/platform/WorldProjection.h"
#include "engine/screens/CursorManager.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/Screen.h"
#include "engine/ui/ControlHitDepth.h"
#include "engine/ui/TControl.h"

namespace kol::impl {

namespace {

// Below this combined alpha a control takes no input.
constexpr float kMinimumInputAlpha = 0.05f;

// Read once, in the constructor's initializer list, so a later change to the setting only affects
// cores built afterwards.
float ReadLongPressTime() {
    return GetSettings("framework")->GetFloat("TButton/LongPress", 0.5f);
}

MouseButtonEvent AsLeftButton(const TouchInputEvent& touch) {
    return {kMouseButtonLeft, touch};
}

// The sound of the child element, or none without it.
RefCounterPtr<TSound> ReadSound(const RefCounterPtr<SettingsNode>& settings, const std::string& key,
                                Screen& screen) {
    RefCounterPtr<SettingsNode> element;
    // An absent element leaves the sound empty, and PlayHoverSound and HandlePress treat that as
    // no sound.
    if (!settings->GetChild(key, false, element)) {
        return {};
    }
    return MakeRef<TSound>(screen, element);
}

}  // namespace

ButtonSounds ReadButtonSounds(const RefCounterPtr<SettingsNode>& settings, Screen& screen) {
    return {ReadSound(settings, "SoundMouseover", screen), ReadSound(settings, "SoundPressed", screen)};
}

TButtonCore::TButtonCore(const std::string& hitName, const std::string& hitType, Screen& screen,
                         TControl& owner, MouseInputEventRelay& mouse, TouchInputEventRelay& touch,
                         const RefCounterPtr<TButtonTheme>& theme,
                         const RefCounterPtr<TControlMask>& defaultMask)
    : screen_(screen),
      owner_(owner),
      hitName_(hitName),
      hitType_(hitType),
      longPressTime_(ReadLongPressTime()),
      animation_(MakeRef<TButtonAnimation>(theme, screen.GetContext().GetRenderer())),
      defaultMask_(defaultMask),
      screenSubscription_(screen.GetEventSource(), static_cast<ScreenEventSink*>(this)),
      mouseSubscription_(mouse, static_cast<MouseInputEventSink*>(this)),
      touchSubscription_(touch, static_cast<TouchInputEventSink*>(this)) {}

void TButtonCore::Update(float seconds) {
    animation_->Update(seconds);
    const int state = animation_->GetState();
    if (state == kButtonStateMouseOver) {
        // The cursor request is repeated on every frame while the state is mouse over.
        SetCursorMode(screen_.GetContext().GetCursorManager(), CursorRequest::Animated, std::string(), false);
    }
    // A depressed button rests in the pressed state, so it is excluded. The timer resets on each
    // firing, so with 0.5 s the event fires at about 0.5, 1.0 and 1.5 s while the button is held.
    if (state == kButtonStatePressed && !depressed_ && animation_->GetTimeInState() > longPressTime_) {
        animation_->ResetTimeInState();
        // Holds the core through the listeners, which may release the control that owns it.
        const RefCounterPtr<TButtonCore> keepAlive(this);
        Fire(&TButtonCoreEventSink::OnCoreLongPress, *this);
    }
}

void TButtonCore::UpdateStateAtCursor() {
    MouseInputEventSource& mouse = screen_.GetContext().GetWindow()->GetInput().GetMouse();
    // The default hit depth means no hit, which is what a cursor outside the window gets.
    MouseHitDepth hit{};
    if (mouse.IsInside()) {
        const MouseInputEventSource::Point position = mouse.GetPosition();
        hit = GetMouseHitDepth(mouse, position.x, position.y);
    }
    UpdateState(hit);
}

void TButtonCore::UpdateState(const MouseHitDepth& hit) {
    ApplyState(ComputeState(hit));
}

int TButtonCore::ComputeState(const MouseHitDepth& hit) const {
    // Grayed overrides both the pointer and the depressed flag.
    if (grayed_) {
        return kButtonStateGrayed;
    }
    // Hover and press need the event's hit to be this control's own and the screen to be active.
    // The live left button, not the event, chooses pressed over mouse over.
    if (hit != MouseHitDepth{} && IsOwnHit(hit) && screen_.IsActive()) {
        const bool leftDown =
            screen_.GetContext().GetWindow()->GetInput().GetMouse().IsButtonDown(kMouseButtonLeft);
        return leftDown ? kButtonStatePressed : kButtonStateMouseOver;
    }
    return GetRestingState();
}

int TButtonCore::GetRestingState() const {
    if (grayed_) {
        return kButtonStateGrayed;
    }
    return depressed_ ? kButtonStatePressed : kButtonStateNormal;
}

void TButtonCore::ApplyState(int state) {
    // Equal states return early, so listeners and sounds only react to real changes.
    if (state == animation_->GetState()) {
        return;
    }
    animation_->SetState(state);
    const RefCounterPtr<TButtonCore> keepAlive(this);
    Fire(&TButtonCoreEventSink::OnCoreStateChanged, *this, state);
    PlayHoverSound(state);
}

void TButtonCore::PlayHoverSound(int state) {
    if (!sounds_.mouseOver) {
        return;
    }
    if (state == kButtonStateMouseOver) {
        sounds_.mouseOver->Play(true);
    } else if (sounds_.mouseOver->IsPlaying()) {
        sounds_.mouseOver->Stop();
    }
}

bool TButtonCore::IsOwnHit(const MouseHitDepth& hit) const {
    return hit == ToControlHitDepth(animation_->GetDepth());
}

bool TButtonCore::IsVisibleAndEnabled() const {
    // A control faded below alpha 0.05, such as 0.04, neither claims hits nor reacts to presses.
    return animation_->GetAlpha(kCombinedComponent) >= kMinimumInputAlpha && owner_.IsEnabled();
}

bool TButtonCore::HitTest(int x, int y) const {
    if (!IsVisibleAndEnabled()) {
        return false;
    }
    const WorldMapping mapping = screen_.GetWorldProjection()->GetMapping(*screen_.GetContext().GetWindow());
    const FloatPoint world = MapWindowToWorld({x, y}, mapping);
    const FloatRect bounds = animation_->GetBounds(true);
    // The window point is mapped into the world and made relative to the bounds' top-left, so the
    // mask is tested in control pixels.
    const auto localX = static_cast<int>(world.x - bounds.left);
    const auto localY = static_cast<int>(world.y - bounds.top);
    const RefCounterPtr<TControlMask>& themeMask = animation_->GetTheme()->GetMask();
    // The theme's mask takes precedence over the default mask. With neither mask, no point hits.
    const TControlMask* mask = themeMask ? themeMask.Get() : defaultMask_.Get();
    return mask != nullptr && mask->HitTest(localX, localY);
}

void TButtonCore::HandlePress(const MouseButtonEvent& event) {
    if (!IsVisibleAndEnabled()) {
        return;
    }
    UpdateState(event.event.hitDepth);
    // The press sound plays only when this press is the control's own hit and has left the state
    // pressed; otherwise it is stopped.
    if (!sounds_.pressed || !IsOwnHit(event.event.hitDepth)) {
        return;
    }
    if (animation_->GetState() == kButtonStatePressed) {
        sounds_.pressed->Play(false);
    } else {
        sounds_.pressed->Stop();
    }
}

void TButtonCore::HandleRelease(const MouseButtonEvent& event) {
    // Unlike a press, a release checks only the enabled flag and not the alpha.
    if (!owner_.IsEnabled()) {
        return;
    }
    // A release elsewhere only updates the state and fires no click.
    if (!IsOwnHit(event.event.hitDepth)) {
        UpdateState(event.event.hitDepth);
        return;
    }
    // The screen, owner and core stay referenced while click listeners run, since a listener may
    // close the screen or drop the button. The state is then recomputed from the same hit.
    const RefCounterPtr<Screen> keepScreen(&screen_);
    const RefCounterPtr<TControl> keepOwner(&owner_);
    const RefCounterPtr<TButtonCore> keepAlive(this);
    Fire(&TButtonCoreEventSink::OnCoreClick, *this, event);
    UpdateState(event.event.hitDepth);
}

void TButtonCore::ClaimIfHit(MouseInputEvent& event) const {
    if (HitTest(event.x, event.y)) {
        event.ClaimHit(ToControlHitDepth(animation_->GetDepth()), hitName_, hitType_);
    }
}

void TButtonCore::OnMouseDown(MouseInputEventSource* /*sender*/, const MouseButtonEvent& event) {
    HandlePress(event);
}

void TButtonCore::OnMouseUp(MouseInputEventSource* /*sender*/, const MouseButtonEvent& event) {
    HandleRelease(event);
}

void TButtonCore::OnMouseMove(MouseInputEventSource* /*sender*/, const MouseInputEvent& event) {
    UpdateState(event.hitDepth);
}

void TButtonCore::OnMouseLeave(MouseInputEventSource* /*sender*/) {
    // Leaving the window drops to the resting state without a hit test.
    ApplyState(GetRestingState());
}

void TButtonCore::OnMouseHitTest(MouseInputEventSource* /*sender*/, MouseInputEvent& event) {
    ClaimIfHit(event);
}

void TButtonCore::OnTouchBegin(TouchInputEventSource* /*sender*/, const TouchList& touches) {
    if (!touches.empty()) {
        // Only the first touch counts, as a left-button event with the touch's data.
        HandlePress(AsLeftButton(touches.front()));
    }
}

void TButtonCore::OnTouchEnd(TouchInputEventSource* /*sender*/, const TouchList& touches) {
    if (!touches.empty()) {
        HandleRelease(AsLeftButton(touches.front()));
    }
}

void TButtonCore::OnTouchMove(TouchInputEventSource* /*sender*/, const TouchList& touches) {
    if (!touches.empty()) {
        UpdateState(touches.front().hitDepth);
    }
}

void TButtonCore::OnTouchHitTest(TouchInputEventSource* /*sender*/, TouchInputEvent& touch) {
    ClaimIfHit(touch);
}

void TButtonCore::OnScreenClose(Screen* /*screen*/) {
    // Closing or deactivating the screen clears hover and press, so the button is not left
    // highlighted.
    ApplyState(GetRestingState());
}

void TButtonCore::OnScreenDeactivated(Screen* /*screen*/) {
    ApplyState(GetRestingState());
}

}  // namespace kol::impl
