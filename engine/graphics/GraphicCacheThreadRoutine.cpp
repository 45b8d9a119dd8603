/*
 * Runs on a worker thread: it takes a rendering context from the renderer, loads each queued
 * request through the cache while holding that context, keeps every texture it obtained, then
 * gives the context back.
 */
#include "engine/graphics/GraphicCacheThreadRoutine.h"

#include <thread>

#include "engine/core/base/Exception.h"
#include "engine/core/base/Log.h"

namespace kol {

GraphicCacheThreadRoutine::GraphicCacheThreadRoutine(const RefCounterPtr<GraphicCache>& cache,
                                                     std::string name)
    : cache_(cache), name_(std::move(name)) {}

void GraphicCacheThreadRoutine::Enqueue(const ResourceLocator& locator) {
    // Flags 0, frame count 1 and an empty rectangle select the whole-image path in Serve.
    requests_.push_back({0, locator, 1, {}});
}

void GraphicCacheThreadRoutine::Run(const ThreadPredicate& stop) {
    RefCounterPtr<ThreadSyncEvent> event;
    const uintptr_t context = AcquireContext(stop, event);
    // Context 0 means a stop came first, so there is nothing to release and no request is served.
    if (context == 0) {
        return;
    }
    for (const Request& request : requests_) {
        // The stop is checked only between requests, so a load already started always finishes.
        if (stop.IsStopRequested()) {
            break;
        }
        Serve(request);
    }
    // The context is returned also after an early stop; the loaded textures stay in loaded_.
    cache_->GetRenderer()->ReleaseThreadContext(context);
}

// Each wait is bounded, so a stop is seen soon also while every context is taken.
uintptr_t GraphicCacheThreadRoutine::AcquireContext(const ThreadPredicate& stop,
                                                    RefCounterPtr<ThreadSyncEvent>& event) {
    Renderer& renderer = *cache_->GetRenderer();
    for (;;) {
        // The event is cleared before each try, so a stale event from a previous try is never
        // waited on.
        event.Reset();
        const uintptr_t context = renderer.AcquireThreadContext(event);
        if (context != 0) {
            return context;
        }
        if (event) {
            event->Wait(kContextWaitLimit);
        } else {
            std::this_thread::sleep_for(kContextRetryPause);
        }
        // The stop is checked after every bounded wait, so it is seen within about
        // kContextWaitLimit.
        if (stop.IsStopRequested()) {
            return 0;
        }
    }
}

void GraphicCacheThreadRoutine::Serve(const Request& request) {
    try {
        // A frame count of 0 selects a rectangle request.
        CachedTexture texture = request.frameCount != 0
                                    ? cache_->GetTexture(request.flags, request.locator, request.frameCount)
                                    : cache_->GetTextureRect(request.flags, request.locator, request.rect);
        if (texture) {
            loaded_.push_back(std::move(texture));
        }
    } catch (const Exception& e) {
        GetDebugLog(LogSeverityError) << "Loader thread \"" << name_ << "\" could not load \""
                                      << request.locator.GetPath() << "\": " << e.GetMessage();
    }
}

}  // namespace kol
