#pragma once

#include "engine/core/base/Color.h"
#include "engine/core/base/Geometry.h"
#include "engine/graphics/Graphic.h"
#include "engine/render/PrimitiveState.h"

namespace kol {

// The five-component capability values of a texture-drawing graphic, and the
// render-state values derived from them. The setters of a graphic store a
// value here and then refresh its render state, so that drawing needs no work.
class GraphicCapabilities {
public:
    // Indexes outside 0..4 are ignored.
    void SetScale(const FloatPoint& scale, int index);
    // The component, or the combination for an index outside 0..4.
    FloatPoint GetScale(int index) const { return IsComponent(index) ? scales_[index] : combinedScale_; }
    void SetRotation(float angle, int index);
    float GetRotation(int index) const;
    // Stored clamped to 0..1; not a number is stored as 0.
    void SetAlpha(float alpha, int index);
    float GetAlpha(int index) const;
    void SetColor(const Color& color) { color_ = color; }
    Color GetColor() const { return color_; }

    // The combined scale with components within 0.001 of 1 snapped to 1.
    FloatPoint GetDrawingScale() const { return SnapScaleToOne(GetScale(kCombinedComponent)); }
    // The combined rotation, exactly 0 within 0.001 of 0.
    float GetDrawingRotation() const;
    // The colour with its alpha byte multiplied by the combined alpha (truncated).
    Color GetDrawingColor() const;

    void ApplyScale(PrimitiveState& state) const;
    void ApplyRotation(PrimitiveState& state) const { state.rotation = GetDrawingRotation(); }
    void ApplyColor(PrimitiveState& state) const { state.color = GetDrawingColor(); }

private:
    static bool IsComponent(int index) { return index >= 0 && index < kCapabilityComponentCount; }

    FloatPoint scales_[kCapabilityComponentCount] = {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}};
    // CombineScales of the components, kept by SetScale: every draw asks for it.
    FloatPoint combinedScale_{1, 1};
    float rotations_[kCapabilityComponentCount] = {};
    float alphas_[kCapabilityComponentCount] = {1, 1, 1, 1, 1};
    Color color_;
};

}  // namespace kol
