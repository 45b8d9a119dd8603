#pragma once

#include "engine/graphics/Graphic.h"

namespace kol::impl {

// A capable graphic without capabilities: the setters are ignored, the getters
// answer the neutral values and it draws nothing. The pseudo and the dummy
// capable graphics build on it.
class NeutralCapableGraphic : public CapableGraphic {
public:
    void SetScale(float /*x*/, float /*y*/, int /*index*/) override {}
    FloatPoint GetScale(int /*index*/) const override { return {1.0f, 1.0f}; }
    void SetRotationCenter(float /*x*/, float /*y*/) override {}
    FloatPoint GetRotationCenter() const override { return {}; }
    void SetRotation(float /*angle*/, int /*index*/) override {}
    float GetRotation(int /*index*/) const override { return 0.0f; }
    void SetAlpha(float /*alpha*/, int /*index*/) override {}
    void SetColor(const Color& /*color*/, int /*colorMode*/) override {}
    Color GetColor() const override { return {0, 0, 0, 0}; }
    int GetColorMode() const override { return kColorModulate; }
    void SetBlending(int /*operation*/, int /*sourceFactor*/, int /*destinationFactor*/) override {}
    void GetBlending(int* operation, int* sourceFactor, int* destinationFactor) const override {
        WriteBlending({}, operation, sourceFactor, destinationFactor);
    }
    void SetInterpolation(bool /*on*/) override {}
    bool GetInterpolation() const override { return true; }
    void Draw() override {}

protected:
    NeutralCapableGraphic() = default;
    NeutralCapableGraphic(const NeutralCapableGraphic& other) : CapableGraphic(other) {}
};

}  // namespace kol::impl
