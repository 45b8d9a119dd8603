/*
 * Drives a window's mouse state from system messages. The translate functions read each message
 * and enter the tracker first when the pointer is not yet inside. They then call its move, button
 * or leave methods, which update the position, motion delta and button flags and fire to the
 * listeners. MakeEvent builds every fired event first, and its hit test lets listeners claim it.
 * The relay sits between a source and further listeners and passes each event through its filter.
 */
#include "engine/platform/MouseInputEventSource.h"

#include "host/win/MessagePump.h"
#include "host/win/Messages.h"
#include "host/win/Window.h"

namespace kol {

void MouseInputEventSource::UpdateButtons(const ButtonStates& states, std::int32_t x, std::int32_t y) {
    if (inside_) {
        return;
    }
    // Set before the buttons are sent, because SendButtonDown and SendButtonUp do nothing while
    // the pointer is outside.
    inside_ = true;
    for (int button = 0; button < kMouseButtonCount; ++button) {
        if (states[button] && !buttons_[button]) {
            SendButtonDown(button);
        } else if (!states[button] && buttons_[button]) {
            SendButtonUp(button);
        }
    }
    // The position moves only after the button events, so those events carry the old position.
    MoveTo(x, y);
    const MouseInputEvent event = MakeEvent(x, y);
    Fire(&MouseInputEventSink::OnMouseEnter, this, event);
}

void MouseInputEventSource::Move(std::int32_t x, std::int32_t y) {
    if (!inside_) {
        return;
    }
    // The delta is stored before firing, so a listener reading GetMotionDelta sees this move: from
    // (10, 20) to (13, 18) it is (3, -2).
    MoveTo(x, y);
    const MouseInputEvent event = MakeEvent(x, y);
    Fire(&MouseInputEventSink::OnMouseMove, this, event);
}

void MouseInputEventSource::SendButtonDown(int button) {
    // A second down for a button that is already held fires nothing.
    if (!inside_ || buttons_[button]) {
        return;
    }
    buttons_[button] = true;
    const MouseButtonEvent event{button, MakeEvent(position_.x, position_.y)};
    Fire(&MouseInputEventSink::OnMouseDown, this, event);
}

void MouseInputEventSource::SendButtonUp(int button) {
    if (!inside_ || !buttons_[button]) {
        return;
    }
    buttons_[button] = false;
    const MouseButtonEvent event{button, MakeEvent(position_.x, position_.y)};
    Fire(&MouseInputEventSink::OnMouseUp, this, event);
}

void MouseInputEventSource::Leave() {
    if (!inside_) {
        return;
    }
    inside_ = false;
    Fire(&MouseInputEventSink::OnMouseLeave, this);
}

MouseInputEvent MouseInputEventSource::MakeEvent(std::int32_t x, std::int32_t y) {
    MouseInputEvent event;
    event.x = x;
    event.y = y;
    // Listeners get the event by reference and may claim it. The tracker's state is not touched,
    // so GetMouseHitDepth can probe any point.
    Fire(&MouseInputEventSink::OnMouseHitTest, this, event);
    return event;
}

void MouseInputEventSource::MoveTo(std::int32_t x, std::int32_t y) {
    motionDelta_ = Point{x - position_.x, y - position_.y};
    position_ = Point{x, y};
}

MouseHitDepth GetMouseHitDepth(MouseInputEventSource& tracker, std::int32_t x, std::int32_t y) {
    return tracker.MakeEvent(x, y).hitDepth;
}

void MouseInputEventRelay::OnMouseDown(MouseInputEventSource* sender, const MouseButtonEvent& event) {
    // A null filter passes every event, and the sender forwarded is the original source, not the
    // relay.
    if (filter_ == nullptr || filter_->IsMouseDownAccepted(sender, event)) {
        Fire(&MouseInputEventSink::OnMouseDown, sender, event);
    }
}

void MouseInputEventRelay::OnMouseUp(MouseInputEventSource* sender, const MouseButtonEvent& event) {
    if (filter_ == nullptr || filter_->IsMouseUpAccepted(sender, event)) {
        Fire(&MouseInputEventSink::OnMouseUp, sender, event);
    }
}

void MouseInputEventRelay::OnMouseMove(MouseInputEventSource* sender, const MouseInputEvent& event) {
    if (filter_ == nullptr || filter_->IsMouseMoveAccepted(sender, event)) {
        Fire(&MouseInputEventSink::OnMouseMove, sender, event);
    }
}

void MouseInputEventRelay::OnMouseEnter(MouseInputEventSource* sender, const MouseInputEvent& event) {
    if (filter_ == nullptr || filter_->IsMouseEnterAccepted(sender, event)) {
        Fire(&MouseInputEventSink::OnMouseEnter, sender, event);
    }
}

void MouseInputEventRelay::OnMouseLeave(MouseInputEventSource* sender) {
    if (filter_ == nullptr || filter_->IsMouseLeaveAccepted(sender)) {
        Fire(&MouseInputEventSink::OnMouseLeave, sender);
    }
}

void MouseInputEventRelay::OnMouseHitTest(MouseInputEventSource* sender, MouseInputEvent& event) {
    // The same event object is passed on, so a claim made by the relay's listeners reaches the
    // source's event.
    if (filter_ == nullptr || filter_->IsMouseHitTestAccepted(sender, event)) {
        Fire(&MouseInputEventSink::OnMouseHitTest, sender, event);
    }
}

namespace impl {

namespace {

// The buttons held as the system reports them for the message being handled.
MouseInputEventSource::ButtonStates GetSystemButtonStates() {
    // The array order is left, middle, right, which matches the button indices.
    const unsigned held = host::win::GetMouseButtonState();
    return {(held & host::win::MK_LBUTTON) != 0, (held & host::win::MK_MBUTTON) != 0,
            (held & host::win::MK_RBUTTON) != 0};
}

void TranslateButtonMessage(const WindowMessage& message, MouseTrackerLink& link) {
    // Messages that are not in the table are ignored.
    for (const MouseButtonMessage& row : MouseButtonMessageTable()) {
        if (row.message != message.message) {
            continue;
        }
        MouseInputEventSource& tracker = *link.tracker;
        if (!tracker.IsInside()) {
            // When the system's states already show this press or release, UpdateButtons sends it,
            // and the call below finds nothing to change.
            tracker.UpdateButtons(GetSystemButtonStates(), host::win::GetXLParam(message.lParam),
                                  host::win::GetYLParam(message.lParam));
        }
        const bool down = message.message == host::win::WM_LBUTTONDOWN ||
                          message.message == host::win::WM_MBUTTONDOWN ||
                          message.message == host::win::WM_RBUTTONDOWN;
        if (down) {
            tracker.SendButtonDown(row.button);
        } else {
            tracker.SendButtonUp(row.button);
        }
        return;
    }
}

}  // namespace

const std::array<MouseButtonMessage, 6>& MouseButtonMessageTable() {
    // Each button appears twice, once for down and once for up, and TranslateButtonMessage reads
    // only the button from a row.
    static constexpr std::array<MouseButtonMessage, 6> kTable = {{
        {kMouseButtonLeft, host::win::WM_LBUTTONDOWN},
        {kMouseButtonLeft, host::win::WM_LBUTTONUP},
        {kMouseButtonMiddle, host::win::WM_MBUTTONDOWN},
        {kMouseButtonMiddle, host::win::WM_MBUTTONUP},
        {kMouseButtonRight, host::win::WM_RBUTTONDOWN},
        {kMouseButtonRight, host::win::WM_RBUTTONUP},
    }};
    return kTable;
}

void TranslateMouseMessage(const WindowMessage& message, MouseTrackerLink& link, bool windowActive) {
    if (message.message == host::win::WM_MOUSEMOVE && !link.leaveTrackingRequested) {
        // The flag stays false when the request fails, so the next move asks again.
        link.leaveTrackingRequested = host::win::TrackMouseLeave(message.window);
    }
    switch (message.message) {
        case host::win::WM_MOUSELEAVE:
            // Cleared so that the next move requests leave tracking again.
            link.leaveTrackingRequested = false;
            link.tracker->Leave();
            break;
        case host::win::WM_MOUSEMOVE:
            if (windowActive) {
                SetMousePosition(link, host::win::GetXLParam(message.lParam),
                                 host::win::GetYLParam(message.lParam));
            }
            break;
        default:
            TranslateButtonMessage(message, link);
            break;
    }
}

void SetMousePosition(MouseTrackerLink& link, std::int32_t x, std::int32_t y) {
    if (!link.tracker->IsInside()) {
        link.tracker->UpdateButtons(GetSystemButtonStates(), x, y);
    }
    // On entering, UpdateButtons has already moved to the point, so this move fires with a zero
    // delta. Entering at (5, 5) from (0, 0) gives the enter event with delta (5, 5), then a move
    // with (0, 0).
    link.tracker->Move(x, y);
}

}  // namespace impl

}  // namespace kol
