/*
 * Turns raw input into closing decisions: a press sets pressed_, and a later release that no
 * object claimed becomes a click judged against the bounds in world coordinates. Escape, button
 * clicks and the host's close notification also close, always storing the result before
 * Screen::Close runs.
 */
#include "engine/stdscreens/TModalScreen.h"

#include <utility>

#include "engine/platform/EngineKeyCode.h"
#include "engine/platform/Window.h"
#include "engine/ui/TControl.h"

namespace kol {
namespace {

// A default hit depth means no object marked the event as its own.
bool IsUnclaimed(const MouseInputEvent& event) {
    return event.hitDepth == MouseHitDepth{};
}

}  // namespace

TModalScreen::TModalScreen(const RefCounterPtr<GameContext>& context, const ScreenDescription& description,
                           ProgressInfo progress)
    : TScreen(context, description, std::move(progress)) {
    // Subscribing to the window delivers host notifications to this screen.
    windowSubscription_ = EventSubscription(*context->GetWindow(), this);
}

TModalScreen::~TModalScreen() = default;

void TModalScreen::CloseWithResult(const ModalResult& result) {
    // Stored first, so the result is set by the time the caller reads it after the close.
    result_ = result;
    Screen::Close();
}

void TModalScreen::CloseWithCommand(TControl& control) {
    CloseWithResult(ModalResult::MakeCommand(control.GetId()));
}

void TModalScreen::OnClickOutside(const MouseButtonEvent& /*event*/) {
    if (GetDescription().kind == ScreenKind::Popup) {
        CloseWithResult({});
    }
}

void TModalScreen::OnKeyDown(KeyboardInputEventSource* /*sender*/, EngineKeyCode key) {
    if (key == kKeyEscape) {
        CloseWithResult({});
    }
}

void TModalScreen::OnMouseDown(MouseInputEventSource* /*sender*/, const MouseButtonEvent& /*event*/) {
    pressed_ = true;
}

void TModalScreen::OnMouseUp(MouseInputEventSource* /*sender*/, const MouseButtonEvent& event) {
    if (IsUnclaimed(event.event)) {
        Click(event);
    }
    // Cleared after the click check, so a release with no press before it never counts.
    pressed_ = false;
}

void TModalScreen::OnTouchBegin(TouchInputEventSource* /*sender*/, const TouchList& /*touches*/) {
    pressed_ = true;
}

void TModalScreen::OnTouchEnd(TouchInputEventSource* /*sender*/, const TouchList& touches) {
    // Each unclaimed touch becomes a left-button click; touches after the first still see pressed_
    // set.
    for (const TouchInputEvent& touch : touches) {
        if (IsUnclaimed(touch)) {
            Click({kMouseButtonLeft, touch});
        }
    }
    pressed_ = false;
}

void TModalScreen::Click(const MouseButtonEvent& event) {
    // A release whose press did not reach this screen is ignored.
    if (!pressed_) {
        return;
    }
    if (IsInsideBounds(MapToWorld(event.event))) {
        OnClickInside(event);
    } else {
        OnClickOutside(event);
    }
}

void TModalScreen::OnButtonClick(TControl& button) {
    CloseWithCommand(button);
}

void TModalScreen::OnHostNotification(Window* /*sender*/, const std::string& notification) {
    if (notification == kCloseNotification) {
        // The command carries the notification's own name.
        CloseWithResult(ModalResult::MakeCommand(notification));
    }
}

void TModalScreen::OnShow(int /*parameter*/) {
    // Each showing starts with no answer.
    result_ = {};
}

FloatPoint TModalScreen::MapToWorld(const MouseInputEvent& event) const {
    // The mapping is read from the current window on each call.
    const WorldMapping mapping = GetWorldProjection()->GetMapping(*GetContext().GetWindow());
    return MapWindowToWorld({event.x, event.y}, mapping);
}

bool TModalScreen::IsInsideBounds(const FloatPoint& point) const {
    return IsPointInRect(point, GetBounds());
}

}  // namespace kol
