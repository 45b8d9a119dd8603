/*
 * Builds and draws an image made of rectangles spread over atlas pages. The constructor loads each
 * used page and keeps the rectangles that fit on it. BuildVertices, which SetSourceRect reruns,
 * turns each kept rectangle into four sprite-local vertices clipped to the source rectangle. Draw
 * copies the stored quads, shifted to the placement's top-left corner, into each page's draw
 * buffer and sends one batch per page. OpaqueMask reads the same stored vertices to find the page
 * pixel under a point.
 */
#include "engine/graphics/PackedSprite.h"

#include <cmath>

#include "engine/core/base/Log.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture.h"

namespace kol {

namespace {

// Only the piece's width and height are checked, not its offset: a rectangle fits when its source
// edges lie within 0 to Width and 0 to Height, and edges equal to the size count as on the page.
bool LiesOnPage(const PackedImageRects::Rect& rect, const IntRect& page) {
    return rect.srcLeft >= 0 && rect.srcTop >= 0 && rect.srcRight <= page.Width() &&
           rect.srcBottom <= page.Height();
}

float Ratio(int value, int size) {
    return size != 0 ? static_cast<float>(value) / static_cast<float>(size) : 0.0f;
}

}  // namespace

PackedSprite::PackedSprite(const RefCounterPtr<Renderer>& renderer,
                           const RefCounterPtr<PackedImageRects>& rects, AtlasLoader& loader,
                           int textureFlags, bool keepSourceImages)
    : batcher_(renderer, kSpriteVertexFormat),
      renderer_(renderer),
      rects_(rects),
      source_{0, 0, rects->GetWidth(), rects->GetHeight()} {
    // Pages and their kept rectangles must exist before vertices are built. The source rectangle,
    // set to the whole image above, makes the first build show every rectangle in full.
    LoadPages(loader, textureFlags, keepSourceImages);
    BuildVertices();
}

void PackedSprite::LoadPages(AtlasLoader& loader, int textureFlags, bool keepSourceImages) {
    for (const uint32_t index : rects_->GetUsedPages()) {
        Page& page = pages_.emplace_back();
        page.index = index;
        loader.Load(index, textureFlags, page.texture, keepSourceImages ? &page.image : nullptr);
        // A page whose texture failed to load stays in the list with no rectangles, so it builds
        // no vertices and never draws.
        if (!page.texture) {
            continue;
        }
        const IntRect area = page.texture.texture->GetPieceTexCoords(0);
        for (const PackedImageRects::Rect& rect : rects_->GetPages()[index]) {
            if (LiesOnPage(rect, area)) {
                page.rects.push_back(rect);
            } else {
                GetDebugLog(LogSeverityWarning)
                    << "Packed rectangle (" << rect.srcLeft << ", " << rect.srcTop << ", " << rect.srcRight
                    << ", " << rect.srcBottom << ") lies outside its atlas page \""
                    << page.texture.texture->GetName() << "\".";
            }
        }
    }
}

void PackedSprite::SetSourceRect(const IntRect& rect) {
    source_ = rect;
    BuildVertices();
}

void PackedSprite::BuildVertices() {
    for (Page& page : pages_) {
        BuildPageVertices(page);
    }
}

// Each rectangle shows the part of it inside the source rectangle; its
// texture coordinates follow the part shown.
void PackedSprite::BuildPageVertices(Page& page) {
    page.vertices.clear();
    if (page.texture) {
        const Texture& texture = *page.texture.texture;
        const IntRect piece = texture.GetPieceTexCoords(0);
        const IntSize size = texture.GetPieceTextureSize(0);
        for (const PackedImageRects::Rect& q : page.rects) {
            // This is where the rectangle sits in the sprite's image, with the packed rectangle's
            // size. Example: source (10, 20, 50, 60) placed at (100, 0) covers (100, 0, 140, 40).
            const IntRect destination{q.dstX, q.dstY, q.dstX + q.srcRight - q.srcLeft,
                                      q.dstY + q.srcBottom - q.srcTop};
            IntRect c;
            IntersectRect(destination, source_, &c);
            // dx and dy turn an image coordinate into a page coordinate. In the example dx = 10 -
            // 100 = -90, so the clipped left edge 100 maps to page x 10; with a piece at left 0 on
            // a 256-wide texture, uL = 10 / 256.
            const int dx = q.srcLeft - q.dstX;
            const int dy = q.srcTop - q.dstY;
            const float uL = Ratio(piece.left + c.left + dx, size.width);
            const float uR = Ratio(piece.left + c.right + dx, size.width);
            const float vT = Ratio(piece.top + c.top + dy, size.height);
            const float vB = Ratio(piece.top + c.bottom + dy, size.height);
            const float left = static_cast<float>(c.left);
            const float top = static_cast<float>(c.top);
            const float right = static_cast<float>(c.right);
            const float bottom = static_cast<float>(c.bottom);
            // The vertex order is bottom-left, top-left, top-right, bottom-right. FillDrawBuffer
            // and OpaqueMask::IsOpaque pick corners by these positions.
            page.vertices.insert(page.vertices.end(), {{left, bottom, 0, uL, vB},
                                                       {left, top, 0, uL, vT},
                                                       {right, top, 0, uR, vT},
                                                       {right, bottom, 0, uR, vB}});
        }
    }
    // The draw buffer is sized to the vertices so that FillDrawBuffer can write into it without
    // growing it; a page without a texture gets an empty one.
    page.drawBuffer.resize(page.vertices.size());
}

FloatRect PackedSprite::GetScaledBounds(bool withTranslations) const {
    const FloatPoint scale = GetCapabilities().GetScale(kCombinedComponent);
    const float width = static_cast<float>(GetWidth()) * std::fabs(scale.x);
    const float height = static_cast<float>(GetHeight()) * std::fabs(scale.y);
    const FloatPoint topLeft = GetPlacement().GetTopLeft(width, height, withTranslations);
    return {topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height};
}

bool PackedSprite::GetOpaqueMask(RefCounterPtr<ImageMask>& out) const {
    // The mask holds the sprite; the sprite, like every counted object, lives
    // on the heap.
    out = MakeRef<OpaqueMask>(RefCounterPtr<PackedSprite>(const_cast<PackedSprite*>(this)));
    for (const Page& page : pages_) {
        if (!page.texture.mask) {
            return false;
        }
    }
    return true;
}

void PackedSprite::Draw() {
    RecordDraw(*renderer_);
    FloatRect visibleWorld;
    FloatRect windowRect;
    renderer_->GetWorldProjection()->Compute(renderer_->GetRenderTarget()->GetSize(), visibleWorld,
                                             windowRect);
    PrimitiveState& state = GetMutableRenderState();
    // Culling by bounds is skipped for a rotated sprite, because the unrotated bounds do not say
    // where it lands.
    const bool rotated = state.rotation != 0.0f;
    if (!rotated && !IntersectRects(GetScaledBounds(true), visibleWorld)) {
        return;
    }
    const float width = static_cast<float>(GetWidth());
    const float height = static_cast<float>(GetHeight());
    FloatPoint position;
    FloatPoint topLeft;
    GetPlacement().GetPositionAndTopLeft(width, height, position, topLeft);
    PlaceStateCentres(position, topLeft, width, height);
    // The batcher applies rotation and any scale other than 1 about the state's centres. The
    // buffered positions are then not final, so per-quad culling is turned off.
    const bool transformed = rotated || state.scaleX != 1.0f || state.scaleY != 1.0f;
    for (Page& page : pages_) {
        const int count = FillDrawBuffer(page, topLeft, transformed ? nullptr : &visibleWorld);
        if (count == 0) {
            continue;
        }
        state.texture0 = page.texture.texture;
        batcher_->Draw(page.drawBuffer.data(), 0, count, state);
    }
}

int PackedSprite::FillDrawBuffer(Page& page, const FloatPoint& topLeft, const FloatRect* visibleWorld) {
    int kept = 0;
    for (size_t first = 0; first < page.vertices.size(); first += 4) {
        // Each quad is written at the kept count. A rejected quad is overwritten by the next one,
        // so the kept quads end up packed at the start of the buffer.
        Vertex* quad = &page.drawBuffer[static_cast<size_t>(kept)];
        for (size_t i = 0; i < 4; ++i) {
            quad[i] = page.vertices[first + i];
            quad[i].x += topLeft.x;
            quad[i].y += topLeft.y;
        }
        if (visibleWorld == nullptr ||
            IntersectRects({quad[0].x, quad[1].y, quad[2].x, quad[0].y}, *visibleWorld)) {
            kept += 4;
        }
    }
    return kept;
}

bool PackedSprite::OpaqueMask::IsOpaque(int x, int y) const {
    // Pages without hit masks are passed over, so a point shown only by such a page is not opaque.
    for (const Page& page : sprite_->pages_) {
        if (!page.texture.mask) {
            continue;
        }
        const Texture& texture = *page.texture.texture;
        const IntRect piece = texture.GetPieceTexCoords(0);
        const IntSize size = texture.GetPieceTextureSize(0);
        for (size_t first = 0; first + 3 < page.vertices.size(); first += 4) {
            const Vertex& topLeft = page.vertices[first + 1];
            const Vertex& bottomRight = page.vertices[first + 3];
            const float px = static_cast<float>(x);
            const float py = static_cast<float>(y);
            if (!(topLeft.x <= px && px < bottomRight.x && topLeft.y <= py && py < bottomRight.y)) {
                continue;
            }
            // The page pixel: the quad's texture coordinate back in pixels of
            // the page image, plus the point's distance from the quad's corner.
            const int texelX =
                static_cast<int>(std::floor(topLeft.u * static_cast<float>(size.width) -
                                            static_cast<float>(piece.left) + (px - topLeft.x) + 0.5f));
            // topLeft.u times the width gives back piece.left plus the quad's page x. Adding 0.5
            // before the floor rounds to the nearest pixel, so float error in the ratio does not
            // lose a pixel. Example: u = 10/256, width 256, piece.left 0, and a point 3 past the
            // corner give floor(13.5) = 13.
            const int texelY =
                static_cast<int>(std::floor(topLeft.v * static_cast<float>(size.height) -
                                            static_cast<float>(piece.top) + (py - topLeft.y) + 0.5f));
            const RefCounterPtr<ImageBitMask> mask = page.texture.mask->GetFrameMask(0);
            // The first quad holding the point decides. Frame 0 is the page's only mask, and a
            // missing mask answers not opaque.
            return mask && mask->IsOpaque(texelX, texelY);
        }
    }
    return false;
}

}  // namespace kol
