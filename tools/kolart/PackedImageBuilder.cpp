/*
 * Builds a paged atlas of tiles: each image is cut into square tiles, tiles without a visible
 * pixel are dropped, and the rest are placed by PackRects with a two-pixel gap on at most 64
 * square pages. Pages are created as placements name them; each tile's pixels are copied there and
 * its edge repeated into the gap around it. Each tile's rectangle text is grouped by image, then
 * by page number, and turned into one index entry per input image, which FormatPackedIndexXml
 * writes out.
 */
#include "tools/kolart/PackedImageBuilder.h"

#include <algorithm>
#include <map>

#include "tools/kolart/RectPacker.h"

namespace kol::impl {
namespace {

// Two pixels between pieces: one for each neighbour's repeated edge.
constexpr int32_t kGap = 2;
// Handed to PackRects, which throws when the tiles need more pages than this.
constexpr int32_t kMaxPages = 64;

// One visible piece: the index of its image in the input list and its rectangle in that image.
struct Tile {
    size_t image = 0;
    IntRect rect;  // in the image
};

// Tiles run row by row through each image, the last column and row cut short: a 300 by 100 image
// with tileSize 128 gives tiles 128, 128 and 44 wide, all 100 high. Each piece is copied out only
// to test whether any of its pixels are visible.
std::vector<Tile> CutIntoTiles(const std::vector<ArtSprite>& images, int32_t tileSize) {
    std::vector<Tile> tiles;
    for (size_t i = 0; i < images.size(); ++i) {
        const ArtImage& image = images[i].image;
        for (int32_t top = 0; top < image.height; top += tileSize) {
            for (int32_t left = 0; left < image.width; left += tileSize) {
                const IntRect rect{left, top, std::min(left + tileSize, image.width),
                                   std::min(top + tileSize, image.height)};
                ArtImage piece(rect.Width(), rect.Height());
                CopyPixels(image, rect, piece, 0, 0);
                if (FindVisibleBounds(piece).Width() > 0) {
                    tiles.push_back({i, rect});
                }
            }
        }
    }
    return tiles;
}

// "(dstX dstY srcLeft srcRight srcTop srcBottom)": both horizontal bounds of
// the page rectangle first, then both vertical ones.
std::string FormatRect(const Tile& tile, const RectPlacement& place) {
    // The first two numbers are where the tile sits in its image; the rest are the page rectangle.
    return "(" + std::to_string(tile.rect.left) + " " + std::to_string(tile.rect.top) + " " +
           std::to_string(place.x) + " " + std::to_string(place.x + tile.rect.Width()) + " " +
           std::to_string(place.y) + " " + std::to_string(place.y + tile.rect.Height()) + ")";
}

// Starts with the image's width, height and the number of pages that hold its tiles, then one
// group per page as "(page count rect...)"; the map keeps pages in ascending order. An image with
// no visible tile gives just "width height 0".
std::string FormatRects(const ArtImage& image, const std::map<int32_t, std::vector<std::string>>& pages) {
    std::string text =
        std::to_string(image.width) + " " + std::to_string(image.height) + " " + std::to_string(pages.size());
    for (const auto& [page, rects] : pages) {
        text += " (" + std::to_string(page) + " " + std::to_string(rects.size());
        for (const std::string& rect : rects) {
            text += " " + rect;
        }
        text += ")";
    }
    return text;
}

}  // namespace

PackedAtlas BuildPackedAtlas(const std::string& atlasName, const std::vector<ArtSprite>& images,
                             int32_t pageSize, int32_t tileSize) {
    const std::vector<Tile> tiles = CutIntoTiles(images, tileSize);
    std::vector<IntSize> sizes;
    for (const Tile& tile : tiles) {
        sizes.push_back({tile.rect.Width(), tile.rect.Height()});
    }
    // Placements come back in the order of the tiles.
    const std::vector<RectPlacement> placements = PackRects(sizes, {pageSize, pageSize}, kGap, kMaxPages);

    PackedAtlas atlas;
    std::vector<std::map<int32_t, std::vector<std::string>>> rectsByImage(images.size());
    for (size_t i = 0; i < tiles.size(); ++i) {
        const RectPlacement& place = placements[i];
        // Adds every missing page up to the one this tile was placed on.
        while (atlas.pages.size() <= static_cast<size_t>(place.page)) {
            atlas.pages.emplace_back(pageSize, pageSize);
        }
        ArtImage& page = atlas.pages[static_cast<size_t>(place.page)];
        CopyPixels(images[tiles[i].image].image, tiles[i].rect, page, place.x, place.y);
        // Fills the gap pixels around the tile with copies of its edge pixels, so filtering at the
        // tile's border does not pick up a neighbour.
        RepeatEdgePixels(
            page, {place.x, place.y, place.x + tiles[i].rect.Width(), place.y + tiles[i].rect.Height()});
        // Groups this tile's rectangle under its image and page, keeping the tiles' order within
        // each page.
        rectsByImage[tiles[i].image][place.page].push_back(FormatRect(tiles[i], place));
    }
    for (size_t i = 0; i < images.size(); ++i) {
        // Every input image gets an entry in input order, including one whose tiles were all
        // dropped.
        atlas.images.push_back({images[i].name, atlasName, FormatRects(images[i].image, rectsByImage[i])});
    }
    return atlas;
}

std::string FormatPackedIndexXml(const std::vector<PackedImageEntry>& images) {
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<quads>\n";
    for (const PackedImageEntry& image : images) {
        // The names are escaped; the rectangle text holds only digits, spaces and parentheses, so
        // it goes in as it is.
        text += "    <Image>\n        <Source>" + EscapeXml(image.source) + "</Source>\n        <Atlas>" +
                EscapeXml(image.atlas) + "</Atlas>\n        <PackedRects>" + image.rects +
                "</PackedRects>\n    </Image>\n";
    }
    return text + "</quads>\n";
}

}  // namespace kol::impl
