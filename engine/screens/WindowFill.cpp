#include "engine/screens/WindowFill.h"

#include <cstring>

#include "engine/platform/WorldProjection.h"
#include "engine/render/GraphicFactory.h"
#include "engine/render/RenderTarget.h"

namespace kol {
namespace {

constexpr int kVertexCount = 4;
constexpr int kPositionVertexSize = 12;

}  // namespace

WindowFill::WindowFill(const RefCounterPtr<Renderer>& renderer) : renderer_(renderer) {
    renderer_->GetGraphicFactory().CreatePrimitiveRenderer(kVertexCount, kPositionVertexSize, kVertexPosition,
                                                           primitiveRenderer_);
}

void WindowFill::Draw(const Color& color) {
    state_.color = color;
    const FloatRect rect = GetTargetWorldRect();
    float vertices[kVertexCount][3] = {{rect.left, rect.bottom, 0.0f},
                                       {rect.left, rect.top, 0.0f},
                                       {rect.right, rect.top, 0.0f},
                                       {rect.right, rect.bottom, 0.0f}};
    uint8_t* bytes = reinterpret_cast<uint8_t*>(vertices);
    primitiveRenderer_->PrepareVertices(bytes, kVertexCount, state_, kColorOrderRGBA);
    uint8_t* target = primitiveRenderer_->LockVertices(0, kVertexCount, false);
    if (target == nullptr) {
        return;
    }
    std::memcpy(target, vertices, sizeof(vertices));
    primitiveRenderer_->UnlockVertices();
    primitiveRenderer_->DrawPrimitives(0, kVertexCount, state_);
}

FloatRect WindowFill::GetTargetWorldRect() const {
    const IntSize size = renderer_->GetRenderTarget()->GetSize();
    WorldMapping mapping;
    renderer_->GetWorldProjection()->Compute(size, mapping.world, mapping.window);
    const FloatPoint topLeft = MapWindowToWorld({0, 0}, mapping);
    const FloatPoint bottomRight = MapWindowToWorld({size.width, size.height}, mapping);
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

}  // namespace kol
