#pragma once

#include <string>

#include "engine/core/base/Geometry.h"
#include "engine/graphics/Graphic.h"
#include "engine/graphics/ImageMask.h"

namespace kol {

// Every texture-drawing graphic: a frame of a size, the shown part of it, and
// perhaps a hit mask for what it shows.
class SpriteBase : public CapableGraphic {
public:
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    // The shown part of the frame, in frame-local coordinates.
    virtual void SetSourceRect(const IntRect& rect) = 0;
    virtual IntRect GetSourceRect() const = 0;
    // True and the mask when there is a hit mask for what is shown; out is left alone otherwise.
    virtual bool GetOpaqueMask(RefCounterPtr<ImageMask>& out) const = 0;

protected:
    SpriteBase() = default;
    SpriteBase(const SpriteBase& other) : CapableGraphic(other) {}
};

// The bounds of every sprite kind: the size is the frame's, turned by the sign
// of the combined scale (its magnitude is not applied).
FloatRect GetSpriteBounds(const SpriteBase& sprite, bool withTranslations);

// Fill directions of SetVisiblePart.
inline constexpr int kFillLeftRight = 0;
inline constexpr int kFillRightLeft = 1;
inline constexpr int kFillTopBottom = 2;
inline constexpr int kFillBottomTop = 3;

// "rightleft", "topbottom", "bottomtop"; anything else is left to right.
int ParseFillDirection(const std::string& text);

}  // namespace kol
