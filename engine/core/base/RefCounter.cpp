/*
 * AddRef and Release step the atomic count. The release that reaches zero marks the object
 * destroyed, clears the shared life flag and deletes the object.
 */
#include "engine/core/base/RefCounter.h"

namespace kol {

int32_t VirtualRefCounter::AddRef() {
    if (destroyed_.load(std::memory_order_acquire)) {
        return 0;
    }
    return count_.fetch_add(1, std::memory_order_relaxed) + 1;
}

int32_t VirtualRefCounter::Release() {
    if (destroyed_.load(std::memory_order_acquire)) {
        return 0;
    }
    // Acquire and release: whatever other holders did to the object happens
    // before the destructor that the last release runs.
    const int32_t count = count_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (count == 0) {
        // Set before the delete, so count calls reached from the destructor return 0.
        destroyed_.store(true, std::memory_order_release);
        if (life_) {
            life_->store(false, std::memory_order_release);
        }
        delete this;
    }
    return count;
}

std::shared_ptr<const std::atomic<bool>> VirtualRefCounter::GetLifeFlag() {
    if (!life_) {
        // A flag first requested after destruction has begun starts false.
        life_ = std::make_shared<std::atomic<bool>>(!destroyed_.load(std::memory_order_acquire));
    }
    return life_;
}

bool VirtualRefCounter::TryAddRef() {
    int32_t count = count_.load(std::memory_order_relaxed);
    // The loop refuses a count of 0, so an object whose last release has begun is never revived; a
    // failed exchange reloads the count.
    while (count > 0) {
        if (count_.compare_exchange_weak(count, count + 1, std::memory_order_relaxed)) {
            return true;
        }
    }
    return false;
}

}  // namespace kol
