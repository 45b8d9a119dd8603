/*
 * Wires up a control's input. Its own relays feed the control's handlers, and the screen's mouse
 * and touch relays feed those relays with the control acting as their filter. Keyboard input
 * arrives only through the screen's focus, which Focus sets and the destructor clears.
 */
#include "engine/ui/TControl.h"

#include "engine/screens/Screen.h"

namespace kol {

TControl::TControl(Screen& screen, const RefCounterPtr<SettingsNode>& settings, TParentObjectLink* parent)
    : TObject(screen, settings, parent) {
    mouseRelay_.SetFilter(this);
    touchRelay_.SetFilter(this);
    ownKeyboardSubscription_ = EventSubscription(keyboardRelay_, static_cast<KeyboardInputEventSink*>(this));
    ownMouseSubscription_ = EventSubscription(mouseRelay_, static_cast<MouseInputEventSink*>(this));
    ownTouchSubscription_ = EventSubscription(touchRelay_, static_cast<TouchInputEventSink*>(this));
    screenMouseSubscription_ = EventSubscription(screen.GetMouseRelay(), &mouseRelay_);
    screenTouchSubscription_ = EventSubscription(screen.GetTouchRelay(), &touchRelay_);
}

TControl::~TControl() {
    // Focus is cleared first so that the screen is not left holding this control's relay after it
    // is gone.
    if (HasFocus()) {
        GetScreen().ClearKeyboardFocus(&keyboardRelay_);
        GetScreen().GetContext().GetWindow()->SetTextInputActive(false);
    }
}

bool TControl::IsInputEnabled() const {
    const TParentObjectLink* parent = GetParentLink();
    // When the allow-list check matches the control, the control is shut out of input even though
    // every other condition holds.
    return inputFlag_ && (parent == nullptr || parent->IsInputEnabled()) && IsEnabled() &&
           !CheckTObjectAgainstExclusionList(*this, GetScreen().GetContext().GetInputAllowList());
}

void TControl::Focus() {
    GetScreen().SetKeyboardFocus(&keyboardRelay_);
    GetScreen().GetContext().GetWindow()->SetTextInputActive(true);
}

bool TControl::HasFocus() const {
    return GetScreen().GetKeyboardFocus() == &keyboardRelay_;
}

}  // namespace kol
