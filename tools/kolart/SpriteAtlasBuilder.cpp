/*
 * Builds a single sprite atlas page: each sprite is trimmed to its visible bounds, then square
 * pages of 64, 128 and so on up to the maximum are tried until one holds all the trimmed
 * rectangles. The page's height is then cut to the smallest power of two that covers the lowest
 * placed rectangle. Each trimmed sprite is copied to its place with its edge repeated into the
 * gap, and its entry records the page rectangle, the trim offset and the untrimmed size;
 * FormatSpriteAtlasXml writes the entries out.
 */
#include "tools/kolart/SpriteAtlasBuilder.h"

#include <algorithm>
#include <optional>

#include "engine/core/base/Exception.h"
#include "tools/kolart/RectPacker.h"

namespace kol::impl {
namespace {

// Two pixels between neighbours: one for each neighbour's repeated edge, so
// that filtering never mixes two sprites.
constexpr int32_t kGap = 2;

// The smallest power of two at least value: 100 gives 128, 128 stays 128, and any value of 1 or
// less gives 1.
int32_t NextPowerOfTwo(int32_t value) {
    int32_t power = 1;
    while (power < value) {
        power *= 2;
    }
    return power;
}

// A fully clear image keeps one pixel, so that its entry still has a size.
IntRect TrimmedRect(const ArtImage& image) {
    const IntRect visible = FindVisibleBounds(image);
    return visible.Width() > 0 ? visible : IntRect{0, 0, 1, 1};
}

// A one-page pack; any failure, including a rectangle larger than the page, counts as not fitting
// this side.
std::optional<std::vector<RectPlacement>> TryPackOnePage(const std::vector<IntSize>& sizes, int32_t side) {
    try {
        return PackRects(sizes, {side, side}, kGap, 1);
    } catch (const Exception&) {
        return std::nullopt;
    }
}

}  // namespace

SpriteAtlas BuildSpriteAtlas(const std::vector<ArtSprite>& sprites, int32_t maxPageSize) {
    std::vector<IntRect> trims;
    std::vector<IntSize> sizes;
    for (const ArtSprite& sprite : sprites) {
        trims.push_back(TrimmedRect(sprite.image));
        sizes.push_back({trims.back().Width(), trims.back().Height()});
    }
    std::optional<std::vector<RectPlacement>> placements;
    int32_t side = 64;
    // The increment runs after a successful try as well, so the loop leaves side at twice the side
    // that worked; a maximum below 64 tries no page and throws.
    for (; side <= maxPageSize && !placements; side *= 2) {
        placements = TryPackOnePage(sizes, side);
    }
    if (!placements) {
        throw Exception("The sprites do not fit an atlas page of " + std::to_string(maxPageSize) +
                        " pixels.");
    }
    // Undoes the last doubling: a fit at 256 leaves side at 512, which becomes 256 again.
    side /= 2;
    // Starts at 1 so the page has a height even with no sprites; then an empty list, which packs
    // trivially, gives a 64 by 1 page.
    int32_t usedHeight = 1;
    for (size_t i = 0; i < sizes.size(); ++i) {
        // The lowest row any sprite reaches, without its gap: a sprite at y 120 with height 30
        // reaches 150, and the page becomes 256 high.
        usedHeight = std::max(usedHeight, (*placements)[i].y + sizes[i].height);
    }
    SpriteAtlas atlas{ArtImage(side, NextPowerOfTwo(usedHeight)), {}};
    for (size_t i = 0; i < sprites.size(); ++i) {
        const RectPlacement& place = (*placements)[i];
        const IntRect rect{place.x, place.y, place.x + sizes[i].width, place.y + sizes[i].height};
        // Only the trimmed part of the sprite is copied, to its placed corner.
        CopyPixels(sprites[i].image, trims[i], atlas.page, place.x, place.y);
        // Repeats the sprite's edge pixels into the gap pixels around its rectangle on the page.
        RepeatEdgePixels(atlas.page, rect);
        atlas.entries.push_back(
            {sprites[i].name, rect, trims[i].left, trims[i].top, sprites[i].image.Size()});
    }
    return atlas;
}

std::string FormatSpriteAtlasXml(const std::vector<SpriteAtlasEntry>& entries) {
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<TextureAtlas>\n";
    for (const SpriteAtlasEntry& entry : entries) {
        // x, y, w and h are the page rectangle; oX and oY the trim offset; oW and oH the untrimmed
        // size.
        text += "    <sprite n=\"" + EscapeXml(entry.name) + "\" x=\"" + std::to_string(entry.rect.left) +
                "\" y=\"" + std::to_string(entry.rect.top) + "\" w=\"" + std::to_string(entry.rect.Width()) +
                "\" h=\"" + std::to_string(entry.rect.Height()) + "\" oX=\"" + std::to_string(entry.offsetX) +
                "\" oY=\"" + std::to_string(entry.offsetY) + "\" oW=\"" +
                std::to_string(entry.untrimmed.width) + "\" oH=\"" + std::to_string(entry.untrimmed.height) +
                "\"/>\n";
    }
    return text + "</TextureAtlas>\n";
}

}  // namespace kol::impl
