/*
 * Implements the scripted test desktop. Monitors, windows and the pointer live in maps and fields:
 * the test writes them through the script methods, the code under test writes them through the
 * Driver overrides, and the test reads the records back. Calls for an unknown window handle are
 * ignored or answer false or an empty value. Presented frames are copied into a per-window pixel
 * buffer, whole or by changed rectangles, so a test can see the picture a real window would hold.
 * Wake and WaitForEvents share a mutex and a condition variable because Wake may come from another
 * thread.
 */
#include "host/win/FakeDriver.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/core/base/Exception.h"
#include "host/win/Messages.h"
#include "host/win/Window.h"

namespace host::win {

namespace {

std::filesystem::path MakePrivateTemporaryFolder() {
    // mkdtemp replaces the trailing six X characters in place, so after the call pattern holds the
    // name of the folder it created.
    std::string pattern = (std::filesystem::temp_directory_path() / "host-win-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        kol::ThrowException(std::string("Cannot make a temporary folder for the fake desktop."));
    }
    return pattern;
}

}  // namespace

FakeDriver::FakeDriver(std::filesystem::path instanceFolder) : instanceFolder_(std::move(instanceFolder)) {
    // An empty path means the caller gave no folder; only in that case does the fake own the
    // folder and delete it later.
    if (instanceFolder_.empty()) {
        instanceFolder_ = MakePrivateTemporaryFolder();
        ownsInstanceFolder_ = true;
    }
}

FakeDriver::~FakeDriver() {
    if (ownsInstanceFolder_) {
        // Errors are swallowed because a destructor must not throw; a folder that cannot be
        // removed stays behind.
        std::error_code ignored;
        std::filesystem::remove_all(instanceFolder_, ignored);
    }
}

MonitorHandle FakeDriver::AddMonitor(const Monitor& monitor) {
    // Handles start at 1 and only grow, so a removed monitor's handle is never given to a new one.
    const MonitorHandle handle{++lastMonitor_};
    monitors_.emplace(handle, monitor);
    return handle;
}

bool FakeDriver::ChangeMonitor(MonitorHandle handle, const Monitor& monitor) {
    const auto found = monitors_.find(handle);
    if (found == monitors_.end()) {
        return false;
    }
    found->second = monitor;
    return true;
}

bool FakeDriver::RemoveMonitor(MonitorHandle handle) {
    return monitors_.erase(handle) == 1;
}

void FakeDriver::SetFrameExtents(const FrameExtents& frame) {
    frame_ = frame;
}

void FakeDriver::MovePointer(const Point& point) {
    pointer_ = point;
}

bool FakeDriver::SetWindowState(WindowHandle handle, const WindowState& state) {
    const auto found = windows_.find(handle);
    if (found == windows_.end()) {
        return false;
    }
    found->second.state = state;
    return true;
}

std::optional<FakeDriver::Window> FakeDriver::GetWindow(WindowHandle handle) const {
    const auto found = windows_.find(handle);
    if (found == windows_.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::vector<MonitorRecord> FakeDriver::ListMonitors() {
    std::vector<MonitorRecord> records;
    for (const auto& [handle, monitor] : monitors_) {
        // Every monitor that holds (0, 0) is marked primary; with shifted or overlapping bounds
        // that can be several monitors or none. The map returns monitors in ascending handle
        // order, which is the order they were added.
        const bool primary = IsPointInRect(Point{0, 0}, monitor.bounds);
        records.push_back(
            MonitorRecord{handle, MonitorInfo{monitor.bounds, monitor.work, primary, monitor.device}});
    }
    return records;
}

std::vector<DisplayMode> FakeDriver::ListDisplayModes(MonitorHandle monitor) {
    const auto found = monitors_.find(monitor);
    return found != monitors_.end() ? found->second.modes : std::vector<DisplayMode>{};
}

std::optional<DisplayMode> FakeDriver::GetDesktopDisplayMode(MonitorHandle monitor) {
    const auto found = monitors_.find(monitor);
    if (found == monitors_.end()) {
        return std::nullopt;
    }
    return found->second.desktopMode;
}

bool FakeDriver::CreatePlatformWindow(WindowHandle window, const std::string& title, WindowStyle style,
                                      const kol::IntRect& client, WindowGraphics graphics) {
    Window created;
    created.title = title;
    created.style = style;
    created.graphics = graphics;
    created.client = client;
    // Creating again with the same handle replaces the old record, which resets its counters and
    // picture.
    windows_[window] = created;
    return true;
}

bool FakeDriver::PresentFrame(WindowHandle window, const PixelFrame& frame,
                              std::span<const kol::IntRect> changed) {
    const auto found = windows_.find(window);
    if (found == windows_.end()) {
        return false;
    }
    Window& record = found->second;
    ++record.presents;
    // For example, a window that last got 640 by 480 and now gets 800 by 600 copies the whole
    // frame, even if only one rectangle is listed as changed.
    const bool whole =
        record.needsWholeFrame || record.frameWidth != frame.width || record.frameHeight != frame.height;
    // Cleared first so that copiedRects reports only this present.
    record.copiedRects.clear();
    if (whole) {
        record.frameWidth = frame.width;
        record.frameHeight = frame.height;
        // The picture is reset to zeros at 4 bytes a pixel with packed rows (800 by 600 gives
        // 1,920,000 bytes), and the whole frame is then copied over it.
        record.frame.assign(static_cast<size_t>(frame.width) * frame.height * 4, 0);
        record.copiedRects.push_back({0, 0, frame.width, frame.height});
        record.needsWholeFrame = false;
    } else {
        record.copiedRects.assign(changed.begin(), changed.end());
    }
    for (const kol::IntRect& rect : record.copiedRects) {
        const size_t rowBytes = static_cast<size_t>(rect.Width()) * 4;
        for (int y = rect.top; y < rect.bottom; ++y) {
            // The source row advances by the frame's pitch, which may exceed width times 4, while
            // the target row is packed at width times 4; the rectangles are not clipped here, so
            // they must lie inside the frame as Driver requires.
            const std::uint8_t* row = frame.pixels + static_cast<size_t>(y) * frame.pitch + rect.left * 4;
            std::copy(row, row + rowBytes,
                      record.frame.begin() + (static_cast<std::ptrdiff_t>(y) * frame.width + rect.left) * 4);
        }
    }
    return true;
}

bool FakeDriver::ExposeWindow(WindowHandle handle) {
    const auto found = windows_.find(handle);
    if (found == windows_.end()) {
        return false;
    }
    // White marks the lost picture, so a test can tell whether the next present really repainted
    // all of it.
    std::fill(found->second.frame.begin(), found->second.frame.end(), std::uint8_t{0xFF});
    found->second.needsWholeFrame = true;
    // The answer is InvalidateRect's, which asks the window to paint.
    return InvalidateRect(handle);
}

void FakeDriver::DestroyPlatformWindow(WindowHandle window) {
    windows_.erase(window);
}

void FakeDriver::SetTitle(WindowHandle window, const std::string& title) {
    if (const auto found = windows_.find(window); found != windows_.end()) {
        found->second.title = title;
    }
}

void FakeDriver::SetStyle(WindowHandle window, WindowStyle style, const kol::IntRect& client) {
    if (const auto found = windows_.find(window); found != windows_.end()) {
        found->second.style = style;
        found->second.client = client;
        // A style change always demands a whole frame; SetClientRect below demands one only when
        // the rectangle actually differs, and it never clears an earlier demand.
        found->second.needsWholeFrame = true;
    }
}

void FakeDriver::SetClientRect(WindowHandle window, const kol::IntRect& client) {
    if (const auto found = windows_.find(window); found != windows_.end()) {
        found->second.needsWholeFrame = found->second.needsWholeFrame || found->second.client != client;
        found->second.client = client;
    }
}

kol::IntRect FakeDriver::GetClientRect(WindowHandle window) {
    const auto found = windows_.find(window);
    return found != windows_.end() ? found->second.client : kol::IntRect{};
}

void FakeDriver::Show(WindowHandle window, int command) {
    const auto found = windows_.find(window);
    if (found == windows_.end()) {
        return;
    }
    Window& shown = found->second;
    // Every command is recorded, including unknown ones that change no state.
    shown.showCommands.push_back(command);
    switch (command) {
        case SW_HIDE:
            shown.state.visible = false;
            break;
        case SW_SHOW:
            shown.state.visible = true;
            break;
        case SW_MINIMIZE:
            shown.state.visible = true;
            // Minimizing keeps the maximized flag as it was; only SW_RESTORE clears both flags.
            shown.state.minimized = true;
            break;
        case SW_RESTORE:
            shown.state = WindowState{true, false, false};
            break;
        default:
            break;
    }
}

WindowState FakeDriver::GetState(WindowHandle window) {
    const auto found = windows_.find(window);
    // An unknown window reads as hidden and neither minimized nor maximized.
    return found != windows_.end() ? found->second.state : WindowState{};
}

bool FakeDriver::BringToFront(WindowHandle window) {
    const auto found = windows_.find(window);
    if (found == windows_.end()) {
        return false;
    }
    ++found->second.frontRequests;
    return true;
}

bool FakeDriver::SetCursorPos(const Point& point) {
    pointer_ = point;
    return true;
}

bool FakeDriver::SetCursorClip(const std::optional<kol::IntRect>& clip) {
    cursorClip_ = clip;
    return true;
}

void FakeDriver::WaitForEvents(int milliseconds) {
    std::unique_lock<std::mutex> lock(wakeMutex_);
    // The predicate lets a Wake that came before the wait end it at once instead of being lost.
    // Clearing the flag afterwards means several Wakes before one wait end only that wait.
    wakeSignal_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return woken_; });
    woken_ = false;
}

void FakeDriver::Wake() {
    {
        std::lock_guard<std::mutex> lock(wakeMutex_);
        // The flag is set under the lock so that a waiter cannot check it and then sleep between
        // the set and the notify.
        woken_ = true;
    }
    wakeSignal_.notify_all();
}

int FakeDriver::ShowMessageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                               unsigned style) {
    messageBoxes_.push_back(ShownMessageBox{owner, text, caption, style});
    // Every box counts as shown and closed with OK; tests read the boxes back through
    // GetMessageBoxes.
    return IDOK;
}

}  // namespace host::win
