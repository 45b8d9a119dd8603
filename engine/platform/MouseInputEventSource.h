#pragma once

#include <array>
#include <cstdint>

#include "engine/core/base/EventSource.h"
#include "engine/platform/MouseInputEvent.h"
#include "engine/platform/WindowMessageHandler.h"

namespace kol {

// The mouse of a window: knows whether the pointer is over the window, where it is and
// which buttons are down, and fires an event for each change. Every event is offered
// for the hit test first.
class MouseInputEventSource : public EventSourceT<MouseInputEventSink> {
public:
    struct Point {
        std::int32_t x = 0;
        std::int32_t y = 0;

        friend bool operator==(const Point&, const Point&) = default;
    };
    using ButtonStates = std::array<bool, kMouseButtonCount>;

    bool IsInside() const { return inside_; }
    Point GetPosition() const { return position_; }
    Point GetMotionDelta() const { return motionDelta_; }
    bool IsButtonDown(int button) const { return buttons_.at(static_cast<size_t>(button)); }

    // The pointer comes in at the point with the buttons in the given states: the
    // buttons that changed are sent at the old position, then the enter event. Nothing
    // while the pointer is inside already.
    void UpdateButtons(const ButtonStates& states, std::int32_t x, std::int32_t y);
    // Only while the pointer is inside.
    void Move(std::int32_t x, std::int32_t y);
    // Only while the pointer is inside and the button's state changes.
    void SendButtonDown(int button);
    void SendButtonUp(int button);
    // The pointer left the window; nothing when it was not inside.
    void Leave();
    // The event at the point, after every listener had the chance to claim it.
    MouseInputEvent MakeEvent(std::int32_t x, std::int32_t y);

private:
    void MoveTo(std::int32_t x, std::int32_t y);

    bool inside_ = false;
    Point position_;
    Point motionDelta_;
    ButtonStates buttons_{};
};

// The hit depth of the event made at the point.
MouseHitDepth GetMouseHitDepth(MouseInputEventSource& tracker, std::int32_t x, std::int32_t y);

// Forwards the mouse events it hears to its own listeners, unless its filter refuses one.
class MouseInputEventRelay : public MouseInputEventSink, public EventSourceT<MouseInputEventSink> {
public:
    // The filter is not owned; null passes everything.
    void SetFilter(MouseInputEventFilter* filter) { filter_ = filter; }

    void OnMouseDown(MouseInputEventSource* sender, const MouseButtonEvent& event) override;
    void OnMouseUp(MouseInputEventSource* sender, const MouseButtonEvent& event) override;
    void OnMouseMove(MouseInputEventSource* sender, const MouseInputEvent& event) override;
    void OnMouseEnter(MouseInputEventSource* sender, const MouseInputEvent& event) override;
    void OnMouseLeave(MouseInputEventSource* sender) override;
    void OnMouseHitTest(MouseInputEventSource* sender, MouseInputEvent& event) override;

private:
    MouseInputEventFilter* filter_ = nullptr;
};

namespace impl {

// A window's mouse tracker, and whether the system was asked to report the pointer's leaving.
struct MouseTrackerLink {
    MouseInputEventSource* tracker = nullptr;
    bool leaveTrackingRequested = false;
};

struct MouseButtonMessage {
    int button = 0;
    std::uint32_t message = 0;
};

// The six button messages: down and up of the left, middle and right button.
const std::array<MouseButtonMessage, 6>& MouseButtonMessageTable();

// Turns mouse messages (positions in video-mode pixels) into the tracker's events.
// Moves count only while the window is active; button presses always.
void TranslateMouseMessage(const WindowMessage& message, MouseTrackerLink& link, bool windowActive);
// The pointer is at the point: it enters first when it was not inside.
void SetMousePosition(MouseTrackerLink& link, std::int32_t x, std::int32_t y);

}  // namespace impl

}  // namespace kol
