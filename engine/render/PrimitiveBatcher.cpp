/*
 * Accumulates vertices in the primitive renderer's one vertex buffer. writePosition_ is the next
 * free vertex, and pending_ counts the vertices written since the last draw, a range that ends at
 * writePosition_. A run that joins the batch takes the inline path in Draw. Any other run goes
 * through DrawChunks, which splits long runs, then DrawRun, which tries joining again, then
 * DrawOutsideBatch, which either starts a new batch through Adopt or has the device draw the run
 * at once from the same buffer. Flush draws the pending range with the batch state; renderer and
 * primitive-renderer events call it.
 */
#include "engine/render/PrimitiveBatcher.h"

#include <cstring>

#include "engine/render/GraphicFactory.h"
#include "engine/render/Renderer.h"

namespace kol {

PrimitiveBatcher::PrimitiveBatcher(const RefCounterPtr<Renderer>& renderer, int vertexSize, int formatFlags)
    : renderer_(renderer), vertexSize_(vertexSize), events_(PrimitiveRendererEvents::GetInstance()) {
    renderer_->GetGraphicFactory().CreatePrimitiveRenderer(kCapacity, vertexSize, formatFlags,
                                                           primitiveRenderer_);
    // The batch starts from the same state reset that Flush applies, with empty_ true.
    InitPrimitiveRenderState(1, batchedState_);
    rendererSubscription_ = EventSubscription(*renderer_, this);
    primitiveEventsSubscription_ = EventSubscription(*events_, this);
}

PrimitiveBatcher::~PrimitiveBatcher() {
    // Quads drawn this frame still wait here; the last sprite that shared the
    // batcher may go before the frame ends, and its draws must not go with it.
    Flush();
}

void PrimitiveBatcher::DrawChunks(void* vertices, int first, int count, const PrimitiveState& state) {
    // Invisible or empty runs draw nothing and leave the batch untouched.
    if (state.color.alpha == 0 || count <= 0) {
        return;
    }
    const ptrdiff_t stride = vertexSize_;
    uint8_t* start = static_cast<uint8_t*>(vertices) + first * stride;
    // Each chunk ends on a whole quad. For example, 10000 vertices go as 4096, 4096 and a last run
    // of 1808.
    constexpr int kChunk = kCapacity / 4 * 4;
    while (count > kCapacity) {
        DrawRun(start, kChunk, state);
        start += kChunk * stride;
        count -= kChunk;
    }
    DrawRun(start, count, state);
}

void PrimitiveBatcher::DrawRun(uint8_t* vertices, int count, const PrimitiveState& state) {
    // An earlier chunk of the same call may have made the batch's state, so later chunks can join
    // here.
    if (JoinsBatch(state)) {
        Append(vertices, count, state);
        return;
    }
    DrawOutsideBatch(vertices, count, state);
}

void PrimitiveBatcher::DrawOutsideBatch(uint8_t* vertices, int count, const PrimitiveState& state) {
    if (state.texture1) {
        // Drawn by the device at once; what is pending was collected earlier and goes first.
        Flush();
        DrawAtOnce(vertices, count, state);
        return;
    }
    // The second try follows Flush, which empties a batch that held vertices, so an incompatible
    // state can start the new batch; a rotated state still fails and is drawn at once.
    if (!Adopt(state)) {
        Flush();
        if (!Adopt(state)) {
            DrawAtOnce(vertices, count, state);
            return;
        }
    }
    Append(vertices, count, state);
}

// A rotated state never joins; the first state of an empty batch becomes the
// batch's state with its scale taken out.
bool PrimitiveBatcher::Adopt(const PrimitiveState& state) {
    if (state.rotation != 0.0f) {
        return false;
    }
    if (empty_) {
        // Append bakes each run's scale into its vertices, so the stored state keeps (1, 1) and
        // sprites of any scale can compare against it.
        batchedState_ = state;
        batchedState_.scaleX = 1.0f;
        batchedState_.scaleY = 1.0f;
        empty_ = false;
        return true;
    }
    return PrimitiveState::IsBatchCompatible(state, batchedState_);
}

void PrimitiveBatcher::StartOverWithTheSameState() {
    // Flush resets the batch state and empty_, so both are saved and restored. Writing restarts at
    // vertex 0, over vertices the device has just been told to draw.
    const PrimitiveState batched = batchedState_;
    const bool empty = empty_;
    Flush();
    batchedState_ = batched;
    empty_ = empty;
    writePosition_ = 0;
}

void PrimitiveBatcher::DrawAtOnce(uint8_t* vertices, int count, const PrimitiveState& state) {
    // Nothing is pending here, because every caller flushed first. A run that does not fit in the
    // rest of the buffer goes to its start: at 4000, a run of 200 is written from 0.
    if (writePosition_ + count > kCapacity) {
        writePosition_ = 0;
    }
    primitiveRenderer_->PrepareVertices(vertices, count, state, kColorOrderRGBA);
    CopyToBuffer(vertices, count);
    // pending_ is left unchanged, so Flush does not draw these vertices a second time, and no
    // scale is baked in.
    primitiveRenderer_->DrawPrimitives(writePosition_, count, state);
    writePosition_ += count;
}

// Only called for a scale other than (1, 1).
void PrimitiveBatcher::ApplyScale(uint8_t* vertices, int count, const PrimitiveState& state) const {
    // The first 8 bytes of each vertex are read as the x and y floats; memcpy avoids any alignment
    // need. For example, with centre (100, 50) and scale 2, an x of 110 becomes 120.
    const float cx = state.scaleCenterX;
    const float cy = state.scaleCenterY;
    for (int i = 0; i < count; ++i, vertices += vertexSize_) {
        float position[2];
        std::memcpy(position, vertices, sizeof(position));
        position[0] = cx + (position[0] - cx) * state.scaleX;
        position[1] = cy + (position[1] - cy) * state.scaleY;
        std::memcpy(vertices, position, sizeof(position));
    }
}

void PrimitiveBatcher::Flush() {
    if (pending_ == 0) {
        return;
    }
    // For example, writePosition_ 120 with 40 pending draws vertices 80 to 119.
    const int first = writePosition_ - pending_;
    pending_ = 0;
    primitiveRenderer_->DrawPrimitives(first, writePosition_ - first, batchedState_);
    InitPrimitiveRenderState(1, batchedState_);
    empty_ = true;
}

void PrimitiveBatcher::OnEndFrame(Renderer* /*renderer*/) {
    Flush();
    writePosition_ = 0;
}

void PrimitiveBatcher::OnWorldProjectionChanged(Renderer* /*renderer*/, int /*changes*/) {
    Flush();
}

void PrimitiveBatcher::OnStateChanging(Renderer* /*renderer*/) {
    Flush();
}

void PrimitiveBatcher::OnPrimitiveRendererUsed(PrimitiveRenderer* renderer) {
    // Append announces this batcher's own renderer, and that announcement does not flush; only
    // another renderer's draw sends the pending quads out first, which keeps the order of drawing.
    if (renderer != primitiveRenderer_.Get()) {
        Flush();
    }
}

SharedPrimitiveBatcher::SharedPrimitiveBatcher(const RefCounterPtr<Renderer>& renderer, int formatFlags)
    : SharedNamedObject(renderer->GetNamedObjects(), GetKey(formatFlags), [&renderer, formatFlags] {
          // The vertex size follows from the format flags, so the key fixes both the size and the
          // format.
          return MakeRef<PrimitiveBatcher>(renderer, GetVertexSize(formatFlags), formatFlags);
      }) {}

std::string SharedPrimitiveBatcher::GetKey(int formatFlags) {
    return std::to_string(formatFlags) + "batcher";
}

}  // namespace kol
