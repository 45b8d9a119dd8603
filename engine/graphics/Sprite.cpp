#include "engine/graphics/Sprite.h"

#include <cmath>

#include "engine/render/RenderTarget.h"

namespace kol {

namespace {

bool IsZero(const IntRect& rect) {
    return rect == IntRect{};
}

float Ratio(int value, int size) {
    return size != 0 ? static_cast<float>(value) / static_cast<float>(size) : 0.0f;
}

FloatRect ToFloatRect(const IntRect& rect) {
    return {static_cast<float>(rect.left), static_cast<float>(rect.top), static_cast<float>(rect.right),
            static_cast<float>(rect.bottom)};
}

}  // namespace

Sprite::Sprite(const RefCounterPtr<Renderer>& renderer, const RefCounterPtr<Texture>& texture,
               const IntRect& regionRect, const IntRect& frameRect)
    : renderer_(renderer), texture_(texture), batcher_(renderer, kSpriteVertexFormat) {
    state_.texture0 = texture_;
    SetRectangles(regionRect, frameRect);
    const IntRect first = texture_->GetPieceTexCoords(0);
    source_ = {0, 0, first.Width(), first.Height()};
    UpdateFrameRects();
}

Sprite::Sprite(const Sprite& other)
    : SpriteBase(other),
      renderer_(other.renderer_),
      texture_(other.texture_),
      masks_(other.masks_),
      region_(other.region_),
      frame_(other.frame_),
      source_(other.source_),
      state_(other.state_),
      rotationCenter_(other.rotationCenter_),
      capabilities_(other.capabilities_),
      framePosition_(other.framePosition_),
      frameIndex_(other.frameIndex_),
      batcher_(other.renderer_, kSpriteVertexFormat) {
    UpdateFrameRects();
}

void Sprite::SetFrameSource(const RefCounterPtr<Texture>& texture, const IntRect& regionRect,
                            const IntRect& frameRect) {
    texture_ = texture;
    state_.texture0 = texture_;
    SetRectangles(regionRect, frameRect);
    UpdateFrameRects();
}

void Sprite::SetRectangles(const IntRect& regionRect, const IntRect& frameRect) {
    const IntRect first = texture_->GetPieceTexCoords(0);
    region_ = IsZero(regionRect) ? IntRect{0, 0, first.Width(), first.Height()} : regionRect;
    frame_ = IsZero(frameRect) ? region_ : frameRect;
}

// Clips the shown part of the frame to the region and to what the piece holds
// (a trimmed border lies outside the piece's area), then takes the texture
// coordinates of what is left.
void Sprite::UpdateFrameRects() {
    IntRect shown;
    IntersectRect({0, 0, frame_.Width(), frame_.Height()}, source_, &shown);
    shown = {shown.left + frame_.left, shown.top + frame_.top, shown.right + frame_.left,
             shown.bottom + frame_.top};
    IntersectRect(shown, region_, &shown);
    const IntRect piece = texture_->GetPieceTexCoords(frameIndex_);
    const IntSize area = texture_->GetPieceSize(frameIndex_);
    const IntSize deviceSize = texture_->GetPieceTextureSize(frameIndex_);
    IntersectRect(shown, {-piece.left, -piece.top, area.width - piece.left, area.height - piece.top}, &shown);
    texCoords_ = {Ratio(piece.left + shown.left, deviceSize.width),
                  Ratio(piece.top + shown.top, deviceSize.height),
                  Ratio(piece.left + shown.right, deviceSize.width),
                  Ratio(piece.top + shown.bottom, deviceSize.height)};
    quad_ = ToFloatRect({shown.left - frame_.left, shown.top - frame_.top, shown.right - frame_.left,
                         shown.bottom - frame_.top});
}

void Sprite::SetFramePosition(float position) {
    const int count = texture_->GetPieceCount();
    if (position == framePosition_ || count <= 0 || !std::isfinite(position)) {
        return;
    }
    const float frames = static_cast<float>(count);
    float wrapped = position - frames * std::floor(position / frames);
    if (wrapped >= frames) {
        // A tiny negative position rounds up to the count itself.
        wrapped = std::nextafter(frames, 0.0f);
    }
    framePosition_ = wrapped;
    const int index = static_cast<int>(std::floor(wrapped));
    if (index != frameIndex_) {
        frameIndex_ = index;
        state_.piece0 = index;
        UpdateFrameRects();
    }
}

FloatPoint Sprite::GetScaledSize() const {
    const FloatPoint scale = capabilities_.GetScale(kCombinedComponent);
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

void Sprite::SetSourceRect(const IntRect& rect) {
    source_ = rect;
    UpdateFrameRects();
}

bool Sprite::GetOpaqueMask(RefCounterPtr<ImageMask>& out) const {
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

void Sprite::SetScale(float x, float y, int index) {
    capabilities_.SetScale({x, y}, index);
    capabilities_.ApplyScale(state_);
}

void Sprite::SetRotation(float angle, int index) {
    capabilities_.SetRotation(angle, index);
    capabilities_.ApplyRotation(state_);
}

void Sprite::SetAlpha(float alpha, int index) {
    capabilities_.SetAlpha(alpha, index);
    capabilities_.ApplyColor(state_);
}

void Sprite::SetColor(const Color& color, int colorMode) {
    capabilities_.SetColor(color);
    capabilities_.ApplyColor(state_);
    state_.colorMode = colorMode;
}

void Sprite::SetBlending(int operation, int sourceFactor, int destinationFactor) {
    state_.blendOperation = operation;
    state_.sourceFactor = sourceFactor;
    state_.destinationFactor = destinationFactor;
}

void Sprite::GetBlending(int* operation, int* sourceFactor, int* destinationFactor) const {
    WriteBlending({state_.blendOperation, state_.sourceFactor, state_.destinationFactor}, operation,
                  sourceFactor, destinationFactor);
}

// A rotated or mirrored sprite is always drawn: its scaled bounds do not say
// where it lands. Otherwise the scaled bounds (GetScaledBounds with
// translations) must meet the visible world of the current render target.
bool Sprite::IsVisible(const FloatPoint& position) const {
    if (state_.rotation != 0.0f || !(state_.scaleX > 0.0f) || !(state_.scaleY > 0.0f)) {
        return true;
    }
    FloatRect visibleWorld;
    FloatRect windowRect;
    renderer_->GetWorldProjection()->Compute(renderer_->GetRenderTarget()->GetSize(), visibleWorld,
                                             windowRect);
    const FloatPoint size = GetScaledSize();
    const FloatPoint topLeft = GetPlacement().GetTopLeftAt(position, size.x, size.y);
    return IntersectRects({topLeft.x, topLeft.y, topLeft.x + size.x, topLeft.y + size.y}, visibleWorld);
}

void Sprite::Draw() {
    RecordDraw(*renderer_);
    const ObjectPlacement& placement = GetPlacement();
    const FloatPoint position = placement.GetAnchoredPosition();
    if (!IsVisible(position)) {
        return;
    }
    const float width = static_cast<float>(GetWidth());
    const float height = static_cast<float>(GetHeight());
    const FloatPoint topLeft = placement.GetTopLeftAt(position, width, height);
    state_.scaleCenterX = position.x;
    state_.scaleCenterY = position.y;
    state_.rotationCenterX = topLeft.x + rotationCenter_.x * width;
    state_.rotationCenterY = topLeft.y + rotationCenter_.y * height;
    const float left = topLeft.x + quad_.left;
    const float top = topLeft.y + quad_.top;
    const float right = topLeft.x + quad_.right;
    const float bottom = topLeft.y + quad_.bottom;
    float vertices[4][5] = {{left, bottom, 0.0f, texCoords_.left, texCoords_.bottom},
                            {left, top, 0.0f, texCoords_.left, texCoords_.top},
                            {right, top, 0.0f, texCoords_.right, texCoords_.top},
                            {right, bottom, 0.0f, texCoords_.right, texCoords_.bottom}};
    batcher_->Draw(vertices, 0, 4, state_);
}

void AdvanceSpriteFrame(Sprite& sprite, bool* finished, float speed, float dt, float firstFrame) {
    const float frames = static_cast<float>(sprite.GetFrameCount());
    float elapsed = sprite.GetFramePosition() - firstFrame;
    if (elapsed < 0.0f) {
        elapsed += frames;
    }
    elapsed += speed * dt;
    sprite.SetFramePosition(firstFrame + elapsed);
    if (finished != nullptr) {
        *finished = elapsed >= frames;
    }
}

}  // namespace kol
