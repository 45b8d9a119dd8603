#pragma once

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/render/PixelType.h"

namespace kol {

class Texture;

// Where a renderer draws: the window or a texture.
class RenderTarget : public RefCounter {
public:
    virtual IntSize GetSize() const = 0;
};

// A target that draws into a texture; its size is the texture's first piece.
class TextureRenderTarget : public RenderTarget {
public:
    // True when the texture holds what was last drawn into the target.
    virtual bool HasContent() const = 0;
    virtual PixelType GetPixelType() const = 0;
    virtual Texture& GetTexture() const = 0;
    // 0.5 where texel centres lie between texel corners, else 0.
    virtual float GetPixelCenterOffset() const = 0;
};

}  // namespace kol
