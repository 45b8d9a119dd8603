#pragma once

#include "engine/core/base/RefCounter.h"
#include "engine/render/Renderer.h"

namespace kol {

// What the media objects need of the game context: the renderer of the game window.
class RendererSource {
public:
    virtual const RefCounterPtr<Renderer>& GetRenderer() const = 0;

protected:
    ~RendererSource() = default;
};

}  // namespace kol
