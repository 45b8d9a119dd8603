#pragma once

#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/win/Driver.h"

namespace host::win {

// A scripted desktop for unit tests: monitors, display modes, work areas, the frame of
// captioned windows and the pointer are set by the test, windows are records whose
// calls can be checked, and messages are injected with PostMessage (input, as the
// system posts it) and QueueSentMessage (window state, as the system sends it).
class FakeDriver : public Driver {
public:
    struct Monitor {
        std::string device;
        kol::IntRect bounds;
        kol::IntRect work;
        std::vector<DisplayMode> modes;  // in the order the monitor lists them
        DisplayMode desktopMode;
    };

    struct Window {
        std::string title;
        WindowStyle style = WindowStyle::Captioned;
        WindowGraphics graphics = WindowGraphics::OpenGL;
        kol::IntRect client;  // on the screen
        WindowState state;
        std::vector<int> showCommands;
        int frontRequests = 0;
        // The picture the window shows, rows packed, at the size of the last frame presented:
        // each present copies its changed rectangles, or the whole frame when the window needs it.
        int frameWidth = 0;
        int frameHeight = 0;
        std::vector<std::uint8_t> frame;
        // What the last present copied; the count of presents.
        std::vector<kol::IntRect> copiedRects;
        int presents = 0;
        // Set by a first or resized window and by ExposeWindow; cleared by a present.
        bool needsWholeFrame = true;
    };

    struct ShownMessageBox {
        WindowHandle owner = kNoWindow;
        std::string text;
        std::string caption;
        unsigned style = 0;
    };

    // Without a folder the fake makes a private one of its own and removes it at the end,
    // so that a test never meets the windows of other processes.
    explicit FakeDriver(std::filesystem::path instanceFolder = {});
    ~FakeDriver() override;

    // The script. The primary monitor is the one that holds the point (0, 0).
    MonitorHandle AddMonitor(const Monitor& monitor);
    bool ChangeMonitor(MonitorHandle handle, const Monitor& monitor);
    bool RemoveMonitor(MonitorHandle handle);
    void SetFrameExtents(const FrameExtents& frame);
    // Where the pointer is, as GetCursorPos answers it.
    void MovePointer(const Point& point);
    // What the user or the window manager made of a window.
    bool SetWindowState(WindowHandle handle, const WindowState& state);
    // Another window covered the window and went: its picture is lost (made white), it needs
    // a whole frame, and it is asked to paint.
    bool ExposeWindow(WindowHandle handle);

    // What the code under test did.
    std::optional<Window> GetWindow(WindowHandle handle) const;
    bool IsCursorShown() const { return cursorShape_ != SystemCursor::Hidden; }
    SystemCursor GetSystemCursor() const { return cursorShape_; }
    std::optional<kol::IntRect> GetCursorClip() const { return cursorClip_; }
    const std::vector<ShownMessageBox>& GetMessageBoxes() const { return messageBoxes_; }

    std::vector<MonitorRecord> ListMonitors() override;
    std::vector<DisplayMode> ListDisplayModes(MonitorHandle monitor) override;
    std::optional<DisplayMode> GetDesktopDisplayMode(MonitorHandle monitor) override;
    FrameExtents GetFrameExtents() override { return frame_; }
    bool CreatePlatformWindow(WindowHandle window, const std::string& title, WindowStyle style,
                              const kol::IntRect& client, WindowGraphics graphics) override;
    void DestroyPlatformWindow(WindowHandle window) override;
    void SetTitle(WindowHandle window, const std::string& title) override;
    void SetStyle(WindowHandle window, WindowStyle style, const kol::IntRect& client) override;
    void SetClientRect(WindowHandle window, const kol::IntRect& client) override;
    kol::IntRect GetClientRect(WindowHandle window) override;
    void Show(WindowHandle window, int command) override;
    WindowState GetState(WindowHandle window) override;
    bool BringToFront(WindowHandle window) override;
    bool PresentFrame(WindowHandle window, const PixelFrame& frame,
                      std::span<const kol::IntRect> changed) override;
    std::optional<Point> GetCursorPos() override { return pointer_; }
    bool SetCursorPos(const Point& point) override;
    void ShowCursor(SystemCursor shape) override { cursorShape_ = shape; }
    bool SetCursorClip(const std::optional<kol::IntRect>& clip) override;
    void PumpEvents() override {}
    void WaitForEvents(int milliseconds) override;
    void Wake() override;
    int ShowMessageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                       unsigned style) override;
    std::optional<std::filesystem::path> GetInstanceFolder() override { return instanceFolder_; }

private:
    std::map<MonitorHandle, Monitor> monitors_;
    std::uint32_t lastMonitor_ = 0;
    std::map<WindowHandle, Window> windows_;
    FrameExtents frame_;
    Point pointer_;
    SystemCursor cursorShape_ = SystemCursor::Arrow;
    std::optional<kol::IntRect> cursorClip_;
    std::vector<ShownMessageBox> messageBoxes_;
    std::filesystem::path instanceFolder_;
    bool ownsInstanceFolder_ = false;
    std::mutex wakeMutex_;
    std::condition_variable wakeSignal_;
    bool woken_ = false;
};

}  // namespace host::win
