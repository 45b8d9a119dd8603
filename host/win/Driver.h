#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/win/Types.h"

namespace host::win {

struct MonitorRecord {
    MonitorHandle handle = kNoMonitor;
    MonitorInfo info;
};

struct WindowState {
    bool visible = false;
    bool minimized = false;
    bool maximized = false;

    friend bool operator==(const WindowState&, const WindowState&) = default;
};

// What the pointer looks like over the windows.
enum class SystemCursor {
    Hidden,
    Arrow,
    Wait,
};

// The frame a captioned window adds around its client area, as four sizes.
struct FrameExtents {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    friend bool operator==(const FrameExtents&, const FrameExtents&) = default;
};

// The operations a desktop driver fills in. The common layer (window classes,
// window records, message queues, window procedures, monitor lookups, the
// single-instance channel) calls them and never knows which driver runs.
// Drivers are called on the thread that started them, except Wake.
class Driver {
public:
    virtual ~Driver() = default;

    // Monitors in the order the desktop reports them; handles stay the same while a monitor is there.
    virtual std::vector<MonitorRecord> ListMonitors() = 0;
    virtual std::vector<DisplayMode> ListDisplayModes(MonitorHandle monitor) = 0;
    virtual std::optional<DisplayMode> GetDesktopDisplayMode(MonitorHandle monitor) = 0;
    virtual FrameExtents GetFrameExtents() = 0;

    // Platform windows. The client rectangle is in screen coordinates; a full-screen
    // window is given its monitor's rectangle. Windows start hidden; the graphics say what will draw into
    // one.
    virtual bool CreatePlatformWindow(WindowHandle window, const std::string& title, WindowStyle style,
                                      const kol::IntRect& client, WindowGraphics graphics) = 0;
    virtual void DestroyPlatformWindow(WindowHandle window) = 0;
    virtual void SetTitle(WindowHandle window, const std::string& title) = 0;
    virtual void SetStyle(WindowHandle window, WindowStyle style, const kol::IntRect& client) = 0;
    virtual void SetClientRect(WindowHandle window, const kol::IntRect& client) = 0;
    virtual kol::IntRect GetClientRect(WindowHandle window) = 0;
    // SW_HIDE, SW_SHOW, SW_MINIMIZE or SW_RESTORE.
    virtual void Show(WindowHandle window, int command) = 0;
    virtual WindowState GetState(WindowHandle window) = 0;
    virtual bool BringToFront(WindowHandle window) = 0;
    // Shows the frame over the client area (see PresentWindowFrame); the changed rectangles lie
    // inside the frame. False when it cannot.
    virtual bool PresentFrame(WindowHandle window, const PixelFrame& frame,
                              std::span<const kol::IntRect> changed) = 0;

    // The pointer, in screen coordinates.
    virtual std::optional<Point> GetCursorPos() = 0;
    virtual bool SetCursorPos(const Point& point) = 0;
    // Shows the cursor over the windows; Hidden shows none.
    virtual void ShowCursor(SystemCursor shape) = 0;
    // Confines the pointer to a screen rectangle; none releases it.
    virtual bool SetCursorClip(const std::optional<kol::IntRect>& clip) = 0;

    // Turns the platform's pending events into messages (PostMessage, QueueSentMessage,
    // InvalidateRect, NotifyMouseLeft, BroadcastDisplayChange). Never blocks.
    virtual void PumpEvents() = 0;
    // Returns when an event may be pending, when Wake is called or after the timeout.
    virtual void WaitForEvents(int milliseconds) = 0;
    // Called from any thread.
    virtual void Wake() = 0;

    // Shows a box with one OK button; answers IDOK when it was shown and closed.
    virtual int ShowMessageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                               unsigned style) = 0;

    // The private folder of the single-instance lock files and sockets; none disables the lookup.
    virtual std::optional<std::filesystem::path> GetInstanceFolder() = 0;
};

// What drivers call from PumpEvents besides PostMessage and InvalidateRect.

// Queues a message that the system sends rather than posts: it is handed to the window
// procedure, in queue order, inside the next PeekMessage or GetMessage of the window's
// thread and is never returned to the caller. A WM_WINDOWPOSCHANGED gets its lParam
// pointed at a copy of windowPos.
bool QueueSentMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam,
                      const std::optional<WindowPos>& windowPos = std::nullopt);

// The pointer left the window: posts WM_MOUSELEAVE when TrackMouseLeave asked for it.
void NotifyMouseLeft(WindowHandle window);

// The desktop changed: sends WM_DISPLAYCHANGE with the primary monitor's mode to every window.
void BroadcastDisplayChange();

}  // namespace host::win
