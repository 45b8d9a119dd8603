#pragma once

#include <algorithm>

#include "engine/core/base/Color.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/graphics/ObjectPlacement.h"
#include "engine/render/PrimitiveState.h"
#include "engine/render/Renderer.h"

namespace kol {

// Everything the engine draws: a placement, the stamp of its last draw and
// its bounds.
class Graphic : public RefCounter {
public:
    // The stamp of the last draw; (-1, 0, 0) before the first.
    virtual DrawStamp GetDepth() const { return depth_; }
    // The shared placement when one is set, else the graphic's own.
    virtual const ObjectPlacement& GetPlacement() const;
    virtual ObjectPlacement& GetPlacement();
    // The axis-aligned bounds in world coordinates; withTranslations adds the
    // anchor parent's offset and the translations (ObjectPlacement::GetTopLeft).
    virtual FloatRect GetBounds(bool withTranslations) const = 0;
    // Another object's placement to use instead of the own one (null: the own
    // one again). It must outlive the graphic.
    virtual void SetSharedPlacement(ObjectPlacement* placement) { sharedPlacement_ = placement; }

protected:
    Graphic() = default;
    // Copies the own placement; the copy has not been drawn and shares nothing.
    Graphic(const Graphic& other) : RefCounter(), placement_(other.placement_) {}
    Graphic& operator=(const Graphic&) = delete;

    // For a copy that takes the other's place in the drawing order.
    void CopyDepth(const Graphic& other) { depth_ = other.depth_; }
    // The placement set by SetSharedPlacement, or null.
    ObjectPlacement* GetSharedPlacement() const { return sharedPlacement_; }
    // Takes the renderer's next draw stamp.
    void RecordDraw(Renderer& renderer) { depth_ = renderer.TakeDrawStamp(); }

private:
    DrawStamp depth_;
    ObjectPlacement placement_;
    ObjectPlacement* sharedPlacement_ = nullptr;
};

// The transform and transparency capabilities keep five components, written
// by different users; a getter asked for an index above the last component
// answers the combination.
inline constexpr int kCapabilityComponentCount = 5;
inline constexpr int kCombinedComponent = 6;

// The render state's blending triple (codes of PrimitiveState.h).
struct Blending {
    int operation = kBlendAdd;
    int sourceFactor = BlendSourceAlpha;
    int destinationFactor = BlendOneMinusSourceAlpha;
};

// A graphic that can be scaled, rotated, faded, coloured and blended.
class CapableGraphic : public Graphic {
public:
    virtual void SetScale(float x, float y, int index) = 0;
    virtual FloatPoint GetScale(int index) const = 0;
    // Fractions of the graphic's width and height.
    virtual void SetRotationCenter(float x, float y) = 0;
    virtual FloatPoint GetRotationCenter() const = 0;
    // Degrees.
    virtual void SetRotation(float angle, int index) = 0;
    virtual float GetRotation(int index) const = 0;
    virtual void SetAlpha(float alpha, int index) = 0;
    virtual float GetAlpha(int index) const = 0;
    virtual void SetColor(const Color& color, int colorMode) = 0;
    virtual Color GetColor() const = 0;
    virtual int GetColorMode() const = 0;
    virtual void SetBlending(int operation, int sourceFactor, int destinationFactor) = 0;
    // A null output is skipped.
    virtual void GetBlending(int* operation, int* sourceFactor, int* destinationFactor) const = 0;
    virtual void SetInterpolation(bool on) = 0;
    virtual bool GetInterpolation() const = 0;
    virtual void Draw() = 0;

protected:
    CapableGraphic() = default;
    CapableGraphic(const CapableGraphic& other) : Graphic(other) {}
};

// Writes the blending triple to the outputs that are given.
void WriteBlending(const Blending& blending, int* operation, int* sourceFactor, int* destinationFactor);

// The pair with each component within 0.001 of 1 replaced by exactly 1.
FloatPoint SnapScaleToOne(const FloatPoint& scale);
// The component-wise product, in index order.
FloatPoint CombineScales(const FloatPoint (&scales)[kCapabilityComponentCount]);
// The intersection (max left, max top, min right, min bottom) when it is not
// empty; otherwise false and zeros. out may be a or b. Inline: a sprite clips
// its frame three times whenever its source rectangle changes.
inline bool IntersectRect(const IntRect& a, const IntRect& b, IntRect* out = nullptr) {
    const IntRect common{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                         std::min(a.bottom, b.bottom)};
    const bool intersects = common.left < common.right && common.top < common.bottom;
    if (out != nullptr) {
        *out = intersects ? common : IntRect{};
    }
    return intersects;
}

}  // namespace kol
