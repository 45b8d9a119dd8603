#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/kolart/ArtSprite.h"

namespace kol::impl {

// One entry of an atlas description: the trimmed image's rectangle in the page,
// and where that rectangle lies in the untrimmed image.
struct SpriteAtlasEntry {
    std::string name;
    IntRect rect;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    IntSize untrimmed;
};

struct SpriteAtlas {
    ArtImage page;
    std::vector<SpriteAtlasEntry> entries;
};

// Packs sprites, each trimmed to its visible pixels, into one page: the
// smallest power-of-two square that holds them, its height then cut to the
// smallest power of two that holds what was placed. Each entry's edge pixels
// are repeated once around it, outside its rectangle. Entries come in the
// sprites' order. Throws when the sprites need a page larger than the maximum.
SpriteAtlas BuildSpriteAtlas(const std::vector<ArtSprite>& sprites, int32_t maxPageSize);

// The atlas description: a "TextureAtlas" root with one "sprite" element per
// entry (n, x, y, w, h, oX, oY, oW, oH).
std::string FormatSpriteAtlasXml(const std::vector<SpriteAtlasEntry>& entries);

}  // namespace kol::impl
