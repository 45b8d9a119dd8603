#pragma once

#include "engine/core/base/EventSubscription.h"
#include "engine/platform/KeyboardInputEventSource.h"
#include "engine/platform/MouseInputEventSource.h"
#include "engine/platform/TouchInputEventSource.h"
#include "engine/ui/TObject.h"

namespace kol {

// A T-object that takes keyboard, mouse or touch input: the base of buttons,
// check boxes, sliders, edit fields and panels. Its mouse and touch relays
// hang on its screen's relays for its whole life, behind a filter that
// refuses every event (the hit test included) while the control does not take
// input; its keyboard relay hears the screen's keyboard only while the
// control has the screen's keyboard focus. Every input handler of the base
// does nothing.
class TControl : public TObject,
                 public KeyboardInputEventSink,
                 public MouseInputEventSink,
                 public MouseInputEventFilter,
                 public TouchInputEventSink,
                 public TouchInputEventFilter {
public:
    TControl(Screen& screen, const RefCounterPtr<SettingsNode>& settings, TParentObjectLink* parent);
    // Takes the keyboard focus away from the screen when this control has it.
    ~TControl() override;
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    // The input flag is set; the parent link (when there is one) takes input
    // and is enabled, and so is the control; and the game context's input
    // allow-list does not lock the control out.
    bool IsInputEnabled() const;
    // Both filters answer every event with IsInputEnabled.
    bool IsInputAccepted() const override { return IsInputEnabled(); }

    // Gives the control the screen's keyboard focus, which the previous
    // holder loses, and tells the window that text input is wanted.
    void Focus();
    bool HasFocus() const;

protected:
    // A derived control clears the flag to refuse input.
    void SetInputFlag(bool accepts) { inputFlag_ = accepts; }
    // The control's own input, after its filter: for parts that listen with it.
    MouseInputEventRelay& GetMouseRelay() { return mouseRelay_; }
    TouchInputEventRelay& GetTouchRelay() { return touchRelay_; }

private:
    bool inputFlag_ = true;
    KeyboardInputEventRelay keyboardRelay_;
    MouseInputEventRelay mouseRelay_;
    TouchInputEventRelay touchRelay_;
    // Declared after the relays, so that they go first.
    EventSubscription ownKeyboardSubscription_;
    EventSubscription ownMouseSubscription_;
    EventSubscription ownTouchSubscription_;
    EventSubscription screenMouseSubscription_;
    EventSubscription screenTouchSubscription_;
};

}  // namespace kol
