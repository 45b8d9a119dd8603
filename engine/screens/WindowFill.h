#pragma once

#include "engine/core/base/Color.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/graphics/FillRect.h"
#include "engine/render/Renderer.h"

namespace kol {

// One quad over everything the renderer's current target shows: the colour
// fades of the screen transitions and the shade under popups.
class WindowFill {
public:
    explicit WindowFill(const RefCounterPtr<Renderer>& renderer);

    // Draws the colour over the whole target (the renderer's global alpha
    // applies as to every draw); nothing for a colour of alpha 0.
    void Draw(const Color& color);

private:
    // The target's pixels mapped through the current projection into the world.
    FloatRect GetTargetWorldRect() const;

    RefCounterPtr<Renderer> renderer_;
    RefCounterPtr<FillRect> fill_;
};

}  // namespace kol
