#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/Geometry.h"
#include "engine/core/base/Thread.h"
#include "engine/core/base/ThreadSyncEvent.h"
#include "engine/core/resources/ResourceLocator.h"
#include "engine/graphics/GraphicCache.h"

namespace kol {

// Fills a graphic cache from a list of requests on a worker thread (run it
// with kol::Thread). The routine holds the cache and every texture it loaded,
// so both stay alive as long as the routine. The owner stops and joins the
// thread (Thread::StopAndJoin) before it lets go of the routine, so that the
// cache and the textures go on the owner's thread, never on the worker after
// it gave back its rendering context.
class GraphicCacheThreadRoutine : public ThreadRoutine {
public:
    // The longest single wait for a free rendering context.
    static constexpr std::chrono::milliseconds kContextWaitLimit{300};
    // The pause between tries when the renderer gives no event to wait on.
    static constexpr std::chrono::milliseconds kContextRetryPause{50};

    GraphicCacheThreadRoutine(const RefCounterPtr<GraphicCache>& cache, std::string name);

    // A whole-image texture of one frame with flags 0. Only before the thread starts.
    void Enqueue(const ResourceLocator& locator);

    // Takes a rendering context for the thread, then serves the requests in
    // order until the list is done or a stop is asked. A request that throws
    // is logged and skipped.
    void Run(const ThreadPredicate& stop) override;

    const std::string& GetName() const { return name_; }
    // The textures loaded so far; read it only after the thread has ended.
    const std::vector<CachedTexture>& GetLoadedTextures() const { return loaded_; }

private:
    struct Request {
        int flags = 0;
        ResourceLocator locator;
        uint32_t frameCount = 1;
        IntRect rect;
    };

    // A context handle, or 0 when a stop was asked before one became free.
    uintptr_t AcquireContext(const ThreadPredicate& stop, RefCounterPtr<ThreadSyncEvent>& event);
    void Serve(const Request& request);

    RefCounterPtr<GraphicCache> cache_;
    std::string name_;
    std::vector<Request> requests_;
    std::vector<CachedTexture> loaded_;
};

}  // namespace kol
