/*
 * Test sinks that turn keyboard and mouse callbacks into short text lines, so a test can compare a
 * whole event sequence with one vector equality. Each recorder appends in call order. Take returns
 * everything recorded so far and leaves the list empty, so each check sees only the events since
 * the previous Take.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/platform/KeyboardInputEventSource.h"
#include "engine/platform/MouseInputEventSource.h"

namespace kol::testing {

// Records keyboard events as text: "down 89", "up 93", "char 160".
class KeyRecorder : public KeyboardInputEventSink {
public:
    void OnKeyDown(KeyboardInputEventSource* sender, EngineKeyCode key) override {
        Record(sender, "down " + std::to_string(key));
    }
    void OnKeyUp(KeyboardInputEventSource* sender, EngineKeyCode key) override {
        Record(sender, "up " + std::to_string(key));
    }
    // The UTF-16 unit is written as its integer value, so a non-ASCII unit or a surrogate half
    // shows as a plain number; for example, é becomes "char 233".
    void OnChar(KeyboardInputEventSource* sender, char16_t character) override {
        Record(sender, "char " + std::to_string(static_cast<int>(character)));
    }

    std::vector<std::string> Take() { return std::exchange(events_, {}); }
    // Holds the sender of the most recent event; it stays null until an event arrives, and Take
    // does not reset it.
    KeyboardInputEventSource* LastSender() const { return lastSender_; }

private:
    void Record(KeyboardInputEventSource* sender, std::string event) {
        lastSender_ = sender;
        events_.push_back(std::move(event));
    }

    std::vector<std::string> events_;
    KeyboardInputEventSource* lastSender_ = nullptr;
};

// Records mouse events as text with their positions: "enter 10,20", "down 0 10,20 Button",
// where the last word is the claiming object's name.
class MouseRecorder : public MouseInputEventSink {
public:
    void OnMouseDown(MouseInputEventSource* /*sender*/, const MouseButtonEvent& event) override {
        events_.push_back("down " + std::to_string(event.button) + " " + Describe(event.event));
    }
    void OnMouseUp(MouseInputEventSource* /*sender*/, const MouseButtonEvent& event) override {
        events_.push_back("up " + std::to_string(event.button) + " " + Describe(event.event));
    }
    void OnMouseMove(MouseInputEventSource* /*sender*/, const MouseInputEvent& event) override {
        events_.push_back("move " + Describe(event));
    }
    void OnMouseEnter(MouseInputEventSource* /*sender*/, const MouseInputEvent& event) override {
        events_.push_back("enter " + Describe(event));
    }
    // A leave event carries no position, so only the bare word is recorded.
    void OnMouseLeave(MouseInputEventSource* /*sender*/) override { events_.push_back("leave"); }

    std::vector<std::string> Take() { return std::exchange(events_, {}); }

private:
    // The hit name is appended only when set, so an unclaimed event reads just "x,y" with no
    // trailing space.
    static std::string Describe(const MouseInputEvent& event) {
        std::string text = std::to_string(event.x) + "," + std::to_string(event.y);
        if (!event.hitName.empty()) {
            text += " " + event.hitName;
        }
        return text;
    }

    std::vector<std::string> events_;
};

}  // namespace kol::testing
