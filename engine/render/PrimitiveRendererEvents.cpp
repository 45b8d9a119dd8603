#include "engine/render/PrimitiveRendererEvents.h"

namespace kol {

PrimitiveRendererEvents* PrimitiveRendererEvents::GetInstance() {
    return GetFrameworkSingleton<PrimitiveRendererEvents>();
}

void PrimitiveRendererEvents::AnnounceNew(PrimitiveRenderer* renderer) {
    // Set afterwards: the batchers that flush now announce their own renderers.
    Fire(&PrimitiveRendererEventSink::OnPrimitiveRendererUsed, renderer);
    lastAnnounced_ = renderer;
}

void PrimitiveRendererEvents::Forget(const PrimitiveRenderer* renderer) {
    if (renderer == lastAnnounced_) {
        lastAnnounced_ = nullptr;
    }
}

}  // namespace kol
