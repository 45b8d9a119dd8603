#pragma once

#include <string>

#include "engine/core/RefCounter.h"
#include "engine/core/Stream.h"

namespace kol {

// Where image resources are opened: the resource repository, reached through
// the resource loader.
class ImageResourceSource {
public:
    virtual ~ImageResourceSource() = default;
    // Opens the resource named by the locator's path as a stream; false when it
    // does not exist.
    virtual bool TryOpenResource(const std::string& locator, RefCounterPtr<InputStream>& stream) = 0;
};

}  // namespace kol
