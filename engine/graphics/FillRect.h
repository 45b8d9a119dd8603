#pragma once

#include "engine/core/base/Color.h"
#include "engine/graphics/Graphic.h"
#include "engine/render/PrimitiveRenderer.h"
#include "engine/render/PrimitiveState.h"
#include "engine/render/Renderer.h"

namespace kol {

// A solid rectangle of one colour, drawn through a primitive renderer of its
// own. It is never culled.
class FillRect : public Graphic {
public:
    FillRect(const RefCounterPtr<Renderer>& renderer, float width, float height, const Color& color);
    // The same renderer, size and colour with a render state and primitive renderer of its own.
    FillRect(const FillRect& other);

    FloatRect GetBounds(bool withTranslations) const override;
    // The size and colour of the next draws.
    void SetSize(float width, float height) {
        width_ = width;
        height_ = height;
    }
    void SetFillColor(const Color& color) { state_.color = color; }
    Color GetFillColor() const { return state_.color; }
    // Takes a draw stamp even when the colour is fully transparent.
    void Draw();

private:
    RefCounterPtr<Renderer> renderer_;
    float width_;
    float height_;
    PrimitiveState state_;
    RefCounterPtr<PrimitiveRenderer> primitiveRenderer_;
};

}  // namespace kol
