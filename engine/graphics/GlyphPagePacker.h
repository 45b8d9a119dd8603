#pragma once

#include <vector>

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/render/Image.h"

namespace kol::impl {

// Places glyph images side by side on shared page images, shelf by shelf, so
// that a line of text draws from one texture. Pages are 512 pixels wide and at
// most 512 high (more when a glyph needs it); each page's height is rounded up
// to a power of two. A clear pixel separates neighbouring glyphs.
class GlyphPagePacker {
public:
    struct Place {
        int page = 0;
        IntRect rect;  // in the page image
    };

    // The images must share one uncompressed pixel type and have pixels.
    static void Pack(const std::vector<RefCounterPtr<Image>>& glyphImages, std::vector<Place>& places,
                     std::vector<RefCounterPtr<Image>>& pages);
};

}  // namespace kol::impl
