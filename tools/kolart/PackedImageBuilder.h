#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/kolart/ArtSprite.h"

namespace kol::impl {

// One image of the packed-image index: its name, the atlas whose numbered
// pages hold its pieces, and the rectangle list in the PackedImageRects grammar.
struct PackedImageEntry {
    std::string source;
    std::string atlas;
    std::string rects;
};

struct PackedAtlas {
    std::vector<ArtImage> pages;
    std::vector<PackedImageEntry> images;
};

// Cuts every image into tiles of at most tileSize pixels a side, leaves out
// tiles without a visible pixel, and packs the rest onto square pages of
// pageSize pixels, each tile's edge pixels repeated once around it. Images
// come in the given order.
PackedAtlas BuildPackedAtlas(const std::string& atlasName, const std::vector<ArtSprite>& images,
                             int32_t pageSize, int32_t tileSize);

// The packed-image index: a "quads" root with one "Image" element (Source,
// Atlas, PackedRects) per image.
std::string FormatPackedIndexXml(const std::vector<PackedImageEntry>& images);

}  // namespace kol::impl
