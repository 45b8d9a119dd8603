#pragma once

#include <string>

#include "engine/platform/MonitorWin32.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowMessageHandler.h"

namespace kol::impl {

// The engine's window over a system window of the engine's window class. Full screen
// covers the monitor in the desktop's own mode, and the video mode is stretched over it
// in its own shape, with bars where the shapes differ: mouse positions reach the
// listeners in video-mode pixels whatever the client size.
class WindowWin32 : public Window, public WindowMessageHandler {
public:
    // Opens and shows the window on the monitor, which is only lent for the call: a
    // full-screen window keeps a monitor object of its own. Throws kol::Exception when
    // the system refuses the window. The graphics say what will draw into it.
    WindowWin32(const std::string& title, const VideoMode& mode, const MonitorWin32& monitor, bool fullScreen,
                bool cooperative, host::win::WindowGraphics graphics);
    ~WindowWin32() override;

    AccelerometerInput& GetAccelerometerInput() override { return accelerometer_; }
    host::win::WindowHandle GetHandle() const override { return handle_; }
    void SetVideoMode(const VideoMode& mode, bool fullScreen) override;
    VideoMode GetVideoMode() const override { return videoMode_; }
    bool IsFullScreen() const override { return static_cast<bool>(fullScreenMonitor_); }
    void SetCooperativeMode(bool cooperative) override;
    bool IsCooperativeMode() const override { return cooperativeCount_ > 0; }
    void SetTitle(const std::string& title) override;
    std::string GetTitle() const override;
    bool IsActive() const override;
    void ShowSystemCursor(bool show) override;
    bool IsSystemCursorShown() const override { return clientCursor_ != host::win::kNoCursor; }
    void SetCursorPosition(int x, int y) override;
    bool SetCursor(const std::string& name) override;
    void Hide() override;
    // The system's wait cursor stands over the client area while waiting; the
    // cursor the window showed before comes back when the wait ends.
    void SetWaitIndicator(bool waiting) override;

    void SetHandle(host::win::WindowHandle window) override { handle_ = window; }
    bool HandleMessage(WindowMessage& message) override;

private:
    void ApplyWindowedPlacement();
    void ApplyFullScreenPlacement();
    void UpdateCursorClip();
    void SetSystemActive(bool active);
    void MinimizeFromFullScreen(bool restore);
    bool IsCursorOverClientArea() const;
    host::win::CursorHandle GetClientAreaCursor() const;
    void ScaleMousePosition(WindowMessage& message) const;
    // Where the video mode's picture shows in the client area.
    IntRect GetModePicture(const IntRect& client) const;
    void OnSize(const WindowMessage& message);
    void OnActivate(const WindowMessage& message);
    bool OnSetCursor(const WindowMessage& message);
    void OnWindowPosChanged(const WindowMessage& message);
    bool OnSystemCommand(const WindowMessage& message);

    host::win::WindowHandle handle_ = host::win::kNoWindow;
    std::string title_;
    VideoMode videoMode_;
    // Set exactly while the window is full screen.
    RefCounterPtr<MonitorWin32> fullScreenMonitor_;
    bool systemActive_ = false;
    bool minimizedFromFullScreen_ = false;
    const host::win::CursorHandle defaultCursor_;
    // The cursor over the client area; none while the engine draws its own.
    host::win::CursorHandle clientCursor_;
    bool waiting_ = false;
    int cooperativeCount_ = 0;
    bool modeChangeRunning_ = false;
    AccelerometerInput accelerometer_;
};

}  // namespace kol::impl
