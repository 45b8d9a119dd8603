#pragma once

#include "engine/core/base/Color.h"
#include "engine/core/base/Geometry.h"
#include "engine/graphics/GraphicCapabilities.h"
#include "engine/render/PrimitiveState.h"

namespace kol {

// The capabilities of a capable graphic (Base is CapableGraphic or derives
// from it) kept as they are set: five components each of scale, rotation and
// alpha, the colour and its mode, and the rotation centre. A graphic that
// applies them only when it draws uses these as they are; blending,
// interpolation and drawing are its own.
template <typename Base>
class StoredCapabilities : public Base {
public:
    void SetScale(float x, float y, int index) override { capabilities_.SetScale({x, y}, index); }
    FloatPoint GetScale(int index) const override { return capabilities_.GetScale(index); }
    void SetRotationCenter(float x, float y) override { rotationCenter_ = {x, y}; }
    FloatPoint GetRotationCenter() const override { return rotationCenter_; }
    void SetRotation(float angle, int index) override { capabilities_.SetRotation(angle, index); }
    float GetRotation(int index) const override { return capabilities_.GetRotation(index); }
    void SetAlpha(float alpha, int index) override { capabilities_.SetAlpha(alpha, index); }
    float GetAlpha(int index) const override { return capabilities_.GetAlpha(index); }
    void SetColor(const Color& color, int colorMode) override {
        capabilities_.SetColor(color);
        colorMode_ = colorMode;
    }
    Color GetColor() const override { return capabilities_.GetColor(); }
    int GetColorMode() const override { return colorMode_; }

protected:
    // The rotation centre starts at the given fractions of the width and height.
    explicit StoredCapabilities(const FloatPoint& rotationCenter) : rotationCenter_(rotationCenter) {}
    // Spelled out: the counter, a virtual base, is not copied.
    StoredCapabilities(const StoredCapabilities& other)
        : Base(other),
          capabilities_(other.capabilities_),
          rotationCenter_(other.rotationCenter_),
          colorMode_(other.colorMode_) {}

    const GraphicCapabilities& GetCapabilities() const { return capabilities_; }

private:
    GraphicCapabilities capabilities_;
    FloatPoint rotationCenter_;
    int colorMode_ = kColorModulate;
};

}  // namespace kol
