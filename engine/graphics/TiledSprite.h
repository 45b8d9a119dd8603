#pragma once

#include <vector>

#include "engine/core/base/Geometry.h"
#include "engine/graphics/ImageMask.h"
#include "engine/graphics/ImageTilesLoader.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteBase.h"
#include "engine/graphics/StoredCapabilities.h"
#include "engine/render/Renderer.h"

namespace kol {

// The tile side for a request: the device's largest texture side, made a power
// of two downwards, for a request of 0 or less; otherwise the request raised to
// a power of two, but not above that.
int GetTileSize(int requested, Renderer& renderer);

// An image of any size, also one larger than a texture may be, shown as tiles
// that behave like one sprite. Each tile is a sprite over a texture of a
// rectangle of the image with a one-pixel border taken from its neighbours;
// only its inner part is shown. The capabilities are stored here and applied
// to the tiles when drawing, so the whole image scales and turns about one
// point; the rotation centre starts at the top-left corner.
class TiledSprite : public StoredCapabilities<SpriteBase> {
public:
    // Both sizes go through GetTileSize; the starting size is kept within the
    // limit, and both are at least 4 (a border on each side and a pixel shown).
    // A picture is cut into at most 256 tiles: a smaller limit grows for it,
    // up to the device's largest texture side.
    TiledSprite(ImageTilesLoader& loader, const RefCounterPtr<Renderer>& renderer, int textureFlags,
                int tileSizeLimit, int startTileSize, bool keepImage);

    // Lays the tiles out again from the loader; the source rectangle becomes the whole image.
    void SetTiles(ImageTilesLoader& loader);

    const std::vector<RefCounterPtr<Sprite>>& GetTiles() const { return tiles_; }
    // Each tile's shown part, tile-local, in the order of the tiles.
    const std::vector<IntRect>& GetVisibleRects() const { return visibleRects_; }
    const RefCounterPtr<Image>& GetImage() const { return image_; }

    FloatRect GetBounds(bool withTranslations) const override {
        return GetSpriteBounds(*this, withTranslations);
    }
    int GetWidth() const override { return imageSize_.width; }
    int GetHeight() const override { return imageSize_.height; }
    void SetSourceRect(const IntRect& rect) override;
    IntRect GetSourceRect() const override { return source_; }
    // Always hands out a mask over the tiles; true when every tile has one.
    bool GetOpaqueMask(RefCounterPtr<ImageMask>& out) const override;

    void SetBlending(int operation, int sourceFactor, int destinationFactor) override;
    void GetBlending(int* operation, int* sourceFactor, int* destinationFactor) const override;
    void SetInterpolation(bool on) override;
    bool GetInterpolation() const override;
    void Draw() override;

private:
    void LayoutTiles(ImageTilesLoader& loader);
    void DrawTile(Sprite& tile, const FloatPoint& topLeft, const FloatPoint& scale, float rotation);

    RefCounterPtr<Renderer> renderer_;
    int tileSizeLimit_;
    int startTileSize_;
    int textureFlags_;
    IntSize imageSize_;
    IntRect source_;
    RefCounterPtr<Image> image_;
    std::vector<RefCounterPtr<Sprite>> tiles_;
    std::vector<IntRect> visibleRects_;
};

// The hit test of a tiled sprite: each point is asked of the tile that shows it.
class TiledSpriteOpaqueMask : public ImageMask {
public:
    // Collects the tiles' masks, each at its tile's place in the image (its
    // layout offset), up to the first tile without one.
    explicit TiledSpriteOpaqueMask(const std::vector<RefCounterPtr<Sprite>>& tiles);

    bool IsValid() const { return valid_; }
    bool IsOpaque(int x, int y) const override;

private:
    struct TileMask {
        RefCounterPtr<ImageMask> mask;
        IntRect bounds;
    };

    bool valid_ = true;
    std::vector<TileMask> masks_;
};

}  // namespace kol
