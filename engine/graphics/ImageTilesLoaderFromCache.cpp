/*
 * Backs tiled sprites with an image resource through the graphic cache. The constructor takes the
 * image size from the cache when it is known, and otherwise decodes the image. Each tile asks the
 * cache for a texture of its rectangle, and the cache may read or set image_.
 */
#include "engine/graphics/ImageTilesLoaderFromCache.h"

namespace kol {

ImageTilesLoaderFromCache::ImageTilesLoaderFromCache(const RefCounterPtr<GraphicCache>& cache,
                                                     const ResourceLocator& locator)
    : cache_(cache), locator_(locator) {
    if (cache_->FindImageSize(locator_, size_)) {
        return;
    }
    // If nothing is decoded here, size_ keeps its constructed value.
    cache_->LoadImage(locator_, image_);
    if (image_) {
        size_ = {image_->GetWidth(), image_->GetHeight()};
    }
}

void ImageTilesLoaderFromCache::CreateTileSprite(const IntRect& rect, int flags, RefCounterPtr<Sprite>& out) {
    const CachedTexture tile = cache_->FindOrCreateTextureRect(flags, locator_, rect, &image_);
    // Clearing out first means a failed lookup hands back null, not the caller's earlier sprite.
    out.Reset();
    if (!tile) {
        return;
    }
    out = MakeRef<Sprite>(cache_->GetRenderer(), tile.texture);
    out->SetTextureMask(tile.mask);
}

}  // namespace kol
