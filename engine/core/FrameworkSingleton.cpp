#include "engine/core/FrameworkSingleton.h"

namespace kol {

namespace {
// A plain pointer, so it stays usable while holders are destroyed at exit.
FrameworkSingletonHolder* listHead = nullptr;
}  // namespace

namespace impl {

std::recursive_mutex& GetFrameworkLock() {
    static std::recursive_mutex lock;
    return lock;
}

}  // namespace impl

FrameworkSingletonHolder::~FrameworkSingletonHolder() {
    if (listHead == this) {
        listHead = next_;
    }
    if (previous_ != nullptr) {
        previous_->next_ = next_;
    }
    if (next_ != nullptr) {
        next_->previous_ = previous_;
    }
    previous_ = nullptr;
    next_ = nullptr;

    delete object_;
    object_ = nullptr;
}

FrameworkSingletonHolder* FrameworkSingletonHolder::GetListHead() {
    return listHead;
}

bool FrameworkSingletonHolder::IsLinked() const {
    return listHead == this || previous_ != nullptr;
}

void FrameworkSingletonHolder::Store(std::unique_ptr<FrameworkSingleton> object) {
    object_ = object.release();
    if (IsLinked()) {
        return;
    }
    next_ = listHead;
    if (listHead != nullptr) {
        listHead->previous_ = this;
    }
    listHead = this;
}

void ResetFrameworkSingletons() {
    std::lock_guard<std::recursive_mutex> lock(impl::GetFrameworkLock());
    for (FrameworkSingletonHolder* holder = listHead; holder != nullptr; holder = holder->next_) {
        if (holder->object_ == nullptr) {
            continue;
        }
        // The object is deleted before its slot is cleared, so code that runs
        // in its destructor still reaches it through its accessor.
        delete holder->object_;
        holder->object_ = nullptr;
    }
}

}  // namespace kol
