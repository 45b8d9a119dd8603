#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <type_traits>

namespace kol {

// Base of every service that exists once per process. A singleton is created
// on first use by its accessor, linked into one process-wide list and
// destroyed by ResetFrameworkSingletons, newest first.
class FrameworkSingleton {
public:
    FrameworkSingleton() = default;
    FrameworkSingleton(const FrameworkSingleton&) = delete;
    FrameworkSingleton& operator=(const FrameworkSingleton&) = delete;
    virtual ~FrameworkSingleton() = default;
};

// The slot of one singleton class: its object and its place in the list. Each
// accessor keeps its holder as a function-local static, so holders are
// destroyed at exit in the reverse order of their first use.
class FrameworkSingletonHolder {
public:
    constexpr FrameworkSingletonHolder() = default;
    FrameworkSingletonHolder(const FrameworkSingletonHolder&) = delete;
    FrameworkSingletonHolder& operator=(const FrameworkSingletonHolder&) = delete;
    // Runs at exit without the lock: unlinks the holder. Objects still alive
    // then (made after the sweep, or never swept) are deleted newest first.
    ~FrameworkSingletonHolder();

    FrameworkSingleton* GetObject() const { return object_.load(std::memory_order_acquire); }
    // The holder linked before this one (towards the head), or null.
    FrameworkSingletonHolder* GetPrevious() const { return previous_; }
    // The holder linked after this one (towards the tail), or null.
    FrameworkSingletonHolder* GetNext() const { return next_; }
    // The most recently linked holder, or null.
    static FrameworkSingletonHolder* GetListHead();

    // Stores a newly made object and links the holder at the head of the list
    // unless it is linked already. Call under the framework lock.
    void Store(std::unique_ptr<FrameworkSingleton> object);

private:
    friend void ResetFrameworkSingletons();

    // Deletes the object of every linked holder, from the head to the tail.
    static void DeleteObjectsNewestFirst();
    bool IsLinked() const;

    std::atomic<FrameworkSingleton*> object_{nullptr};
    FrameworkSingletonHolder* previous_ = nullptr;
    FrameworkSingletonHolder* next_ = nullptr;
};

// Destroys every singleton, newest first. The holders stay linked and empty, so
// an accessor called afterwards makes a fresh object.
void ResetFrameworkSingletons();

namespace impl {

// The one lock around creating and destroying singletons. It is recursive
// because a singleton's constructor may ask for other singletons.
std::recursive_mutex& GetFrameworkLock();

// The slot of T, kept as a function-local static.
template <typename T>
FrameworkSingletonHolder& GetFrameworkSingletonHolder() {
    static FrameworkSingletonHolder holder;
    return holder;
}

}  // namespace impl

// The accessor behind every GetInstance: returns the one T, creating it on first
// use. A constructor that throws leaves the holder empty, so the next call tries
// again. An existing object is returned without the framework lock, so a thread
// that holds another lock (a repository mounting a package) never waits for a
// singleton being made elsewhere.
template <typename T>
T* GetFrameworkSingleton() {
    static_assert(std::is_base_of_v<FrameworkSingleton, T>);
    FrameworkSingletonHolder& holder = impl::GetFrameworkSingletonHolder<T>();
    if (FrameworkSingleton* existing = holder.GetObject()) {
        return static_cast<T*>(existing);
    }
    std::lock_guard<std::recursive_mutex> lock(impl::GetFrameworkLock());
    if (holder.GetObject() == nullptr) {
        holder.Store(std::make_unique<T>());
    }
    return static_cast<T*>(holder.GetObject());
}

// The one T if it exists, or null; never creates it. For code that may run
// after ResetFrameworkSingletons (destructors of objects that outlive the
// sweep), which must not bring a singleton back.
template <typename T>
T* FindFrameworkSingleton() {
    static_assert(std::is_base_of_v<FrameworkSingleton, T>);
    return static_cast<T*>(impl::GetFrameworkSingletonHolder<T>().GetObject());
}

}  // namespace kol
