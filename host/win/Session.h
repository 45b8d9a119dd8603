#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "host/win/Driver.h"
#include "host/win/InstanceChannel.h"
#include "host/win/MessageQueue.h"
#include "host/win/Types.h"

namespace host::win::impl {

struct WindowRecord {
    std::string className;
    WindowProc procedure = nullptr;
    std::string title;
    WindowStyle style = WindowStyle::Captioned;
    // A child window's parent and its client rectangle in the parent's client coordinates.
    WindowHandle parent = kNoWindow;
    kol::IntRect childRect;
    void* userData = nullptr;
    std::thread::id owner;
    std::shared_ptr<MessageQueue> queue;
    bool needsPaint = false;
    bool trackingLeave = false;
    bool destroying = false;
};

// The common layer's state while a driver runs: classes, windows, the threads'
// queues and the single-instance channels of the classes that have windows.
class Session {
public:
    explicit Session(std::unique_ptr<Driver> driver);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session();

    // The running session; null when no driver runs.
    static Session* Current();
    static void Start(std::unique_ptr<Driver> driver);
    static void Stop();

    Driver& GetDriver() const { return *driver_; }
    std::thread::id GetDriverThread() const { return driverThread_; }
    bool IsDriverThread() const { return std::this_thread::get_id() == driverThread_; }
    std::shared_ptr<MessageQueue> GetThreadQueue();

    bool AddClass(const std::string& className, WindowProc procedure);
    bool RemoveClass(const std::string& className);
    WindowProc FindClass(const std::string& className) const;

    WindowHandle AddWindow(WindowRecord record);
    void RemoveWindow(WindowHandle window);
    std::optional<WindowRecord> GetWindow(WindowHandle window) const;
    // Runs change on the window's record under the session's lock; false for a gone window.
    template <typename Change>
    bool ChangeWindow(WindowHandle window, Change&& change) {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto found = windows_.find(window);
        if (found == windows_.end()) {
            return false;
        }
        change(found->second);
        return true;
    }
    std::vector<WindowHandle> ListWindows() const;
    std::vector<WindowHandle> ListWindowsOfClass(const std::string& className) const;
    std::vector<WindowHandle> ListChildWindows(WindowHandle parent) const;
    // A window of the calling thread that waits for WM_PAINT.
    std::optional<WindowHandle> FindWindowToPaint() const;

    // Opens the class's instance channel when it has none yet; false when it has none afterwards.
    bool OpenInstanceChannel(const std::string& className);
    // Opens the class's channel and keeps it open while the session lives, windows or not.
    bool ClaimInstanceChannel(const std::string& className);
    // Closes the class's channel once its last window is gone, unless it is claimed.
    void CloseInstanceChannelIfUnused(const std::string& className);
    // Carries out the requests that reached the channels opened on the calling thread.
    void ServeInstanceRequests();

    // The cursor last given to SetCursor; the arrow at the start.
    CursorHandle GetCursor() const;
    void SetCursor(CursorHandle cursor);

private:
    struct OpenChannel {
        std::unique_ptr<InstanceChannel> channel;
        std::thread::id owner;
    };

    std::unique_ptr<Driver> driver_;
    const std::thread::id driverThread_;
    mutable std::mutex mutex_;
    std::map<std::string, WindowProc> classes_;
    std::map<WindowHandle, WindowRecord> windows_;
    std::map<std::thread::id, std::shared_ptr<MessageQueue>> queues_;
    std::map<std::string, OpenChannel> channels_;
    std::set<std::string> claimedChannels_;
    std::uint32_t lastWindow_ = 0;
    CursorHandle cursor_;
};

}  // namespace host::win::impl
