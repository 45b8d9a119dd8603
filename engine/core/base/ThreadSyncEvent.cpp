/*
 * Keeps a flag under a mutex; Set wakes all waiters, and Reset only clears the flag.
 */
#include "engine/core/base/ThreadSyncEvent.h"

namespace kol {

void ThreadSyncEvent::Set() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        set_ = true;
    }
    // Notified after unlocking, so woken waiters do not block on a held mutex.
    changed_.notify_all();
}

void ThreadSyncEvent::Reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    set_ = false;
}

bool ThreadSyncEvent::Wait(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate is checked first, so an event that is already set returns true at once.
    return changed_.wait_for(lock, timeout, [this] { return set_; });
}

}  // namespace kol
