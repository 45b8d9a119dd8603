#pragma once

#include <string>

#include "engine/core/base/EventSource.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/platform/MouseInputEventSource.h"
#include "engine/platform/TouchInputEventSource.h"
#include "engine/screens/ScreenEventSink.h"
#include "engine/ui/TButtonAnimation.h"
#include "engine/ui/TButtonTheme.h"
#include "engine/ui/TSound.h"

namespace kol {

class Screen;
class TControl;

namespace impl {

class TButtonCore;

class TButtonCoreEventSink {
public:
    virtual ~TButtonCoreEventSink() = default;

    // State codes as in TButtonTheme.h.
    virtual void OnCoreStateChanged(TButtonCore& /*core*/, int /*state*/) {}
    // A mouse button went up over the control; any button, grayed or not.
    virtual void OnCoreClick(TButtonCore& /*core*/, const MouseButtonEvent& /*event*/) {}
    // Repeats every long-press time while the control is held pressed.
    virtual void OnCoreLongPress(TButtonCore& /*core*/) {}
};

// The hover and press sounds of a control: its elements "SoundMouseover" and
// "SoundPressed"; each may be absent.
struct ButtonSounds {
    RefCounterPtr<TSound> mouseOver;
    RefCounterPtr<TSound> pressed;
};

ButtonSounds ReadButtonSounds(const RefCounterPtr<SettingsNode>& settings, Screen& screen);

// The input of a button-like control: it turns the control's mouse and touch
// events into a visual state, clicks and long presses, and answers the hit
// test through its mask. The control owns it and forwards its frame update.
class TButtonCore : public RefCounter,
                    public EventSourceT<TButtonCoreEventSink>,
                    public MouseInputEventSink,
                    public TouchInputEventSink,
                    public ScreenEventSink {
public:
    // Listens to the screen and the owner's relays for its whole life. The
    // long-press time is the framework setting "TButton/LongPress" (0.5 s).
    TButtonCore(const std::string& hitName, const std::string& hitType, Screen& screen, TControl& owner,
                MouseInputEventRelay& mouse, TouchInputEventRelay& touch,
                const RefCounterPtr<TButtonTheme>& theme, const RefCounterPtr<TControlMask>& defaultMask);

    void Update(float seconds);
    // After a change of the grayed or depressed flag, or of the control's place.
    void UpdateStateAtCursor();
    // Applies the state for the hit depth of an event.
    void UpdateState(const MouseHitDepth& hit);
    // Whether the window point falls on the control's mask.
    bool HitTest(int x, int y) const;

    void SetGrayed(bool grayed) { grayed_ = grayed; }
    bool IsGrayed() const { return grayed_; }
    void SetDepressed(bool depressed) { depressed_ = depressed; }
    bool IsDepressed() const { return depressed_; }
    void SetDefaultMask(const RefCounterPtr<TControlMask>& mask) { defaultMask_ = mask; }
    // The hover sound plays while the state is mouse over (on the active
    // screen only); the press sound starts when a press makes the state pressed.
    void SetSounds(const ButtonSounds& sounds) { sounds_ = sounds; }
    TButtonAnimation& GetAnimation() const { return *animation_; }
    float GetLongPressTime() const { return longPressTime_; }

    void OnMouseDown(MouseInputEventSource* sender, const MouseButtonEvent& event) override;
    void OnMouseUp(MouseInputEventSource* sender, const MouseButtonEvent& event) override;
    void OnMouseMove(MouseInputEventSource* sender, const MouseInputEvent& event) override;
    void OnMouseLeave(MouseInputEventSource* sender) override;
    void OnMouseHitTest(MouseInputEventSource* sender, MouseInputEvent& event) override;
    // The first touch stands for the mouse's left button.
    void OnTouchBegin(TouchInputEventSource* sender, const TouchList& touches) override;
    void OnTouchEnd(TouchInputEventSource* sender, const TouchList& touches) override;
    void OnTouchMove(TouchInputEventSource* sender, const TouchList& touches) override;
    void OnTouchHitTest(TouchInputEventSource* sender, TouchInputEvent& touch) override;
    void OnScreenClose(Screen* screen) override;
    void OnScreenDeactivated(Screen* screen) override;

private:
    int ComputeState(const MouseHitDepth& hit) const;
    // The state from the flags alone, as when the pointer is elsewhere.
    int GetRestingState() const;
    void ApplyState(int state);
    void PlayHoverSound(int state);
    bool IsOwnHit(const MouseHitDepth& hit) const;
    bool IsVisibleAndEnabled() const;
    void HandlePress(const MouseButtonEvent& event);
    void HandleRelease(const MouseButtonEvent& event);
    void ClaimIfHit(MouseInputEvent& event) const;

    Screen& screen_;
    TControl& owner_;
    std::string hitName_;
    std::string hitType_;
    bool grayed_ = false;
    bool depressed_ = false;
    float longPressTime_;
    RefCounterPtr<TButtonAnimation> animation_;
    RefCounterPtr<TControlMask> defaultMask_;
    ButtonSounds sounds_;
    EventSubscription screenSubscription_;
    EventSubscription mouseSubscription_;
    EventSubscription touchSubscription_;
};

}  // namespace impl
}  // namespace kol
