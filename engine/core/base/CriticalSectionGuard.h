#pragma once

#include <mutex>

namespace kol {

// Holds a lock for a scope, so that it is left also when an exception passes.
// A guard over null holds nothing.
class CriticalSectionGuard {
public:
    explicit CriticalSectionGuard(std::recursive_mutex* lock) : lock_(lock) {
        if (lock_ != nullptr) {
            lock_->lock();
        }
    }
    CriticalSectionGuard(const CriticalSectionGuard&) = delete;
    CriticalSectionGuard& operator=(const CriticalSectionGuard&) = delete;
    ~CriticalSectionGuard() { Release(); }

    // Leaves the lock early; the guard then holds nothing.
    void Release() {
        if (lock_ != nullptr) {
            lock_->unlock();
            lock_ = nullptr;
        }
    }

private:
    std::recursive_mutex* lock_;
};

}  // namespace kol
