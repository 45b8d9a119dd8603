/*
 * Declares a sink that is also a source. It overrides every handler of TControlListEventSink, and
 * objects that subscribe through GetControlEvents hear each of those events again.
 */
#pragma once

#include "engine/core/base/EventSource.h"
#include "engine/ui/TControlEventSinks.h"

namespace kol {

// Passes every control event it hears on, unchanged, to its own listeners.
class TControlListEventRelay : public TControlListEventSink {
public:
    // This is the source that every override fires on; each subscriber hears every event with its
    // original arguments.
    EventSourceT<TControlListEventSink>& GetControlEvents() { return events_; }

    void OnButtonStateChanged(TControl& button, int state) override;
    void OnButtonClick(TControl& button) override;
    void OnButtonRightClick(TControl& button) override;
    void OnButtonMouseClick(TControl& button, int mouseButton) override;
    void OnButtonLongPress(TControl& button) override;
    void OnCheckBoxChanging(TControl& checkBox, bool& allow) override;
    void OnCheckBoxChanged(TControl& checkBox) override;
    void OnSliderValueChanged(TControl& slider) override;
    void OnSliderReleased(TControl& slider) override;
    void OnEditTextChanged(TControl& edit) override;

private:
    EventSourceT<TControlListEventSink> events_;
};

}  // namespace kol
