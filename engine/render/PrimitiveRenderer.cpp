/*
 * Shared base of a primitive renderer. The constructor derives the colour offset from the format.
 * PrepareVertices swaps red and blue in vertex colours when the caller's byte order differs from
 * the device's. DrawPrimitives drops empty, invisible or oversized draws, announces this renderer
 * so other batchers flush, runs the back end's draw and counts it. The destructor clears this
 * renderer from the announce singleton.
 */
#include "engine/render/PrimitiveRenderer.h"

#include <utility>

#include "engine/core/base/Log.h"
#include "engine/render/PrimitiveRendererEvents.h"
#include "engine/render/Renderer.h"

namespace kol {

PrimitiveRenderer::PrimitiveRenderer(const RefCounterPtr<Renderer>& renderer, int capacity, int vertexSize,
                                     int formatFlags)
    : renderer_(renderer),
      capacity_(capacity),
      vertexSize_(vertexSize),
      formatFlags_(formatFlags),
      colorOffset_(GetVertexColorOffset(formatFlags)),
      events_(PrimitiveRendererEvents::GetInstance()) {}

// A primitive renderer may outlive the singletons, which are not brought back.
PrimitiveRenderer::~PrimitiveRenderer() {
    // The lookup returns null once the singletons are gone. Otherwise the singleton would keep a
    // pointer to this object as the last one announced.
    if (PrimitiveRendererEvents* events = FindFrameworkSingleton<PrimitiveRendererEvents>()) {
        events->Forget(this);
    }
}

void PrimitiveRenderer::PrepareVertices(uint8_t* vertices, int count, const PrimitiveState& /*state*/,
                                        int colorOrder) {
    if (colorOffset_ < 0) {
        return;
    }
    if (deviceColorOrder_ < 0) {
        deviceColorOrder_ = GetColorOrder();
    }
    if (colorOrder == deviceColorOrder_) {
        return;
    }
    // Example: a position and colour format gives offset 12 and vertex size 16, so bytes 12 and 14
    // swap in the first vertex, then bytes 28 and 30.
    uint8_t* color = vertices + colorOffset_;
    for (int i = 0; i < count; ++i, color += vertexSize_) {
        std::swap(color[0], color[2]);
    }
}

void PrimitiveRenderer::DrawPrimitives(int first, int count, const PrimitiveState& state) {
    if (count == 0 || state.color.alpha == 0) {
        return;
    }
    // The limit comes from the 16-bit quad indices.
    if (count > kMaxVerticesPerDraw) {
        GetDebugLog(LogSeverityError)
            << "Cannot draw " << count << " vertices at once: one draw takes at most " << kMaxVerticesPerDraw
            << ".";
        return;
    }
    events_->Announce(this);
    DrawDevicePrimitives(first, count, state);
    renderer_->GetProfiler().CountDrawCall();
}

}  // namespace kol
