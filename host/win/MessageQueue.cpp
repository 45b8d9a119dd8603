/*
 * Keeps a mutex-guarded FIFO of queued messages and the last mouse button state read from it. Push
 * notifies the condition variable, so a reader blocked in WaitFor wakes early.
 */
#include "host/win/MessageQueue.h"

namespace host::win::impl {

void MessageQueue::Push(QueuedMessage entry) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        entries_.push_back(std::move(entry));
    }
    // Notifying after the lock is released lets the woken reader take the mutex without blocking
    // on it.
    pushed_.notify_all();
}

std::optional<QueuedMessage> MessageQueue::Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (entries_.empty()) {
        return std::nullopt;
    }
    QueuedMessage entry = std::move(entries_.front());
    entries_.pop_front();
    return entry;
}

void MessageQueue::WaitFor(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate returns at once if entries are already there and ignores spurious wakeups; the
    // caller still takes the entry with Take.
    pushed_.wait_for(lock, timeout, [this] { return !entries_.empty(); });
}

unsigned MessageQueue::GetMouseButtons() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return mouseButtons_;
}

void MessageQueue::SetMouseButtons(unsigned buttons) {
    std::lock_guard<std::mutex> lock(mutex_);
    mouseButtons_ = buttons;
}

}  // namespace host::win::impl
