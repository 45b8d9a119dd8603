/*
 * Holds the process's single desktop session behind an atomic pointer, and keeps the registered
 * classes, window records, per-thread message queues and instance channels under one mutex. Start
 * makes the session and publishes it; every other caller reaches it through Current and takes the
 * mutex for each lookup or change. A class's instance channel belongs to the thread that opened it
 * and is served only on that thread. ServeInstanceRequests gathers requests under the lock and
 * acts on them after releasing it.
 */
#include "host/win/Session.h"

#include <atomic>

#include "engine/core/base/Exception.h"
#include "engine/core/base/Log.h"
#include "host/win/Cursor.h"
#include "host/win/Desktop.h"
#include "host/win/Messages.h"
#include "host/win/Window.h"

namespace host::win {

namespace impl {

namespace {

// Owns the running session: Start stores it, and Stop takes it back out and deletes it.
std::atomic<Session*> currentSession{nullptr};

}  // namespace

// The thread that constructs the session, which is the one calling Start, becomes the driver
// thread.
Session::Session(std::unique_ptr<Driver> driver)
    : driver_(std::move(driver)), driverThread_(std::this_thread::get_id()), cursor_(LoadArrowCursor()) {}

Session::~Session() {
    // Channels go first, then every platform window still on record is destroyed; child windows
    // have none.
    channels_.clear();
    for (const auto& [window, record] : windows_) {
        if (record.style != WindowStyle::Child) {
            driver_->DestroyPlatformWindow(window);
        }
    }
}

Session* Session::Current() {
    return currentSession.load();
}

void Session::Start(std::unique_ptr<Driver> driver) {
    if (driver == nullptr) {
        kol::ThrowInvalidArgument("host::win::StartDriver(driver)");
    }
    auto session = std::make_unique<Session>(std::move(driver));
    Session* expected = nullptr;
    // If a session is already published, the throw leaves the new one in its unique_ptr, which
    // deletes it and its driver.
    if (!currentSession.compare_exchange_strong(expected, session.get())) {
        kol::ThrowException(std::string("A desktop driver is running already."));
    }
    // From here the session belongs to currentSession, and Stop deletes it.
    session.release();
}

void Session::Stop() {
    // The pointer is cleared before the delete, so Current answers null while the session's
    // destructor runs.
    delete currentSession.exchange(nullptr);
}

std::shared_ptr<MessageQueue> Session::GetThreadQueue() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Each thread gets one queue, made on first request and shared by every window that thread
    // creates.
    auto& queue = queues_[std::this_thread::get_id()];
    if (queue == nullptr) {
        queue = std::make_shared<MessageQueue>();
    }
    return queue;
}

bool Session::AddClass(const std::string& className, WindowProc procedure) {
    std::lock_guard<std::mutex> lock(mutex_);
    return classes_.emplace(className, procedure).second;
}

bool Session::RemoveClass(const std::string& className) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A class stays registered while any window record still names it.
    for (const auto& [window, record] : windows_) {
        if (record.className == className) {
            return false;
        }
    }
    return classes_.erase(className) == 1;
}

WindowProc Session::FindClass(const std::string& className) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = classes_.find(className);
    return found == classes_.end() ? nullptr : found->second;
}

WindowHandle Session::AddWindow(WindowRecord record) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Handles count up from 1, so the first handle is never the zero kNoWindow.
    const WindowHandle window{++lastWindow_};
    windows_.emplace(window, std::move(record));
    return window;
}

void Session::RemoveWindow(WindowHandle window) {
    std::lock_guard<std::mutex> lock(mutex_);
    windows_.erase(window);
}

std::optional<WindowRecord> Session::GetWindow(WindowHandle window) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = windows_.find(window);
    if (found == windows_.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::vector<WindowHandle> Session::ListWindows() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<WindowHandle> windows;
    for (const auto& [window, record] : windows_) {
        windows.push_back(window);
    }
    return windows;
}

std::vector<WindowHandle> Session::ListWindowsOfClass(const std::string& className) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<WindowHandle> windows;
    for (const auto& [window, record] : windows_) {
        if (record.className == className) {
            windows.push_back(window);
        }
    }
    return windows;
}

std::vector<WindowHandle> Session::ListChildWindows(WindowHandle parent) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<WindowHandle> windows;
    for (const auto& [window, record] : windows_) {
        if (record.parent == parent) {
            windows.push_back(window);
        }
    }
    return windows;
}

std::optional<WindowHandle> Session::FindWindowToPaint() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Map order makes this the lowest-numbered handle of the calling thread that needs painting.
    for (const auto& [window, record] : windows_) {
        if (record.needsPaint && record.owner == std::this_thread::get_id()) {
            return window;
        }
    }
    return std::nullopt;
}

bool Session::OpenInstanceChannel(const std::string& className) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (channels_.contains(className)) {
            return true;
        }
    }
    // The lock is released while the driver finds the folder and the channel opens, so other
    // threads can use the session meanwhile.
    const auto folder = driver_->GetInstanceFolder();
    if (!folder) {
        return false;
    }
    auto channel = InstanceChannel::Open(*folder, className);
    if (channel == nullptr) {
        kol::GetDebugLog(kol::LogSeverityWarning)
            << "Window class \"" << className << "\" cannot be found by other processes.";
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // If another thread added this class's channel meanwhile, emplace keeps that one and this
    // channel is destroyed; either way the class has a channel. The thread that opens a channel
    // becomes its owner.
    channels_.emplace(className, OpenChannel{std::move(channel), std::this_thread::get_id()});
    return true;
}

bool Session::ClaimInstanceChannel(const std::string& className) {
    if (!OpenInstanceChannel(className)) {
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // A claimed class keeps its channel through CloseInstanceChannelIfUnused even with no windows.
    claimedChannels_.insert(className);
    return true;
}

void Session::CloseInstanceChannelIfUnused(const std::string& className) {
    // Declared before the lock, the moved-out channel is destroyed only after the lock is
    // released.
    std::unique_ptr<InstanceChannel> closing;
    std::lock_guard<std::mutex> lock(mutex_);
    if (claimedChannels_.contains(className)) {
        return;
    }
    for (const auto& [window, record] : windows_) {
        if (record.className == className) {
            return;
        }
    }
    const auto found = channels_.find(className);
    if (found != channels_.end()) {
        closing = std::move(found->second.channel);
        channels_.erase(found);
    }
}

void Session::ServeInstanceRequests() {
    std::vector<std::pair<std::string, InstanceRequest>> requests;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& [className, open] : channels_) {
            // Only the thread that opened a channel serves it, so that thread is the one that acts
            // on the requests.
            if (open.owner != std::this_thread::get_id()) {
                continue;
            }
            for (const InstanceRequest request : open.channel->ReceiveRequests()) {
                requests.emplace_back(className, request);
            }
        }
    }
    // The requests are carried out after the lock is released because ShowWindow and
    // SetForegroundWindow call back into the session, and one thread cannot take a std::mutex
    // twice.
    for (const auto& [className, request] : requests) {
        for (const WindowHandle window : ListWindowsOfClass(className)) {
            // A Restore request restores each window of the class; any other request brings each
            // of them to the front.
            if (request == InstanceRequest::Restore) {
                ShowWindow(window, SW_RESTORE);
            } else {
                SetForegroundWindow(window);
            }
        }
    }
}

CursorHandle Session::GetCursor() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return cursor_;
}

void Session::SetCursor(CursorHandle cursor) {
    std::lock_guard<std::mutex> lock(mutex_);
    cursor_ = cursor;
}

}  // namespace impl

void StartDriver(std::unique_ptr<Driver> driver) {
    impl::Session::Start(std::move(driver));
}

void StopDriver() {
    impl::Session::Stop();
}

bool IsDriverStarted() {
    return impl::Session::Current() != nullptr;
}

}  // namespace host::win
