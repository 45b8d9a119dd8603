#include "engine/graphics/TiledSprite.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/render/GraphicFactory.h"

namespace kol {

namespace {

// A tile needs a border pixel on each side and at least one shown pixel
// between them; smaller sides would make a middle row or column of no pixels.
constexpr int kSmallestTileSide = 4;

// Every tile is a texture of its own. A limit of a few pixels on a picture of
// hundreds would make tens of thousands of them, so the limit grows until the
// picture takes no more tiles than this.
constexpr int64_t kMaxTileCount = 256;

int LargestPowerOfTwoNotAbove(int value) {
    return value < 1 ? 1 : static_cast<int>(std::bit_floor(static_cast<unsigned>(value)));
}

// The side of the next tile along one axis and its far edge. side carries
// over from tile to tile; the edge leaves room for the border that the next
// tile takes from this one. A last tile takes a border pixel before its start,
// so one whose rest of the image is as long as the limit would need a texture
// one pixel too wide: it ends short of the edge like the others, and one more
// tile follows.
int NextTileEdge(int start, int length, int limit, int& side) {
    const int remaining = length - start;
    while (side > remaining) {
        side /= 2;
    }
    if (side < remaining && side < limit) {
        side *= 2;
    }
    int end = std::min(length, start + side);
    const bool lastTileFits = start == 0 || remaining < limit;
    if (end < length || !lastTileFits) {
        end -= start == 0 ? 1 : 2;
    }
    return end;
}

int CountTiles(int length, int limit, int startSide) {
    int count = 0;
    int side = startSide;
    for (int edge = 0; edge < length; ++count) {
        edge = NextTileEdge(edge, length, limit, side);
    }
    return count;
}

// The limit as asked, doubled while the picture would need more tiles than
// allowed and the device takes larger textures.
int GetLayoutLimit(const IntSize& image, int requestedLimit, int startSide, int largestSide) {
    int limit = requestedLimit;
    while (limit < largestSide &&
           int64_t{CountTiles(image.width, limit, startSide)} * CountTiles(image.height, limit, startSide) >
               kMaxTileCount) {
        limit *= 2;
    }
    return limit;
}

}  // namespace

int GetTileSize(int requested, Renderer& renderer) {
    const int largest = LargestPowerOfTwoNotAbove(renderer.GetGraphicFactory().GetMaxTextureSize());
    if (requested <= 0) {
        return largest;
    }
    if (requested >= largest) {
        return largest;
    }
    return std::min(largest, static_cast<int>(std::bit_ceil(static_cast<unsigned>(requested))));
}

TiledSprite::TiledSprite(ImageTilesLoader& loader, const RefCounterPtr<Renderer>& renderer, int textureFlags,
                         int tileSizeLimit, int startTileSize, bool keepImage)
    : StoredCapabilities({0.0f, 0.0f}),
      renderer_(renderer),
      tileSizeLimit_(std::max(kSmallestTileSide, GetTileSize(tileSizeLimit, *renderer))),
      startTileSize_(std::clamp(GetTileSize(startTileSize, *renderer), kSmallestTileSide, tileSizeLimit_)),
      textureFlags_(textureFlags) {
    SetTiles(loader);
    if (keepImage) {
        loader.GetImage(image_);
    }
}

void TiledSprite::SetTiles(ImageTilesLoader& loader) {
    imageSize_ = {loader.GetImageWidth(), loader.GetImageHeight()};
    source_ = {0, 0, imageSize_.width, imageSize_.height};
    tiles_.clear();
    visibleRects_.clear();
    LayoutTiles(loader);
}

void TiledSprite::LayoutTiles(ImageTilesLoader& loader) {
    const int width = imageSize_.width;
    const int height = imageSize_.height;
    const IntRect image{0, 0, width, height};
    const int limit = GetLayoutLimit(imageSize_, tileSizeLimit_, startTileSize_, GetTileSize(0, *renderer_));
    int rowSide = startTileSize_;
    for (int y0 = 0, y1 = 0; y0 < height; y0 = y1) {
        y1 = NextTileEdge(y0, height, limit, rowSide);
        int columnSide = startTileSize_;
        for (int x0 = 0, x1 = 0; x0 < width; x0 = x1) {
            x1 = NextTileEdge(x0, width, limit, columnSide);
            IntRect textureRect;
            IntersectRect({x0 - 1, y0 - 1, x1 + 1, y1 + 1}, image, &textureRect);
            RefCounterPtr<Sprite> tile;
            loader.CreateTileSprite(textureRect, textureFlags_, tile);
            if (!tile) {
                continue;
            }
            tile->GetPlacement().translations[0] = {static_cast<float>(textureRect.left),
                                                    static_cast<float>(textureRect.top)};
            const IntRect visible{x0 - textureRect.left, y0 - textureRect.top, x1 - textureRect.left,
                                  y1 - textureRect.top};
            tile->SetSourceRect(visible);
            visibleRects_.push_back(visible);
            tiles_.push_back(std::move(tile));
        }
    }
}

void TiledSprite::SetSourceRect(const IntRect& rect) {
    source_ = rect;
    for (size_t i = 0; i < tiles_.size(); ++i) {
        const FloatPoint offset = SumPlacementOffsets(tiles_[i]->GetPlacement().translations);
        const int px = static_cast<int>(std::floor(offset.x + 0.5f));
        const int py = static_cast<int>(std::floor(offset.y + 0.5f));
        IntRect shown;
        IntersectRect({rect.left - px, rect.top - py, rect.right - px, rect.bottom - py}, visibleRects_[i],
                      &shown);
        tiles_[i]->SetSourceRect(shown);
    }
}

bool TiledSprite::GetOpaqueMask(RefCounterPtr<ImageMask>& out) const {
    RefCounterPtr<TiledSpriteOpaqueMask> mask = MakeRef<TiledSpriteOpaqueMask>(tiles_);
    out = mask;
    return mask->IsValid();
}

void TiledSprite::SetBlending(int operation, int sourceFactor, int destinationFactor) {
    for (const RefCounterPtr<Sprite>& tile : tiles_) {
        tile->SetBlending(operation, sourceFactor, destinationFactor);
    }
}

void TiledSprite::GetBlending(int* operation, int* sourceFactor, int* destinationFactor) const {
    if (tiles_.empty()) {
        WriteBlending(Blending{}, operation, sourceFactor, destinationFactor);
        return;
    }
    tiles_.front()->GetBlending(operation, sourceFactor, destinationFactor);
}

void TiledSprite::SetInterpolation(bool on) {
    for (const RefCounterPtr<Sprite>& tile : tiles_) {
        tile->SetInterpolation(on);
    }
}

bool TiledSprite::GetInterpolation() const {
    return !tiles_.empty() && tiles_.front()->GetInterpolation();
}

void TiledSprite::Draw() {
    const FloatPoint topLeft = GetPlacement().GetTopLeft(static_cast<float>(imageSize_.width),
                                                         static_cast<float>(imageSize_.height), true);
    const FloatPoint scale = GetCapabilities().GetScale(kCombinedComponent);
    const float rotation = GetCapabilities().GetRotation(kCombinedComponent);
    for (const RefCounterPtr<Sprite>& tile : tiles_) {
        DrawTile(*tile, topLeft, scale, rotation);
    }
    RecordDraw(*renderer_);
}

// The tile keeps its place in the image; it scales about the point of the
// whole image that the placement's centre names and turns about the image's
// rotation centre, so that the tiles move together.
void TiledSprite::DrawTile(Sprite& tile, const FloatPoint& topLeft, const FloatPoint& scale, float rotation) {
    ObjectPlacement& placement = tile.GetPlacement();
    placement.integerPositions = GetPlacement().integerPositions;
    tile.SetAlpha(GetCapabilities().GetAlpha(kCombinedComponent), 0);
    tile.SetColor(GetCapabilities().GetColor(), GetColorMode());
    tile.SetRotation(rotation, 0);
    tile.SetScale(scale.x, scale.y, 0);
    placement.positions[0] = topLeft;
    const FloatPoint translation = SumPlacementOffsets(placement.translations);
    const FloatRect tileRect{translation.x, translation.y,
                             translation.x + static_cast<float>(tile.GetWidth()),
                             translation.y + static_cast<float>(tile.GetHeight())};
    const float width = static_cast<float>(imageSize_.width);
    const float height = static_cast<float>(imageSize_.height);
    const FloatPoint drawingScale = SnapScaleToOne(scale);
    if (drawingScale.x != 1.0f || drawingScale.y != 1.0f) {
        const FloatPoint center = GetPlacement().center;
        const float a = width * center.x;
        const float b = height * center.y;
        placement.center = {(a - tileRect.left) / (tileRect.right - tileRect.left),
                            (b - tileRect.top) / (tileRect.bottom - tileRect.top)};
        placement.translations[0] = {a, b};
    }
    if (std::fabs(rotation) >= kDefaultTolerance) {
        const FloatPoint rotationCenter = GetRotationCenter();
        tile.SetRotationCenter((rotationCenter.x * width - tileRect.left) / (tileRect.right - tileRect.left),
                               (rotationCenter.y * height - tileRect.top) / (tileRect.bottom - tileRect.top));
    }
    tile.Draw();
    placement.center = {0.0f, 0.0f};
    placement.translations[0] = {translation.x, translation.y};
}

TiledSpriteOpaqueMask::TiledSpriteOpaqueMask(const std::vector<RefCounterPtr<Sprite>>& tiles) {
    for (const RefCounterPtr<Sprite>& tile : tiles) {
        RefCounterPtr<ImageMask> mask;
        if (!tile->GetOpaqueMask(mask)) {
            valid_ = false;
            return;
        }
        // The tile's place in the image: its layout offset and its size.
        const FloatPoint offset = SumPlacementOffsets(tile->GetPlacement().translations);
        const FloatRect place{offset.x, offset.y, offset.x + static_cast<float>(tile->GetWidth()),
                              offset.y + static_cast<float>(tile->GetHeight())};
        masks_.push_back({mask, RoundRect(place)});
    }
}

bool TiledSpriteOpaqueMask::IsOpaque(int x, int y) const {
    for (const TileMask& tile : masks_) {
        const IntRect& r = tile.bounds;
        if (r.left <= x && x < r.right && r.top <= y && y < r.bottom) {
            return tile.mask->IsOpaque(x - r.left, y - r.top);
        }
    }
    return false;
}

}  // namespace kol
