#include "engine/screens/WindowFill.h"

#include "engine/platform/WorldProjection.h"
#include "engine/render/RenderTarget.h"

namespace kol {

WindowFill::WindowFill(const RefCounterPtr<Renderer>& renderer)
    : renderer_(renderer), fill_(MakeRef<FillRect>(renderer, 0.0f, 0.0f, Color{})) {
    // The target's corners as they are: a corner snapped to a whole world
    // unit could leave a line of the window uncovered.
    fill_->GetPlacement().integerPositions = false;
}

void WindowFill::Draw(const Color& color) {
    const FloatRect rect = GetTargetWorldRect();
    fill_->SetSize(rect.right - rect.left, rect.bottom - rect.top);
    fill_->SetFillColor(color);
    fill_->GetPlacement().positions[0] = {rect.left, rect.top};
    fill_->Draw();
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
