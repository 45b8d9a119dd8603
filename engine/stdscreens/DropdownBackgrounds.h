#pragma once

#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/graphics/ObjectPlacement.h"
#include "engine/graphics/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace kol::impl {

// The background images under the rows of a drop-down list, one for each
// row shown: light and dark rows alternate so that the row above the bottom
// one is dark, and the last row takes the bottom image. Each row stands
// below the ones before it, as high as its image.
class DropdownBackgrounds {
public:
    struct Images {
        RefCounterPtr<Texture> light;
        RefCounterPtr<Texture> dark;
        RefCounterPtr<Texture> bottom;
    };

    // The rows take copies of the placement, whose anchors decide where the
    // first row stands.
    DropdownBackgrounds(Images images, const ObjectPlacement& placement);

    // One row for each of the rows shown, for a list of the item count.
    void Build(const RefCounterPtr<Renderer>& renderer, int rowCount, int itemCount);
    // The height of the first row: the list's row pitch; 0 without rows.
    float GetPitch() const;
    void Draw() const;

    const std::vector<RefCounterPtr<Sprite>>& GetSprites() const { return sprites_; }

private:
    const RefCounterPtr<Texture>& ChooseImage(int row, int rowCount, int itemCount) const;

    Images images_;
    ObjectPlacement placement_;
    std::vector<RefCounterPtr<Sprite>> sprites_;
};

}  // namespace kol::impl
