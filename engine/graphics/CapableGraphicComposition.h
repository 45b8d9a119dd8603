#pragma once

#include <vector>

#include "engine/graphics/Graphic.h"

namespace kol {

// A main capable graphic with decorations: the setters reach the main graphic
// and then every child, the getters ask the main graphic only, and drawing
// draws the main graphic, then the children in order.
class CapableGraphicComposition : public CapableGraphic {
public:
    CapableGraphicComposition(const RefCounterPtr<CapableGraphic>& main,
                              const RefCounterPtr<CapableGraphic>& child);

    DrawStamp GetDepth() const override { return main_->GetDepth(); }
    const ObjectPlacement& GetPlacement() const override;
    ObjectPlacement& GetPlacement() override { return main_->GetPlacement(); }
    FloatRect GetBounds(bool withTranslations) const override { return main_->GetBounds(withTranslations); }
    void SetSharedPlacement(ObjectPlacement* placement) override { main_->SetSharedPlacement(placement); }

    void SetScale(float x, float y, int index) override;
    FloatPoint GetScale(int index) const override { return main_->GetScale(index); }
    void SetRotationCenter(float x, float y) override;
    FloatPoint GetRotationCenter() const override { return main_->GetRotationCenter(); }
    void SetRotation(float angle, int index) override;
    float GetRotation(int index) const override { return main_->GetRotation(index); }
    void SetAlpha(float alpha, int index) override;
    float GetAlpha(int index) const override { return main_->GetAlpha(index); }
    void SetColor(const Color& color, int colorMode) override;
    Color GetColor() const override { return main_->GetColor(); }
    int GetColorMode() const override { return main_->GetColorMode(); }
    void SetBlending(int operation, int sourceFactor, int destinationFactor) override;
    void GetBlending(int* operation, int* sourceFactor, int* destinationFactor) const override {
        main_->GetBlending(operation, sourceFactor, destinationFactor);
    }
    void SetInterpolation(bool on) override;
    bool GetInterpolation() const override { return main_->GetInterpolation(); }
    void Draw() override;

private:
    // Calls the setter on the main graphic, then on each child.
    template <typename Setter>
    void ForEach(const Setter& setter) {
        setter(*main_);
        for (const RefCounterPtr<CapableGraphic>& child : children_) {
            setter(*child);
        }
    }

    RefCounterPtr<CapableGraphic> main_;
    std::vector<RefCounterPtr<CapableGraphic>> children_;
};

}  // namespace kol
