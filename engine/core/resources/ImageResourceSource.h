#pragma once

#include "engine/core/base/RefCounter.h"
#include "engine/core/io/Stream.h"
#include "engine/core/resources/ResourceLocator.h"

namespace kol {

// Where image resources are opened: the resource repository, reached through
// ResourceLoader::GetResourceRepository().
class ImageResourceSource {
public:
    virtual ~ImageResourceSource() = default;
    // Opens the resource as a stream; false when it does not exist.
    virtual bool TryOpenResource(const ResourceLocator& locator, RefCounterPtr<InputStream>& stream) = 0;
};

}  // namespace kol
