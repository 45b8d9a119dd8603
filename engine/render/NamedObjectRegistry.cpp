/*
 * Removes one handle from an entry under the lock; the last removal erases the entry.
 */
#include "engine/render/NamedObjectRegistry.h"

namespace kol {

void NamedObjectRegistry::Leave(Entries::iterator entry) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (--entry->second.handles == 0) {
        entries_.erase(entry);
    }
}

}  // namespace kol
