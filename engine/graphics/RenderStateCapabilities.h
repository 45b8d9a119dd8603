#pragma once

#include "engine/core/base/Color.h"
#include "engine/core/base/Geometry.h"
#include "engine/graphics/Graphic.h"
#include "engine/graphics/StoredCapabilities.h"
#include "engine/render/PrimitiveState.h"

namespace kol {

// The capabilities of a capable graphic that draws through one render state.
// Each setter stores its value and refreshes the state from the stored values,
// so that drawing needs no work; blending and interpolation live in the state.
// The rotation centre starts at the middle.
template <typename Base>
class RenderStateCapabilities : public StoredCapabilities<Base> {
    using Stored = StoredCapabilities<Base>;

public:
    const PrimitiveState& GetRenderState() const { return state_; }

    void SetScale(float x, float y, int index) override {
        Stored::SetScale(x, y, index);
        this->GetCapabilities().ApplyScale(state_);
    }
    void SetRotation(float angle, int index) override {
        Stored::SetRotation(angle, index);
        this->GetCapabilities().ApplyRotation(state_);
    }
    void SetAlpha(float alpha, int index) override {
        Stored::SetAlpha(alpha, index);
        this->GetCapabilities().ApplyColor(state_);
    }
    void SetColor(const Color& color, int colorMode) override {
        Stored::SetColor(color, colorMode);
        this->GetCapabilities().ApplyColor(state_);
        state_.colorMode = colorMode;
    }
    void SetBlending(int operation, int sourceFactor, int destinationFactor) override {
        state_.blendOperation = operation;
        state_.sourceFactor = sourceFactor;
        state_.destinationFactor = destinationFactor;
    }
    void GetBlending(int* operation, int* sourceFactor, int* destinationFactor) const override {
        WriteBlending({state_.blendOperation, state_.sourceFactor, state_.destinationFactor}, operation,
                      sourceFactor, destinationFactor);
    }
    void SetInterpolation(bool on) override { state_.interpolation = on ? 1 : 0; }
    bool GetInterpolation() const override { return state_.interpolation == 1; }

protected:
    RenderStateCapabilities() : Stored({0.5f, 0.5f}) {}
    RenderStateCapabilities(const RenderStateCapabilities& other) : Stored(other), state_(other.state_) {}

    // For what the graphic sets itself: textures, pieces, centres.
    PrimitiveState& GetMutableRenderState() { return state_; }
    // Scales about the anchored position and turns about the rotation centre
    // of a frame of the size whose top-left corner is given.
    void PlaceStateCentres(const FloatPoint& position, const FloatPoint& topLeft, float width, float height) {
        const FloatPoint rotationCenter = this->GetRotationCenter();
        state_.scaleCenterX = position.x;
        state_.scaleCenterY = position.y;
        state_.rotationCenterX = topLeft.x + rotationCenter.x * width;
        state_.rotationCenterY = topLeft.y + rotationCenter.y * height;
    }

private:
    PrimitiveState state_;
};

}  // namespace kol
