#pragma once

#include "engine/core/resources/ResourceLocator.h"
#include "engine/graphics/GraphicCache.h"
#include "engine/graphics/ImageTilesLoader.h"

namespace kol {

// Tiles of an image resource, their textures shared through the graphic cache.
// An image whose size the cache knows is not decoded until the first tile.
class ImageTilesLoaderFromCache : public ImageTilesLoader {
public:
    ImageTilesLoaderFromCache(const RefCounterPtr<GraphicCache>& cache, const ResourceLocator& locator);

    int GetImageWidth() const override { return size_.width; }
    int GetImageHeight() const override { return size_.height; }
    // The sprite has the texture's hit masks when the flags ask for them.
    void CreateTileSprite(const IntRect& rect, int flags, RefCounterPtr<Sprite>& out) override;
    void GetImage(RefCounterPtr<Image>& out) const override { out = image_; }

private:
    RefCounterPtr<GraphicCache> cache_;
    ResourceLocator locator_;
    IntSize size_;
    RefCounterPtr<Image> image_;
};

}  // namespace kol
