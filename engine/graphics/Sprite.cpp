/*
 * Draws one rectangle of a multi-piece texture as a single quad. Setting the texture, rectangles,
 * source rectangle or frame position stores the input and, through UpdateFrameRects, recomputes
 * the cached sprite-local quad and texture coordinates. Draw therefore only offsets them by the
 * placement's top-left corner and hands them to the shared batcher, which applies scale and
 * rotation. PrepareDraw stamps the draw, culls and places the state's centres; DrawBlended reuses
 * it to feed a second texture through the shared one-quad blend renderer.
 */
#include "engine/graphics/Sprite.h"

#include <cmath>
#include <cstring>

#include "engine/render/RenderTarget.h"

namespace kol {

namespace {

bool IsZero(const IntRect& rect) {
    // SetRectangles reads an all-zero rectangle as a request for its default.
    return rect == IntRect{};
}

float Ratio(int value, int size) {
    return size != 0 ? static_cast<float>(value) / static_cast<float>(size) : 0.0f;
}

FloatRect ToFloatRect(const IntRect& rect) {
    return {static_cast<float>(rect.left), static_cast<float>(rect.top), static_cast<float>(rect.right),
            static_cast<float>(rect.bottom)};
}

struct FrameGeometry {
    FloatRect quad;       // sprite-local
    FloatRect texCoords;  // uL, vT, uR, vB
};

// Clips the shown part of the frame to the region and to what the piece holds
// (a trimmed border lies outside the piece's area), then takes the texture
// coordinates of what is left.
FrameGeometry ComputeFrameGeometry(const TexturePieceGeometry& pieceGeometry, const IntRect& region,
                                   const IntRect& frame, const IntRect& source) {
    IntRect shown;
    // Example, with a piece area large enough: frame (4, 4, 68, 68), frame-local source (0, 0, 32,
    // 64) and region (8, 8, 56, 56). The source becomes (4, 4, 36, 68) in frame coordinates, the
    // region cuts it to (8, 8, 36, 56), and the quad is (4, 4, 32, 52) relative to the frame's
    // corner.
    IntersectRect({0, 0, frame.Width(), frame.Height()}, source, &shown);
    shown = {shown.left + frame.left, shown.top + frame.top, shown.right + frame.left,
             shown.bottom + frame.top};
    IntersectRect(shown, region, &shown);
    const IntRect& piece = pieceGeometry.texCoords;
    const IntSize& area = pieceGeometry.area;
    const IntSize& deviceSize = pieceGeometry.textureSize;
    // Keeps piece.left + shown.left through piece.left + shown.right within 0 to area.width, and
    // likewise vertically, so the texture coordinates stay inside the area.
    IntersectRect(shown, {-piece.left, -piece.top, area.width - piece.left, area.height - piece.top}, &shown);
    FrameGeometry geometry;
    // Pixel positions become fractions of the device texture size; for example, piece.left 100 and
    // shown.left 8 on a 256-wide texture give 108 / 256.
    geometry.texCoords = {Ratio(piece.left + shown.left, deviceSize.width),
                          Ratio(piece.top + shown.top, deviceSize.height),
                          Ratio(piece.left + shown.right, deviceSize.width),
                          Ratio(piece.top + shown.bottom, deviceSize.height)};
    geometry.quad = ToFloatRect(
        {shown.left - frame.left, shown.top - frame.top, shown.right - frame.left, shown.bottom - frame.top});
    return geometry;
}

}  // namespace

Sprite::Sprite(const RefCounterPtr<Renderer>& renderer, const RefCounterPtr<Texture>& texture,
               const IntRect& regionRect, const IntRect& frameRect)
    : renderer_(renderer),
      texture_(texture),
      batcher_(renderer, kSpriteVertexFormat),
      blendRenderer_(renderer) {
    GetMutableRenderState().texture0 = texture_;
    // The rectangles come first because UpdateFrameRects needs the region, frame, source and the
    // piece geometry of frame index 0 all set.
    SetRectangles(regionRect, frameRect);
    piece_ = texture_->GetPieceGeometry(frameIndex_);
    UpdateFrameRects();
}

Sprite::Sprite(const Sprite& other)
    : RenderStateCapabilities(other),
      renderer_(other.renderer_),
      texture_(other.texture_),
      masks_(other.masks_),
      region_(other.region_),
      frame_(other.frame_),
      source_(other.source_),
      framePosition_(other.framePosition_),
      frameIndex_(other.frameIndex_),
      piece_(other.piece_),
      batcher_(other.renderer_, kSpriteVertexFormat),
      blendRenderer_(other.renderer_) {
    // The cached quad and texture coordinates are recomputed here. The batcher and blend renderer
    // handles are built from the renderer rather than copied.
    UpdateFrameRects();
}

void Sprite::SetFrameSource(const RefCounterPtr<Texture>& texture, const IntRect& regionRect,
                            const IntRect& frameRect) {
    texture_ = texture;
    GetMutableRenderState().texture0 = texture_;
    SetRectangles(regionRect, frameRect);
    // The kept frame index is looked up on the new texture.
    piece_ = texture_->GetPieceGeometry(frameIndex_);
    UpdateFrameRects();
}

// The source rectangle starts over with the texture: a part of the old
// picture is no part of the new one.
void Sprite::SetRectangles(const IntRect& regionRect, const IntRect& frameRect) {
    const IntRect first = texture_->GetPieceTexCoords(0);
    // The region and source default to the first piece's size at the origin, whatever frame index
    // is current.
    const IntRect whole{0, 0, first.Width(), first.Height()};
    region_ = IsZero(regionRect) ? whole : regionRect;
    frame_ = IsZero(frameRect) ? region_ : frameRect;
    source_ = whole;
}

void Sprite::UpdateFrameRects() {
    const FrameGeometry geometry = ComputeFrameGeometry(piece_, region_, frame_, source_);
    quad_ = geometry.quad;
    texCoords_ = geometry.texCoords;
}

void Sprite::SetFramePosition(float position) {
    const int count = texture_->GetPieceCount();
    // An equal position, a texture without pieces, or a NaN or infinite position changes nothing.
    if (position == framePosition_ || count <= 0 || !std::isfinite(position)) {
        return;
    }
    const float frames = static_cast<float>(count);
    // Example with 4 pieces: 5.5 wraps to 1.5 (frame 1) and -0.5 wraps to 3.5 (frame 3).
    float wrapped = position - frames * std::floor(position / frames);
    if (wrapped >= frames) {
        // A tiny negative position rounds up to the count itself.
        wrapped = std::nextafter(frames, 0.0f);
    }
    framePosition_ = wrapped;
    const int index = static_cast<int>(std::floor(wrapped));
    // Only a change of whole frame refetches the piece geometry and sets the state's piece; a move
    // within a frame only stores the position.
    if (index != frameIndex_) {
        frameIndex_ = index;
        GetMutableRenderState().piece0 = index;
        piece_ = texture_->GetPieceGeometry(frameIndex_);
        UpdateFrameRects();
    }
}

FloatPoint Sprite::GetScaledSize() const {
    const FloatPoint scale = GetCapabilities().GetScale(kCombinedComponent);
    return {static_cast<float>(GetWidth()) * std::fabs(scale.x),
            static_cast<float>(GetHeight()) * std::fabs(scale.y)};
}

FloatRect Sprite::GetScaledBounds(bool withTranslations) const {
    const FloatPoint size = GetScaledSize();
    const FloatPoint topLeft = GetPlacement().GetTopLeft(size.x, size.y, withTranslations);
    return {topLeft.x, topLeft.y, topLeft.x + size.x, topLeft.y + size.y};
}

void Sprite::SetVisiblePart(SpriteBase& sprite, int direction, float a, float b) {
    const int width = sprite.GetWidth();
    const int height = sprite.GetHeight();
    const float size =
        static_cast<float>(direction == kFillLeftRight || direction == kFillRightLeft ? width : height);
    // Each product is truncated before the sum. Example: width 100, a 0.25 and b 0.5 give 25 + 50
    // = 75, so left-right shows x 0 to 75 and right-left shows x 25 to 100. Nothing here clamps a
    // length past the size.
    const int length = static_cast<int>(size * a) + static_cast<int>(size * b);
    IntRect rect{0, 0, width, height};
    switch (direction) {
        case kFillLeftRight:
            rect.right = length;
            break;
        case kFillRightLeft:
            rect.left = width - length;
            break;
        case kFillTopBottom:
            rect.bottom = length;
            break;
        case kFillBottomTop:
            rect.top = height - length;
            break;
        default:
            break;
    }
    sprite.SetSourceRect(rect);
}

// Every other input of the frame rectangles refreshes them when it changes.
void Sprite::SetSourceRect(const IntRect& rect) {
    if (rect == source_) {
        return;
    }
    source_ = rect;
    UpdateFrameRects();
}

bool Sprite::GetOpaqueMask(RefCounterPtr<ImageMask>& out) const {
    // With no masks, or no mask for the current frame, out is left as it was.
    if (!masks_) {
        return false;
    }
    RefCounterPtr<ImageBitMask> mask = masks_->GetFrameMask(frameIndex_);
    if (!mask) {
        return false;
    }
    out = mask;
    return true;
}

// A rotated or mirrored sprite is always drawn: its scaled bounds do not say
// where it lands. Otherwise the scaled bounds (GetScaledBounds with
// translations) must meet the visible world of the current render target. At
// a combined scale of exactly (1, 1) they are the unscaled frame rectangle.
inline bool Sprite::IsVisible(const ObjectPlacement& placement, const FloatPoint& position,
                              const FloatRect& frameRect) const {
    const PrimitiveState& state = GetRenderState();
    // The negated tests also send a NaN scale down the always-drawn path.
    if (state.rotation != 0.0f || !(state.scaleX > 0.0f) || !(state.scaleY > 0.0f)) {
        return true;
    }
    FloatRect visibleWorld;
    FloatRect windowRect;
    renderer_->GetWorldProjection()->Compute(renderer_->GetRenderTarget()->GetSize(), visibleWorld,
                                             windowRect);
    const FloatPoint scale = GetCapabilities().GetScale(kCombinedComponent);
    // An exact (1, 1) scale reuses the frame rectangle that PrepareDraw already computed.
    if (scale.x == 1.0f && scale.y == 1.0f) {
        return IntersectRects(frameRect, visibleWorld);
    }
    const FloatPoint size = GetScaledSize();
    const FloatPoint corner = placement.GetTopLeftAt(position, size.x, size.y);
    return IntersectRects({corner.x, corner.y, corner.x + size.x, corner.y + size.y}, visibleWorld);
}

bool Sprite::PrepareDraw(FloatPoint& topLeft) {
    // The draw is stamped even when the sprite is culled.
    RecordDraw(*renderer_);
    const ObjectPlacement& placement = GetPlacement();
    const FloatPoint position = placement.GetAnchoredPosition();
    const float width = static_cast<float>(GetWidth());
    const float height = static_cast<float>(GetHeight());
    // This is the unscaled top-left corner: vertices are built unscaled, and the batcher scales
    // them about the anchored position set by PlaceStateCentres.
    topLeft = placement.GetTopLeftAt(position, width, height);
    if (!IsVisible(placement, position, {topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height})) {
        return false;
    }
    PlaceStateCentres(position, topLeft, width, height);
    return true;
}

void Sprite::Draw() {
    FloatPoint topLeft;
    if (!PrepareDraw(topLeft)) {
        return;
    }
    const float left = topLeft.x + quad_.left;
    const float top = topLeft.y + quad_.top;
    const float right = topLeft.x + quad_.right;
    const float bottom = topLeft.y + quad_.bottom;
    // The order is bottom-left, top-left, top-right, bottom-right; five floats per vertex match
    // the 20 bytes of kSpriteVertexFormat.
    float vertices[4][5] = {{left, bottom, 0.0f, texCoords_.left, texCoords_.bottom},
                            {left, top, 0.0f, texCoords_.left, texCoords_.top},
                            {right, top, 0.0f, texCoords_.right, texCoords_.top},
                            {right, bottom, 0.0f, texCoords_.right, texCoords_.bottom}};
    batcher_->Draw(vertices, 0, 4, GetRenderState());
}

namespace {

// A vertex of the cross-faded format.
struct BlendedVertex {
    float x, y, z;
    uint8_t color[4];
    float u0, v0, u1, v1;
};
// The memcpy into the locked buffer relies on this layout matching the 32-byte blended format.
static_assert(sizeof(BlendedVertex) == 32);

}  // namespace

void Sprite::DrawBlended(Sprite& drawn, float factor) {
    FloatPoint topLeft;
    if (!drawn.PrepareDraw(topLeft)) {
        return;
    }
    // The second texture coordinates use this sprite's piece with the drawn sprite's rectangles,
    // so both textures sample the same shown part of the frame.
    const FrameGeometry second = ComputeFrameGeometry(piece_, drawn.region_, drawn.frame_, drawn.source_);
    const FloatRect& quad = drawn.quad_;
    const FloatRect& first = drawn.texCoords_;
    const float left = topLeft.x + quad.left;
    const float top = topLeft.y + quad.top;
    const float right = topLeft.x + quad.right;
    const float bottom = topLeft.y + quad.bottom;
    const FloatRect& t = second.texCoords;
    BlendedVertex vertices[4] = {
        {left, bottom, 0.0f, {255, 255, 255, 255}, first.left, first.bottom, t.left, t.bottom},
        {left, top, 0.0f, {255, 255, 255, 255}, first.left, first.top, t.left, t.top},
        {right, top, 0.0f, {255, 255, 255, 255}, first.right, first.top, t.right, t.top},
        {right, bottom, 0.0f, {255, 255, 255, 255}, first.right, first.bottom, t.right, t.bottom}};
    PrimitiveRenderer& device = blendRenderer_.Get();
    uint8_t* bytes = reinterpret_cast<uint8_t*>(vertices);
    PrimitiveState& state = drawn.GetMutableRenderState();
    // The vertices are prepared with RGBA colour order on the local array before they are copied
    // in.
    device.PrepareVertices(bytes, 4, state, kColorOrderRGBA);
    uint8_t* target = device.LockVertices(0, 4, false);
    // A failed lock draws nothing and leaves the drawn sprite's state as it was.
    if (target == nullptr) {
        return;
    }
    std::memcpy(target, vertices, sizeof(vertices));
    device.UnlockVertices();
    // The second texture, its piece and the weight go into the drawn sprite's own state.
    state.texture1 = texture_;
    state.piece1 = frameIndex_;
    state.textureBlend = factor;
    device.DrawPrimitives(0, 4, state);
    // Clearing texture1 keeps later plain draws of the drawn sprite single-textured; piece1 and
    // textureBlend stay set.
    state.texture1.Reset();
}

void AdvanceSpriteFrame(Sprite& sprite, bool* finished, float speed, float dt, float firstFrame) {
    const float frames = static_cast<float>(sprite.GetFrameCount());
    float elapsed = sprite.GetFramePosition() - firstFrame;
    if (elapsed < 0.0f) {
        elapsed += frames;
    }
    // Example: 8 frames, first frame 2, position 1. Elapsed -1 becomes 7, and speed 10 with dt 0.1
    // adds 1. The position 10 then wraps to 2, and finished is true because 8 >= 8.
    elapsed += speed * dt;
    sprite.SetFramePosition(firstFrame + elapsed);
    if (finished != nullptr) {
        *finished = elapsed >= frames;
    }
}

}  // namespace kol
