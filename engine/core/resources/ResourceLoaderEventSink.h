#pragma once

namespace kol {

class ResourceLoader;

// Told when the resource loader drops its repository and caches, so that
// whatever was made from them is made again.
class ResourceLoaderEventSink {
public:
    virtual void OnCacheCleared(ResourceLoader& loader) = 0;

protected:
    ~ResourceLoaderEventSink() = default;
};

}  // namespace kol
