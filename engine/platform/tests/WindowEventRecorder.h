/*
 * Test helpers that turn what a Window fires into comparable records. WindowEventRecorder
 * registers with one window for its own lifetime and stores each event as a WindowEvent, keeping a
 * mode record only for mode changes, so tests can compare whole sequences with EXPECT_EQ and print
 * them on failure. InputRecorder is handed the window's input traffic and keeps every translated
 * message and mouse position in arrival order.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/Window.h"

namespace kol::testing {

// One event a window fired, as text ("Resized 3") with the mode record where it has one.
struct WindowEvent {
    std::string name;
    WindowModeRecord mode;

    // The defaulted comparison includes mode, so an event built with Event() matches only records
    // whose mode is default-constructed, which is what Record() stores.
    friend bool operator==(const WindowEvent&, const WindowEvent&) = default;
};

// Only ModeChanged prints its mode record, since no other event stores one.
inline std::ostream& operator<<(std::ostream& out, const WindowEvent& event) {
    out << event.name;
    if (event.name == "ModeChanged") {
        out << " " << FormatVideoMode(event.mode.videoMode) << " full screen " << event.mode.fullScreen
            << " cooperative " << event.mode.cooperative;
    }
    return out;
}

inline WindowEvent ModeChanged(const VideoMode& mode, bool fullScreen, bool cooperative) {
    return WindowEvent{"ModeChanged", WindowModeRecord{mode, fullScreen, cooperative}};
}

// Builds any event other than ModeChanged. The name must match the spelling Record() uses, such as
// "Resized 3" or "CloseRequest false".
inline WindowEvent Event(const std::string& name) {
    return WindowEvent{name, {}};
}

// Listens to one window while it lives and records what it fires.
class WindowEventRecorder : public WindowEventSink {
public:
    // The window keeps this address as a sink until the destructor removes it, so the window must
    // outlive the recorder. Copying is deleted because a copy would call RemoveSink for an address
    // the window never added.
    explicit WindowEventRecorder(Window& window) : window_(window) { window_.AddSink(this); }
    ~WindowEventRecorder() override { window_.RemoveSink(this); }
    WindowEventRecorder(const WindowEventRecorder&) = delete;
    WindowEventRecorder& operator=(const WindowEventRecorder&) = delete;

    const std::vector<WindowEvent>& Events() const { return events_; }
    void Clear() { events_.clear(); }
    // Linear search by exact name, so "CloseRequest" does not match "CloseRequest false".
    bool Received(const std::string& name) const {
        for (const WindowEvent& event : events_) {
            if (event.name == name) {
                return true;
            }
        }
        return false;
    }
    // Runs inside OnWindowModeChanged, after the event is recorded.
    void OnModeChanged(std::function<void()> action) { onModeChanged_ = std::move(action); }

    // Only this handler checks the sender. The action runs after the push, so it sees the event in
    // Events(), and events it causes are recorded after it.
    void OnWindowModeChanged(Window* sender, const WindowModeRecord& mode) override {
        EXPECT_EQ(sender, &window_);
        events_.push_back(WindowEvent{"ModeChanged", mode});
        if (onModeChanged_) {
            onModeChanged_();
        }
    }
    // changes is written as a decimal number, so a value of 3 becomes "Resized 3".
    void OnWindowResized(Window* /*sender*/, uint8_t changes) override {
        Record("Resized " + std::to_string(changes));
    }
    void OnWindowTitleChanged(Window* /*sender*/) override { Record("TitleChanged"); }
    void OnDisplayChanged(Window* /*sender*/) override { Record("DisplayChanged"); }
    void OnCloseRequest(Window* /*sender*/, bool close) override {
        Record(close ? "CloseRequest" : "CloseRequest false");
    }
    void OnMaximizeRequest(Window* /*sender*/) override { Record("MaximizeRequest"); }
    // IsActive is read while the window notifies, so the record shows the state the window reports
    // at that moment.
    void OnActivityChanged(Window* sender) override {
        Record(sender->IsActive() ? "ActivityChanged active" : "ActivityChanged inactive");
    }
    void OnPaint(Window* /*sender*/) override { Record("Paint"); }

private:
    void Record(const std::string& name) { events_.push_back(Event(name)); }

    Window& window_;
    std::vector<WindowEvent> events_;
    std::function<void()> onModeChanged_;
};

// Stands in for the window's input devices and records what reaches them.
class InputRecorder : public impl::WindowInputHandler {
public:
    struct Translated {
        impl::WindowMessage message;
        bool windowActive = false;
    };

    void TranslateMessage(const impl::WindowMessage& message, bool windowActive) override {
        translated_.push_back(Translated{message, windowActive});
    }
    void SetMousePosition(int x, int y) override { mousePositions_.push_back({x, y}); }

    // Returns copies of the matching messages in arrival order, or an empty vector if none
    // matched.
    std::vector<Translated> MessagesOf(std::uint32_t code) const {
        std::vector<Translated> found;
        for (const Translated& item : translated_) {
            if (item.message.message == code) {
                found.push_back(item);
            }
        }
        return found;
    }
    const std::vector<std::pair<int, int>>& MousePositions() const { return mousePositions_; }

private:
    std::vector<Translated> translated_;
    std::vector<std::pair<int, int>> mousePositions_;
};

}  // namespace kol::testing
