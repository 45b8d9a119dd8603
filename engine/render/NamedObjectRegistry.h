#pragma once

#include <map>
#include <mutex>
#include <string>
#include <typeindex>
#include <utility>

#include "engine/core/base/RefCounter.h"

namespace kol {

template <typename T>
class SharedNamedObject;

// The objects that the users of one renderer share by name: a batcher per
// vertex format, the particle library, the particle effects cache. Users hold
// an object through a SharedNamedObject handle. The table holds no reference:
// it counts the handles on each entry, and the last handle to go takes the
// entry out. Entries are found, made and taken out under the table's lock, so
// a lookup never meets an object whose last handle is going. Names are kept
// per type, so a name never answers with an object of another type.
class NamedObjectRegistry : public RefCounter {
public:
    // The object of type T under the name while a handle holds it, else null.
    template <typename T>
    T* Find(const std::string& name) const {
        std::lock_guard<std::recursive_mutex> guard(lock_);
        const auto found = entries_.find(Key{typeid(T), name});
        return found == entries_.end() ? nullptr : static_cast<T*>(found->second.object);
    }

private:
    template <typename T>
    friend class SharedNamedObject;

    using Key = std::pair<std::type_index, std::string>;
    struct Entry {
        void* object = nullptr;
        int handles = 0;
    };
    using Entries = std::map<Key, Entry>;

    // The object under the key, or a new one from make() entered there; the
    // entry counts one more handle. A null from make() enters nothing.
    template <typename T, typename Factory>
    RefCounterPtr<T> Join(const Key& key, Factory& make, Entries::iterator& entry) {
        std::lock_guard<std::recursive_mutex> guard(lock_);
        entry = entries_.find(key);
        if (entry != entries_.end()) {
            // A handle on the object holds it until its Leave, which waits for this lock.
            ++entry->second.handles;
            return RefCounterPtr<T>(static_cast<T*>(entry->second.object));
        }
        RefCounterPtr<T> made = make();
        if (made) {
            entry = entries_.emplace(key, Entry{made.Get(), 1}).first;
        }
        return made;
    }

    // One handle fewer on the entry; the last takes it out.
    void Leave(Entries::iterator entry);

    // Recursive: a factory may itself take another shared object of the table.
    mutable std::recursive_mutex lock_;
    Entries entries_;
};

// One user's hold on the object of type T that a registry names. It finds the
// object, or makes it with the factory when the registry has none, and holds a
// reference to it; the last handle on the name takes the entry out.
template <typename T>
class SharedNamedObject {
public:
    // make() returns a RefCounterPtr<T>; it runs under the registry's lock,
    // only when no handle holds an object of type T under the name.
    template <typename Factory>
    SharedNamedObject(const RefCounterPtr<NamedObjectRegistry>& registry, const std::string& name,
                      Factory make)
        : registry_(registry),
          object_(registry_->template Join<T>(NamedObjectRegistry::Key{typeid(T), name}, make, entry_)) {}

    // The entry is left before the reference goes, so the object outlives its entry.
    ~SharedNamedObject() {
        if (object_) {
            registry_->Leave(entry_);
        }
    }

    SharedNamedObject(const SharedNamedObject&) = delete;
    SharedNamedObject& operator=(const SharedNamedObject&) = delete;

    T& Get() const { return *object_; }
    T* operator->() const { return object_.Get(); }

private:
    RefCounterPtr<NamedObjectRegistry> registry_;
    NamedObjectRegistry::Entries::iterator entry_;
    RefCounterPtr<T> object_;
};

}  // namespace kol
