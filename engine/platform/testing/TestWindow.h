#pragma once

#include <string>
#include <vector>

#include "engine/platform/AccelerometerInput.h"
#include "engine/platform/AlienWindow.h"
#include "engine/platform/Window.h"

namespace kol::testing {

// A window without a display for tests of what draws into or maps onto a window:
// it keeps its video mode and reports a new one as a resize. Base is Window, or
// AlienWindow to stand for a host program's window.
template <class Base>
class BasicTestWindow : public Base {
public:
    explicit BasicTestWindow(const VideoMode& mode = {800, 600, 32}) : mode_(mode) {}

    host::win::WindowHandle GetHandle() const override { return host::win::kNoWindow; }
    // Fires OnWindowResized with kWindowSizeChanged.
    void SetVideoMode(const VideoMode& mode, bool fullScreen) override {
        mode_ = mode;
        fullScreen_ = fullScreen;
        this->Fire(&WindowEventSink::OnWindowResized, this, kWindowSizeChanged);
    }
    VideoMode GetVideoMode() const override { return mode_; }
    bool IsFullScreen() const override { return fullScreen_; }
    void SetTitle(const std::string& title) override { title_ = title; }
    std::string GetTitle() const override { return title_; }
    bool IsRenderingSuspended() const override { return renderingSuspended; }
    void ShowSystemCursor(bool show) override { cursorShown_ = show; }
    bool IsSystemCursorShown() const override { return cursorShown_; }
    void SetCursorPosition(int /*x*/, int /*y*/) override {}
    bool SetCursor(const std::string& /*name*/) override { return false; }
    void Hide() override {}
    void SetTextInputActive(bool active) override { textInputSwitches.push_back(active); }
    void SetWaitIndicator(bool waiting) override { waitIndicatorSwitches.push_back(waiting); }
    AccelerometerInput& GetAccelerometerInput() override { return accelerometer_; }

    bool renderingSuspended = false;
    // Every switch of the text input, in order.
    std::vector<bool> textInputSwitches;
    // Every switch of the wait indicator, in order.
    std::vector<bool> waitIndicatorSwitches;

private:
    VideoMode mode_;
    bool fullScreen_ = false;
    bool cursorShown_ = true;
    std::string title_;
    AccelerometerInput accelerometer_;
};

using TestWindow = BasicTestWindow<Window>;
using TestAlienWindow = BasicTestWindow<AlienWindow>;

}  // namespace kol::testing
