#pragma once

#include <atomic>
#include <memory>

#include "engine/core/base/RefCounter.h"

namespace kol {

// Points at a counted object without keeping it: Lock hands out a reference
// while the object lives and null once its last release has begun. It lets an
// object follow another one that may go first without tying their lifetimes
// into a circle. Made and read on the thread that releases the object.
template <typename T>
class WeakRefPtr {
public:
    WeakRefPtr() = default;
    explicit WeakRefPtr(const RefCounterPtr<T>& object)
        : object_(object.Get()), life_(object ? object->GetLifeFlag() : nullptr) {}

    RefCounterPtr<T> Lock() const { return IsExpired() ? nullptr : RefCounterPtr<T>(object_); }

    bool IsExpired() const { return life_ == nullptr || !life_->load(std::memory_order_acquire); }

private:
    T* object_ = nullptr;
    std::shared_ptr<const std::atomic<bool>> life_;
};

}  // namespace kol
