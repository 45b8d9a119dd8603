#pragma once

namespace kol {

class TControl;

// The events of the controls, each with the control that fired it first; a
// listener tells controls apart by their ids. Every default does nothing.

class TButtonEventSink {
public:
    virtual ~TButtonEventSink() = default;

    // The visual state codes: 0 normal, 1 mouse over, 3 pressed, 5 grayed.
    virtual void OnButtonStateChanged(TControl& /*button*/, int /*state*/) {}
    virtual void OnButtonClick(TControl& /*button*/) {}
    virtual void OnButtonRightClick(TControl& /*button*/) {}
    // Buttons 0 left, 1 middle, 2 right.
    virtual void OnButtonMouseClick(TControl& /*button*/, int /*mouseButton*/) {}
    virtual void OnButtonLongPress(TControl& /*button*/) {}
};

class TCheckBoxEventSink {
public:
    virtual ~TCheckBoxEventSink() = default;

    // A listener may clear allow to keep the box as it is.
    virtual void OnCheckBoxChanging(TControl& /*checkBox*/, bool& /*allow*/) {}
    virtual void OnCheckBoxChanged(TControl& /*checkBox*/) {}
};

class TSliderEventSink {
public:
    virtual ~TSliderEventSink() = default;

    virtual void OnSliderValueChanged(TControl& /*slider*/) {}
    virtual void OnSliderReleased(TControl& /*slider*/) {}
};

class TEditEventSink {
public:
    virtual ~TEditEventSink() = default;

    virtual void OnEditTextChanged(TControl& /*edit*/) {}
};

// Every control event of a T-object list, nested panels included: what a
// screen listens to.
class TControlListEventSink : public TButtonEventSink,
                              public TCheckBoxEventSink,
                              public TSliderEventSink,
                              public TEditEventSink {};

}  // namespace kol
