/*
 * Loads numbered atlas pages as textures from the graphic cache, naming each page by the base name
 * followed by its number padded to at least three digits.
 */
#include "engine/graphics/AtlasLoader.h"

#include <cstdio>

#include "engine/core/resources/ResourceLocator.h"
#include "engine/render/TexturePieces.h"

namespace kol {

AtlasLoaderFromCache::AtlasLoaderFromCache(const RefCounterPtr<GraphicCache>& cache, std::string baseName)
    : cache_(cache), baseName_(std::move(baseName)) {}

void AtlasLoaderFromCache::Load(uint32_t page, int flags, CachedTexture& out,
                                RefCounterPtr<Image>* imageHolder) {
    const ResourceLocator locator(GetPageName(baseName_, page));
    out = cache_->FindOrCreateTexture(flags | kTextureKeepWholeRect, locator, 1, imageHolder);
}

std::string AtlasLoaderFromCache::GetPageName(const std::string& baseName, uint32_t page) {
    char digits[16];
    // Page 42 gives "042" and page 1234 stays "1234"; 16 characters hold any 32-bit value.
    std::snprintf(digits, sizeof(digits), "%03u", static_cast<unsigned>(page));
    return baseName + digits;
}

}  // namespace kol
