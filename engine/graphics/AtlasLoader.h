#pragma once

#include <cstdint>

#include "engine/core/base/RefCounter.h"
#include "engine/graphics/GraphicCache.h"
#include "engine/render/Image.h"

namespace kol {

// Where a packed sprite gets its numbered atlas pages from.
class AtlasLoader : public RefCounter {
public:
    // The page's texture (with its hit masks when the flags ask for them);
    // imageHolder, when given, keeps the page's decoded image.
    virtual void Load(uint32_t page, int flags, CachedTexture& out, RefCounterPtr<Image>* imageHolder) = 0;
};

// Atlas pages through the graphic cache: page 7 of "gfx/atlas" is the resource
// "gfx/atlas007", page 1234 "gfx/atlas1234".
class AtlasLoaderFromCache : public AtlasLoader {
public:
    AtlasLoaderFromCache(const RefCounterPtr<GraphicCache>& cache, std::string baseName);

    // Pages keep their transparent borders (kTextureKeepWholeRect is added),
    // so that rectangles keep their places. A malformed page name throws the
    // locator's error.
    void Load(uint32_t page, int flags, CachedTexture& out, RefCounterPtr<Image>* imageHolder) override;

    static std::string GetPageName(const std::string& baseName, uint32_t page);

private:
    RefCounterPtr<GraphicCache> cache_;
    std::string baseName_;
};

}  // namespace kol
