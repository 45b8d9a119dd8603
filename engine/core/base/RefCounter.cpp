#include "engine/core/base/RefCounter.h"

#include <chrono>
#include <thread>

namespace kol {

int32_t VirtualRefCounter::AddRef() {
    if (destroyed_.load(std::memory_order_acquire)) {
        return 0;
    }
    return ChangeCount(+1);
}

int32_t VirtualRefCounter::Release() {
    if (destroyed_.load(std::memory_order_acquire)) {
        return 0;
    }
    const int32_t count = ChangeCount(-1);
    if (count == 0) {
        destroyed_.store(true, std::memory_order_release);
        delete this;
    }
    return count;
}

// The count sits behind a one-word spin lock; a thread that finds it held
// sleeps a millisecond rather than spinning.
int32_t VirtualRefCounter::ChangeCount(int32_t delta) {
    while (lock_.exchange(1, std::memory_order_acquire) != 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    count_ += delta;
    const int32_t count = count_;
    lock_.exchange(0, std::memory_order_release);
    return count;
}

}  // namespace kol
