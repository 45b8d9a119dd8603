#pragma once

#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/render/PrimitiveRenderer.h"
#include "engine/render/Renderer.h"

namespace kol {

// The vertex format of cross-faded sprites: position, colour and two texture
// coordinate pairs, 32 bytes.
inline constexpr int kBlendedSpriteVertexFormat =
    kVertexPosition | kVertexColor | kVertexTexCoords0 | kVertexTexCoords1;

// A handle on the one small primitive renderer (one quad) that all sprites of
// a renderer share for cross-faded draws. It lives while a handle on it
// exists, kept in the renderer's named objects under kKey, which the last
// handle clears.
class SharedSpriteBlendRenderer {
public:
    static constexpr const char* kKey = "spriteblend";

    explicit SharedSpriteBlendRenderer(const RefCounterPtr<Renderer>& renderer);
    ~SharedSpriteBlendRenderer();
    SharedSpriteBlendRenderer(const SharedSpriteBlendRenderer&) = delete;
    SharedSpriteBlendRenderer& operator=(const SharedSpriteBlendRenderer&) = delete;

    PrimitiveRenderer& Get() const { return *primitiveRenderer_; }

private:
    Renderer& renderer_;
    RefCounterPtr<PrimitiveRenderer> primitiveRenderer_;
};

}  // namespace kol
