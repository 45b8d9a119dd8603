#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace kol {

// The intrusive reference count carried by shared engine and game objects.
// Objects start at a count of 0; the first RefCounterPtr raises it to 1 and the
// release that brings it back to 0 deletes the object. A counted object is
// therefore made with new (or MakeRef) straight into a RefCounterPtr; the address
// of an object on the stack, of a member or of a static never becomes one.
class VirtualRefCounter {
public:
    VirtualRefCounter() = default;
    VirtualRefCounter(const VirtualRefCounter&) = delete;
    VirtualRefCounter& operator=(const VirtualRefCounter&) = delete;
    virtual ~VirtualRefCounter() = default;

    // Returns the new count; 0 without effect once destruction has begun.
    virtual int32_t AddRef();
    // Returns the new count; the release that reaches 0 destroys the object.
    virtual int32_t Release();

    // Takes a reference only while another one is held, and says whether it
    // did. A table that keeps an object without a reference looks it up with
    // this under its lock: an object whose last release has begun is never
    // handed out again.
    bool TryAddRef();

    int32_t GetRefCount() const { return count_.load(std::memory_order_acquire); }

    // Whether the object still lives, shared with the weak pointers to it
    // (WeakRefPtr): true until the release that destroys the object, which
    // clears it before the destructor runs. Made on the first request, on the
    // thread that releases the object.
    std::shared_ptr<const std::atomic<bool>> GetLifeFlag();

private:
    // Set by the release that destroys the object; count calls made after it,
    // from the destructor, do nothing.
    std::atomic<bool> destroyed_{false};
    std::atomic<int32_t> count_{0};
    std::shared_ptr<std::atomic<bool>> life_;
};

// Every reference-counted class derives from this one. The virtual base gives a
// class that inherits it along several paths exactly one count.
class RefCounter : public virtual VirtualRefCounter {};

// Holds one reference to a reference-counted object. It is made from a raw
// pointer only explicitly, so that no address turns into an owner unnoticed.
template <typename T>
class RefCounterPtr {
public:
    RefCounterPtr() = default;
    RefCounterPtr(std::nullptr_t) {}
    explicit RefCounterPtr(T* object) : object_(object) { AddRefHeld(); }
    RefCounterPtr(const RefCounterPtr& other) : object_(other.object_) { AddRefHeld(); }
    template <typename U>
    RefCounterPtr(const RefCounterPtr<U>& other) : object_(other.Get()) {
        AddRefHeld();
    }
    RefCounterPtr(RefCounterPtr&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
    ~RefCounterPtr() { Reset(); }

    RefCounterPtr& operator=(const RefCounterPtr& other) { return Assign(other.object_); }
    RefCounterPtr& operator=(RefCounterPtr&& other) noexcept {
        if (this != &other) {
            T* old = object_;
            object_ = other.object_;
            other.object_ = nullptr;
            if (old != nullptr) {
                old->Release();
            }
        }
        return *this;
    }

    void Reset() {
        T* old = object_;
        object_ = nullptr;
        if (old != nullptr) {
            old->Release();
        }
    }

    T* Get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

    friend bool operator==(const RefCounterPtr& a, const RefCounterPtr& b) { return a.object_ == b.object_; }
    friend bool operator==(const RefCounterPtr& a, std::nullptr_t) { return a.object_ == nullptr; }
    friend bool operator==(const RefCounterPtr& a, const T* b) { return a.object_ == b; }

private:
    void AddRefHeld() {
        if (object_ != nullptr) {
            object_->AddRef();
        }
    }

    // The new object is taken before the old one is released, so assigning an
    // object that only the old one keeps alive (p = p->parent) is safe.
    RefCounterPtr& Assign(T* object) {
        if (object == object_) {
            return *this;
        }
        if (object != nullptr) {
            object->AddRef();
        }
        T* old = object_;
        object_ = object;
        if (old != nullptr) {
            old->Release();
        }
        return *this;
    }

    T* object_ = nullptr;
};

// Makes a T with new and holds it: the usual way to create a counted object.
template <typename T, typename... Args>
RefCounterPtr<T> MakeRef(Args&&... args) {
    return RefCounterPtr<T>(new T(std::forward<Args>(args)...));
}

// Releases every element of the vector from front to back and frees its storage.
template <typename T>
void DestroyRefCounterPtrVector(std::vector<RefCounterPtr<T>>& pointers) {
    for (RefCounterPtr<T>& pointer : pointers) {
        pointer.Reset();
    }
    std::vector<RefCounterPtr<T>>().swap(pointers);
}

// Appends a new reference; safe when the pointer is itself an element of the vector.
template <typename T>
void PushBackRefPtr(std::vector<RefCounterPtr<T>>& pointers, const RefCounterPtr<T>& pointer) {
    RefCounterPtr<T> held = pointer;
    pointers.push_back(std::move(held));
}

// Releases every held element of the range.
template <typename Iterator>
void ReleaseRefPtrRange(Iterator begin, Iterator end) {
    for (Iterator at = begin; at != end; ++at) {
        at->Reset();
    }
}

}  // namespace kol
