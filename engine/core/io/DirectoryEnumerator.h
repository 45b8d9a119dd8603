#pragma once

#include "engine/core/base/RefCounter.h"
#include "engine/core/io/DirectoryEntry.h"

namespace kol {

// Walks the entries of one folder; "." and ".." are never listed.
class DirectoryEnumerator : public RefCounter {
public:
    // True with the next entry; false when there are no more.
    virtual bool Next(RefCounterPtr<DirectoryEntry>& entry) = 0;
};

}  // namespace kol
