/*
 * Each handler fires the matching sink method on the relay's own event source, with the same
 * control and the same arguments. No event is filtered, renamed or reordered on the way through,
 * so a listener of the relay sees exactly what the publishers sent.
 */
#include "engine/ui/TControlListEventRelay.h"

namespace kol {

void TControlListEventRelay::OnButtonStateChanged(TControl& button, int state) {
    events_.Fire(&TButtonEventSink::OnButtonStateChanged, button, state);
}

void TControlListEventRelay::OnButtonClick(TControl& button) {
    events_.Fire(&TButtonEventSink::OnButtonClick, button);
}

void TControlListEventRelay::OnButtonRightClick(TControl& button) {
    events_.Fire(&TButtonEventSink::OnButtonRightClick, button);
}

void TControlListEventRelay::OnButtonMouseClick(TControl& button, int mouseButton) {
    events_.Fire(&TButtonEventSink::OnButtonMouseClick, button, mouseButton);
}

void TControlListEventRelay::OnButtonLongPress(TControl& button) {
    events_.Fire(&TButtonEventSink::OnButtonLongPress, button);
}

void TControlListEventRelay::OnCheckBoxChanging(TControl& checkBox, bool& allow) {
    // allow is passed by reference, so a veto from any listener of the relay reaches the check box
    // that fired the event.
    events_.Fire(&TCheckBoxEventSink::OnCheckBoxChanging, checkBox, allow);
}

void TControlListEventRelay::OnCheckBoxChanged(TControl& checkBox) {
    events_.Fire(&TCheckBoxEventSink::OnCheckBoxChanged, checkBox);
}

void TControlListEventRelay::OnSliderValueChanged(TControl& slider) {
    events_.Fire(&TSliderEventSink::OnSliderValueChanged, slider);
}

void TControlListEventRelay::OnSliderReleased(TControl& slider) {
    events_.Fire(&TSliderEventSink::OnSliderReleased, slider);
}

void TControlListEventRelay::OnEditTextChanged(TControl& edit) {
    events_.Fire(&TEditEventSink::OnEditTextChanged, edit);
}

}  // namespace kol
