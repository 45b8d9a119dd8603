#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/Geometry.h"
#include "engine/graphics/AtlasLoader.h"
#include "engine/graphics/GraphicCache.h"
#include "engine/graphics/ImageMask.h"
#include "engine/graphics/PackedImageRects.h"
#include "engine/graphics/RenderStateCapabilities.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteBase.h"
#include "engine/render/PrimitiveBatcher.h"
#include "engine/render/PrimitiveState.h"
#include "engine/render/Renderer.h"

namespace kol {

// An image that exists only as rectangles on numbered atlas pages, drawn as
// one quad per rectangle through the renderer's shared sprite batcher. The
// quads are built in sprite-local coordinates once per source rectangle and
// only moved when drawing; an untransformed packed sprite sends only the
// rectangles that lie in the visible world.
class PackedSprite : public RenderStateCapabilities<SpriteBase> {
public:
    // One vertex: position and texture coordinates.
    struct Vertex {
        float x, y, z, u, v;
    };
    struct Page {
        uint32_t index = 0;
        CachedTexture texture;
        RefCounterPtr<Image> image;                 // only with the keep-source-image flag
        std::vector<PackedImageRects::Rect> rects;  // those that lie on the page
        std::vector<Vertex> vertices;               // four per rectangle, sprite-local
        std::vector<Vertex> drawBuffer;
    };

    // Loads the pages that hold rectangles, and no page between them. A
    // rectangle that does not lie on its page is logged and left out.
    PackedSprite(const RefCounterPtr<Renderer>& renderer, const RefCounterPtr<PackedImageRects>& rects,
                 AtlasLoader& loader, int textureFlags, bool keepSourceImages);

    const std::vector<Page>& GetPages() const { return pages_; }
    // The placement's rectangle for the size times the magnitude of the combined scale.
    FloatRect GetScaledBounds(bool withTranslations) const;

    FloatRect GetBounds(bool withTranslations) const override {
        return GetSpriteBounds(*this, withTranslations);
    }
    int GetWidth() const override { return rects_->GetWidth(); }
    int GetHeight() const override { return rects_->GetHeight(); }
    void SetSourceRect(const IntRect& rect) override;
    IntRect GetSourceRect() const override { return source_; }
    // Always hands out a mask over the pages; true when every page has hit masks.
    bool GetOpaqueMask(RefCounterPtr<ImageMask>& out) const override;

    void Draw() override;

    // The hit test of a packed sprite, in sprite-local image coordinates: the
    // point is asked of the hit mask of the page whose rectangle shows it.
    class OpaqueMask : public ImageMask {
    public:
        explicit OpaqueMask(const RefCounterPtr<PackedSprite>& sprite) : sprite_(sprite) {}
        bool IsOpaque(int x, int y) const override;

    private:
        RefCounterPtr<PackedSprite> sprite_;
    };

private:
    void LoadPages(AtlasLoader& loader, int textureFlags, bool keepSourceImages);
    void BuildVertices();
    void BuildPageVertices(Page& page);
    // Copies the page's quads moved to the top-left corner into its draw
    // buffer; with culling only those in the visible world. Gives the count.
    int FillDrawBuffer(Page& page, const FloatPoint& topLeft, const FloatRect* visibleWorld);

    SharedPrimitiveBatcher batcher_;
    RefCounterPtr<Renderer> renderer_;
    RefCounterPtr<PackedImageRects> rects_;
    IntRect source_;
    std::vector<Page> pages_;
};

}  // namespace kol
