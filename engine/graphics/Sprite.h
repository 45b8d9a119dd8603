#pragma once

#include "engine/core/base/Geometry.h"
#include "engine/graphics/ImageMask.h"
#include "engine/graphics/RenderStateCapabilities.h"
#include "engine/graphics/SharedSpriteBlendRenderer.h"
#include "engine/graphics/SpriteBase.h"
#include "engine/render/PrimitiveBatcher.h"
#include "engine/render/PrimitiveState.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace kol {

// The vertex format of sprites: position and one texture coordinate pair, 20 bytes.
inline constexpr int kSpriteVertexFormat = kVertexPosition | kVertexTexCoords0;

// A rectangle of a texture drawn as one textured quad. The frames of a sprite
// are the pieces of its texture; a fractional frame position picks one.
// Rectangles are in frame coordinates (pixels of the image rectangle a piece
// was made from): the region is the only area the sprite may show, the frame
// rectangle its logical extent (larger than the region for a trimmed atlas
// entry), the source rectangle the shown part of the frame, frame-local.
// All sprites of a renderer draw through the renderer's one shared batcher.
class Sprite : public RenderStateCapabilities<SpriteBase> {
public:
    // An all-zero region means the first piece's whole rectangle; an all-zero
    // frame rectangle means the region.
    Sprite(const RefCounterPtr<Renderer>& renderer, const RefCounterPtr<Texture>& texture,
           const IntRect& regionRect = {}, const IntRect& frameRect = {});
    // Copies everything but the draw stamp, with a batcher handle of its own.
    Sprite(const Sprite& other);

    // Replaces the texture and both rectangles (zero rectangles as in the
    // constructor); the frame index stays, and the source rectangle becomes
    // the new texture's first piece as in the constructor.
    void SetFrameSource(const RefCounterPtr<Texture>& texture, const IntRect& regionRect = {},
                        const IntRect& frameRect = {});
    const RefCounterPtr<Texture>& GetTexture() const { return texture_; }
    // The hit masks of the texture, one per piece, made by whoever created the
    // texture with kTextureHitMask.
    void SetTextureMask(const RefCounterPtr<TextureMask>& masks) { masks_ = masks; }

    // Wraps the position into [0, piece count); the frame shown is its floor.
    void SetFramePosition(float position);
    float GetFramePosition() const { return framePosition_; }
    int GetFrameIndex() const { return frameIndex_; }
    int GetFrameCount() const { return texture_->GetPieceCount(); }

    // The placement's rectangle for the frame size times the magnitude of the
    // combined scale; rotation is not applied.
    FloatRect GetScaledBounds(bool withTranslations) const;
    // The quad in sprite-local coordinates and its texture coordinates (uL, vT, uR, vB).
    const FloatRect& GetLocalQuad() const { return quad_; }
    const FloatRect& GetTexCoords() const { return texCoords_; }

    // Shows a part along the fill direction: trunc(size * a) + trunc(size * b)
    // pixels from the direction's start.
    static void SetVisiblePart(SpriteBase& sprite, int direction, float a, float b);

    FloatRect GetBounds(bool withTranslations) const override {
        return GetSpriteBounds(*this, withTranslations);
    }
    int GetWidth() const override { return frame_.Width(); }
    int GetHeight() const override { return frame_.Height(); }
    void SetSourceRect(const IntRect& rect) override;
    IntRect GetSourceRect() const override { return source_; }
    bool GetOpaqueMask(RefCounterPtr<ImageMask>& out) const override;

    // Skips an untransformed sprite outside the visible world; otherwise hands
    // one quad to the batcher, which applies scale and rotation.
    void Draw() override;
    // Draws the other sprite's quad with this sprite's current frame mixed in
    // as a second texture by the weight (a cross-fade).
    void DrawBlended(Sprite& drawn, float factor);

private:
    void SetRectangles(const IntRect& regionRect, const IntRect& frameRect);
    void UpdateFrameRects();
    // Stamps the draw; when the sprite may be seen, sets the render state's
    // centres and gives the top-left corner of the frame.
    bool PrepareDraw(FloatPoint& topLeft);
    FloatPoint GetScaledSize() const;
    // Whether the sprite anchored at the position, whose unscaled frame covers
    // the rectangle there, may be seen.
    bool IsVisible(const ObjectPlacement& placement, const FloatPoint& position,
                   const FloatRect& frameRect) const;

    RefCounterPtr<Renderer> renderer_;
    RefCounterPtr<Texture> texture_;
    RefCounterPtr<TextureMask> masks_;
    IntRect region_;
    IntRect frame_;
    IntRect source_;
    float framePosition_ = 0.0f;
    int frameIndex_ = 0;
    // The shown piece's rectangles, kept: the frame rectangles are worked out
    // again whenever the source rectangle changes, as for every glyph of a text.
    TexturePieceGeometry piece_;
    SharedPrimitiveBatcher batcher_;
    SharedSpriteBlendRenderer blendRenderer_;
    FloatRect quad_;
    FloatRect texCoords_;
};

// Moves the frame position on by speed (frames per second) times dt, counting
// from the first frame: a position before it counts as a whole strip later.
// finished, when given, tells whether the strip has been passed through.
void AdvanceSpriteFrame(Sprite& sprite, bool* finished, float speed, float dt, float firstFrame);

}  // namespace kol
