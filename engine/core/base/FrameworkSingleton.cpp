#include "engine/core/base/FrameworkSingleton.h"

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
    // A holder is made when its accessor is first entered, before the
    // singletons that the object's constructor asks for, so at exit it goes
    // after theirs. The first holder that still has an object therefore
    // destroys every remaining one in the list's order, newest first, while
    // their dependencies are still alive.
    if (GetObject() != nullptr) {
        DeleteObjectsNewestFirst();
    }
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
}

FrameworkSingletonHolder* FrameworkSingletonHolder::GetListHead() {
    return listHead;
}

bool FrameworkSingletonHolder::IsLinked() const {
    return listHead == this || previous_ != nullptr;
}

void FrameworkSingletonHolder::Store(std::unique_ptr<FrameworkSingleton> object) {
    object_.store(object.release(), std::memory_order_release);
    if (IsLinked()) {
        return;
    }
    next_ = listHead;
    if (listHead != nullptr) {
        listHead->previous_ = this;
    }
    listHead = this;
}

void FrameworkSingletonHolder::DeleteObjectsNewestFirst() {
    for (FrameworkSingletonHolder* holder = listHead; holder != nullptr; holder = holder->next_) {
        FrameworkSingleton* object = holder->GetObject();
        if (object == nullptr) {
            continue;
        }
        // The object is deleted before its slot is cleared, so code that runs
        // in its destructor still reaches it through its accessor.
        delete object;
        holder->object_.store(nullptr, std::memory_order_release);
    }
}

void ResetFrameworkSingletons() {
    std::lock_guard<std::recursive_mutex> lock(impl::GetFrameworkLock());
    FrameworkSingletonHolder::DeleteObjectsNewestFirst();
}

}  // namespace kol
