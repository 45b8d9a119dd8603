#pragma once

#include "engine/core/base/RefCounter.h"
#include "engine/render/NamedObjectRegistry.h"
#include "engine/render/PrimitiveRenderer.h"
#include "engine/render/Renderer.h"

namespace kol {

// The vertex format of cross-faded sprites: position, colour and two texture
// coordinate pairs, 32 bytes.
inline constexpr int kBlendedSpriteVertexFormat =
    kVertexPosition | kVertexColor | kVertexTexCoords0 | kVertexTexCoords1;

// A handle on the one small primitive renderer (one quad) that all sprites of
// a renderer share for cross-faded draws, named kKey in the renderer's named
// objects.
class SharedSpriteBlendRenderer : public SharedNamedObject<PrimitiveRenderer> {
public:
    static constexpr const char* kKey = "spriteblend";

    explicit SharedSpriteBlendRenderer(const RefCounterPtr<Renderer>& renderer);
};

}  // namespace kol
