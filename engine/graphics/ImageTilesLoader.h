#pragma once

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/graphics/Sprite.h"
#include "engine/render/Image.h"

namespace kol {

// Where a tiled sprite gets its image size and its tiles from.
class ImageTilesLoader : public RefCounter {
public:
    virtual int GetImageWidth() const = 0;
    virtual int GetImageHeight() const = 0;
    // A sprite over a texture made from the rectangle of the image.
    virtual void CreateTileSprite(const IntRect& rect, int flags, RefCounterPtr<Sprite>& out) = 0;
    // The decoded image, or null when none has been decoded.
    virtual void GetImage(RefCounterPtr<Image>& out) const = 0;
};

}  // namespace kol
