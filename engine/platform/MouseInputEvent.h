#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kol {

class MouseInputEventSource;

// How deep an object is drawn, compared part by part, first part first.
using MouseHitDepth = std::array<std::int32_t, 3>;

// Where the pointer is, in video-mode pixels of the window, and which object claimed it.
struct MouseInputEvent {
    std::int32_t x = 0;
    std::int32_t y = 0;
    // (0, 0, 0) and empty texts while nobody claimed the event.
    MouseHitDepth hitDepth{};
    std::string hitName;
    std::string hitType;

    // An object under the pointer claims the event: the deepest claim wins, and among
    // equal depths the first claim stays.
    void ClaimHit(const MouseHitDepth& depth, const std::string& name, const std::string& type);
};

inline constexpr int kMouseButtonLeft = 0;
inline constexpr int kMouseButtonMiddle = 1;
inline constexpr int kMouseButtonRight = 2;
inline constexpr int kMouseButtonCount = 3;

struct MouseButtonEvent {
    // kMouseButtonLeft, kMouseButtonMiddle or kMouseButtonRight.
    std::int32_t button = kMouseButtonLeft;
    MouseInputEvent event;
};

// "Left", "Middle", "Right"; empty for any other index.
std::string GetMouseButtonName(int button);

// A listener of mouse input. Every event has an empty default.
class MouseInputEventSink {
public:
    virtual ~MouseInputEventSink() = default;

    virtual void OnMouseDown(MouseInputEventSource* /*sender*/, const MouseButtonEvent& /*event*/) {}
    virtual void OnMouseUp(MouseInputEventSource* /*sender*/, const MouseButtonEvent& /*event*/) {}
    virtual void OnMouseMove(MouseInputEventSource* /*sender*/, const MouseInputEvent& /*event*/) {}
    virtual void OnMouseEnter(MouseInputEventSource* /*sender*/, const MouseInputEvent& /*event*/) {}
    virtual void OnMouseLeave(MouseInputEventSource* /*sender*/) {}
    // Asked before every event is made: an object under the pointer claims the event here.
    virtual void OnMouseHitTest(MouseInputEventSource* /*sender*/, MouseInputEvent& /*event*/) {}
};

// Decides which mouse events a relay passes on. Each question answers IsInputAccepted
// unless a filter asks otherwise.
class MouseInputEventFilter {
public:
    virtual ~MouseInputEventFilter() = default;

    virtual bool IsInputAccepted() const { return true; }
    virtual bool IsMouseDownAccepted(MouseInputEventSource* /*sender*/, const MouseButtonEvent& /*event*/) {
        return IsInputAccepted();
    }
    virtual bool IsMouseUpAccepted(MouseInputEventSource* /*sender*/, const MouseButtonEvent& /*event*/) {
        return IsInputAccepted();
    }
    virtual bool IsMouseMoveAccepted(MouseInputEventSource* /*sender*/, const MouseInputEvent& /*event*/) {
        return IsInputAccepted();
    }
    virtual bool IsMouseEnterAccepted(MouseInputEventSource* /*sender*/, const MouseInputEvent& /*event*/) {
        return IsInputAccepted();
    }
    virtual bool IsMouseLeaveAccepted(MouseInputEventSource* /*sender*/) { return IsInputAccepted(); }
    virtual bool IsMouseHitTestAccepted(MouseInputEventSource* /*sender*/, const MouseInputEvent& /*event*/) {
        return IsInputAccepted();
    }
};

}  // namespace kol
