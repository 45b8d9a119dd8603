#include "engine/core/base/Hook.h"

#include <mutex>

namespace kol {

namespace {

// Both are constant-initialized, so a hook installed while other static
// objects are made finds them ready.
constinit std::mutex listMutex;
constinit impl::HookListEntry* listHead = nullptr;

}  // namespace

namespace impl {

void HookListEntry::Enlist() {
    if (enlisted_.load(std::memory_order_acquire)) {
        return;
    }
    std::lock_guard<std::mutex> lock(listMutex);
    if (enlisted_.load(std::memory_order_relaxed)) {
        return;
    }
    next_ = listHead;
    listHead = this;
    enlisted_.store(true, std::memory_order_release);
}

}  // namespace impl

void UninstallAllHooks() {
    std::lock_guard<std::mutex> lock(listMutex);
    for (impl::HookListEntry* entry = listHead; entry != nullptr; entry = entry->next_) {
        entry->Uninstall();
    }
}

}  // namespace kol
