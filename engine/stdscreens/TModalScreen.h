#pragma once

#include <string>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/platform/WindowEventSink.h"
#include "engine/stdscreens/ModalResult.h"
#include "engine/stdscreens/TScreen.h"

namespace kol {

// An XML screen that answers its caller: it closes itself with a result,
// which the caller reads once the loop that ran it has returned. It closes
// on Escape (no answer), on a button click (a command named after the
// button) and, when its layout is a popup, on a click outside its bounds.
// Every Show starts with no answer.
class TModalScreen : public TScreen, public WindowEventSink {
public:
    // The host's request that closes every popup with a command of this name.
    static constexpr const char* kCloseNotification = "YQCWDRRVLQHUPUZMY_MQNJBYQELKDY_HTLWNLTM";

    TModalScreen(const RefCounterPtr<GameContext>& context, const ScreenDescription& description,
                 ProgressInfo progress);
    ~TModalScreen() override;

    virtual ModalResult GetResult() const { return result_; }
    // Forgets the answer of the last showing.
    void ClearResult() { result_ = {}; }
    // Stores the result and closes the screen as Close does: a second close
    // overwrites the result.
    virtual void CloseWithResult(const ModalResult& result);
    // A command named after the control.
    virtual void CloseWithCommand(TControl& control);
    // A popup closes with no answer; a full screen stays.
    virtual void OnClickOutside(const MouseButtonEvent& event);
    virtual void OnClickInside(const MouseButtonEvent& /*event*/) {}

    // Escape closes with no answer.
    void OnKeyDown(KeyboardInputEventSource* sender, EngineKeyCode key) override;
    void OnMouseDown(MouseInputEventSource* sender, const MouseButtonEvent& event) override;
    // A release that no object claimed, after a press that reached the
    // screen, is a click inside or outside the bounds.
    void OnMouseUp(MouseInputEventSource* sender, const MouseButtonEvent& event) override;
    void OnTouchBegin(TouchInputEventSource* sender, const TouchList& touches) override;
    void OnTouchEnd(TouchInputEventSource* sender, const TouchList& touches) override;
    void OnButtonClick(TControl& button) override;
    void OnHostNotification(Window* sender, const std::string& notification) override;

protected:
    void OnShow(int parameter) override;
    // The window position in the screen's world coordinates.
    FloatPoint MapToWorld(const MouseInputEvent& event) const;
    // Left and top inclusive, right and bottom exclusive.
    bool IsInsideBounds(const FloatPoint& point) const;

private:
    void Click(const MouseButtonEvent& event);

    ModalResult result_;
    bool pressed_ = false;
    EventSubscription windowSubscription_;
};

}  // namespace kol
