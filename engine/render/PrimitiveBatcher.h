#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/render/NamedObjectRegistry.h"
#include "engine/render/PrimitiveRenderer.h"
#include "engine/render/PrimitiveRendererEvents.h"
#include "engine/render/PrimitiveState.h"
#include "engine/render/RendererEventSink.h"

namespace kol {

class Renderer;

// Collects consecutive quads of compatible states in one vertex buffer of 4096
// vertices and draws each run with one device call. Scale is applied to the
// vertices as they arrive, so differently scaled sprites share a draw; a
// rotation or a second texture is drawn at once by the device. The batch is
// drawn when the state changes, when another primitive renderer is about to
// draw, and at the renderer's frame end, projection change and state change.
class PrimitiveBatcher : public RefCounter, public RendererEventSink, public PrimitiveRendererEventSink {
public:
    static constexpr int kCapacity = 4096;

    PrimitiveBatcher(const RefCounterPtr<Renderer>& renderer, int vertexSize, int formatFlags);
    ~PrimitiveBatcher() override;
    PrimitiveBatcher(const PrimitiveBatcher&) = delete;
    PrimitiveBatcher& operator=(const PrimitiveBatcher&) = delete;

    // Draws count vertices (whole quads) starting at vertex first of the
    // array. The caller's vertices are rewritten in place for the device.
    // Inline, since it runs for every quad: a run that joins the batch is
    // appended here, everything else takes the long way.
    void Draw(void* vertices, int first, int count, const PrimitiveState& state) {
        if (count > 0 && count <= kCapacity && JoinsBatch(state)) {
            Append(static_cast<uint8_t*>(vertices) + static_cast<ptrdiff_t>(first) * vertexSize_, count,
                   state);
            return;
        }
        DrawChunks(vertices, first, count, state);
    }
    // Draws the pending batch.
    void Flush();

    PrimitiveRenderer& GetPrimitiveRenderer() const { return *primitiveRenderer_; }

    void OnEndFrame(Renderer* renderer) override;
    void OnWorldProjectionChanged(Renderer* renderer, int changes) override;
    void OnStateChanging(Renderer* renderer) override;
    void OnPrimitiveRendererUsed(PrimitiveRenderer* renderer) override;

private:
    // A visible state that may join the pending batch as it stands.
    bool JoinsBatch(const PrimitiveState& state) const {
        return state.color.alpha != 0 && !empty_ && state.rotation == 0.0f && !state.texture1 &&
               PrimitiveState::IsBatchCompatible(state, batchedState_);
    }
    void DrawChunks(void* vertices, int first, int count, const PrimitiveState& state);
    void DrawRun(uint8_t* vertices, int count, const PrimitiveState& state);
    void DrawOutsideBatch(uint8_t* vertices, int count, const PrimitiveState& state);
    bool Adopt(const PrimitiveState& state);
    void Append(uint8_t* vertices, int count, const PrimitiveState& state) {
        events_->Announce(primitiveRenderer_.Get());
        if (writePosition_ + count > kCapacity) {
            StartOverWithTheSameState();
        }
        primitiveRenderer_->PrepareVertices(vertices, count, state, kColorOrderRGBA);
        if (state.scaleX != 1.0f || state.scaleY != 1.0f) {
            ApplyScale(vertices, count, state);
        }
        CopyToBuffer(vertices, count);
        writePosition_ += count;
        pending_ += count;
    }
    // The buffer is full: draws what is pending and starts again at its beginning, and the
    // batch keeps its state, because the vertices appended next belong to it.
    void StartOverWithTheSameState();
    void DrawAtOnce(uint8_t* vertices, int count, const PrimitiveState& state);
    void CopyToBuffer(const uint8_t* vertices, int count) {
        PrimitiveRenderer& target = *primitiveRenderer_;
        uint8_t* buffer = target.LockVertices(writePosition_, count, writePosition_ != 0);
        if (buffer == nullptr) {
            return;
        }
        std::memcpy(buffer, vertices, static_cast<size_t>(count) * static_cast<size_t>(vertexSize_));
        target.UnlockVertices();
    }
    void ApplyScale(uint8_t* vertices, int count, const PrimitiveState& state) const;

    RefCounterPtr<Renderer> renderer_;
    int vertexSize_;
    RefCounterPtr<PrimitiveRenderer> primitiveRenderer_;
    PrimitiveRendererEvents* events_;
    PrimitiveState batchedState_;
    bool empty_ = true;
    int writePosition_ = 0;
    int pending_ = 0;
    EventSubscription rendererSubscription_;
    EventSubscription primitiveEventsSubscription_;
};

// A handle on the one batcher that a renderer shares among all users of a
// vertex format, named by the format's key ("9batcher") in the renderer's
// named objects.
class SharedPrimitiveBatcher : public SharedNamedObject<PrimitiveBatcher> {
public:
    SharedPrimitiveBatcher(const RefCounterPtr<Renderer>& renderer, int formatFlags);

    // The flags in decimal followed by "batcher".
    static std::string GetKey(int formatFlags);
};

}  // namespace kol
