#pragma once

#include "engine/core/base/EventSource.h"
#include "engine/core/base/FrameworkSingleton.h"

namespace kol {

class PrimitiveRenderer;

class PrimitiveRendererEventSink {
public:
    virtual ~PrimitiveRendererEventSink() = default;
    // The primitive renderer is about to draw.
    virtual void OnPrimitiveRendererUsed(PrimitiveRenderer* /*renderer*/) {}
};

// Tells every batcher that a primitive renderer is about to touch the device,
// so that the others draw what they hold first and the drawing order holds.
class PrimitiveRendererEvents : public FrameworkSingleton, public EventSourceT<PrimitiveRendererEventSink> {
public:
    static PrimitiveRendererEvents* GetInstance();

    // Fires OnPrimitiveRendererUsed unless the same primitive renderer was the
    // last one announced: then every other batcher has flushed already, since
    // a batcher collects vertices only after announcing its own renderer.
    void Announce(PrimitiveRenderer* renderer) {
        if (renderer != lastAnnounced_) {
            AnnounceNew(renderer);
        }
    }
    // A primitive renderer that goes is no longer the last one announced.
    void Forget(const PrimitiveRenderer* renderer);

private:
    void AnnounceNew(PrimitiveRenderer* renderer);

    PrimitiveRenderer* lastAnnounced_ = nullptr;
};

}  // namespace kol
