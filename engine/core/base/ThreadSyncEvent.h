#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "engine/core/base/RefCounter.h"

namespace kol {

// A manual-reset event for handing work between threads: once set it stays set,
// and every wait returns at once, until it is reset. It starts not set.
class ThreadSyncEvent : public RefCounter {
public:
    void Set();
    void Reset();
    // Waits until the event is set or the time is over; true when it is set.
    bool Wait(std::chrono::milliseconds timeout);

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool set_ = false;
};

}  // namespace kol
