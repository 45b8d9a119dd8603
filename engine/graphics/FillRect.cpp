/*
 * Builds a four-vertex rectangle from the placement's bounds on each draw and sends it through a
 * primitive renderer made for position-only vertices. The fill colour travels in the render state,
 * not in the vertices.
 */
#include "engine/graphics/FillRect.h"

#include <cstring>

#include "engine/render/GraphicFactory.h"

namespace kol {

namespace {

constexpr int kVertexCount = 4;
// Each vertex is three floats, x, y and z, matching one row of the vertex array in Draw.
constexpr int kPositionVertexSize = 12;

}  // namespace

FillRect::FillRect(const RefCounterPtr<Renderer>& renderer, float width, float height, const Color& color)
    : renderer_(renderer), width_(width), height_(height) {
    state_.color = color;
    renderer_->GetGraphicFactory().CreatePrimitiveRenderer(kVertexCount, kPositionVertexSize, kVertexPosition,
                                                           primitiveRenderer_);
}

// Delegating to the main constructor gives the copy a new primitive renderer instead of sharing
// the other's.
FillRect::FillRect(const FillRect& other)
    : FillRect(other.renderer_, other.width_, other.height_, other.state_.color) {}

FloatRect FillRect::GetBounds(bool withTranslations) const {
    const FloatPoint topLeft = GetPlacement().GetTopLeft(width_, height_, withTranslations);
    return {topLeft.x, topLeft.y, topLeft.x + width_, topLeft.y + height_};
}

void FillRect::Draw() {
    RecordDraw(*renderer_);
    // The draw stamp is taken before this return, so a fully transparent rectangle still counts as
    // drawn.
    if (state_.color.alpha == 0) {
        return;
    }
    const FloatRect bounds = GetBounds(true);
    // The corners run left-bottom, left-top, right-top, right-bottom, all at depth 0.
    float vertices[kVertexCount][3] = {{bounds.left, bounds.bottom, 0.0f},
                                       {bounds.left, bounds.top, 0.0f},
                                       {bounds.right, bounds.top, 0.0f},
                                       {bounds.right, bounds.bottom, 0.0f}};
    uint8_t* bytes = reinterpret_cast<uint8_t*>(vertices);
    primitiveRenderer_->PrepareVertices(bytes, kVertexCount, state_, kColorOrderRGBA);
    uint8_t* target = primitiveRenderer_->LockVertices(0, kVertexCount, false);
    // When the vertex buffer does not lock, nothing is drawn but the stamp stays taken.
    if (target == nullptr) {
        return;
    }
    std::memcpy(target, vertices, sizeof(vertices));
    primitiveRenderer_->UnlockVertices();
    primitiveRenderer_->DrawPrimitives(0, kVertexCount, state_);
}

}  // namespace kol
