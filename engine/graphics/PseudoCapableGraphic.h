#pragma once

#include <utility>

#include "engine/graphics/NeutralCapableGraphic.h"

namespace kol {

// Lets code that expects a capable graphic (timelines, controls) hold a plain
// graphic: placement, depth and bounds are the wrapped graphic's, every
// capability is neutral and drawing does nothing.
class PseudoCapableGraphic : public impl::NeutralCapableGraphic {
public:
    explicit PseudoCapableGraphic(const RefCounterPtr<Graphic>& graphic) : graphic_(graphic) {}

    DrawStamp GetDepth() const override { return graphic_->GetDepth(); }
    const ObjectPlacement& GetPlacement() const override { return std::as_const(*graphic_).GetPlacement(); }
    ObjectPlacement& GetPlacement() override { return graphic_->GetPlacement(); }
    FloatRect GetBounds(bool withTranslations) const override {
        return graphic_->GetBounds(withTranslations);
    }
    void SetSharedPlacement(ObjectPlacement* placement) override { graphic_->SetSharedPlacement(placement); }
    float GetAlpha(int /*index*/) const override { return 1.0f; }

private:
    RefCounterPtr<Graphic> graphic_;
};

}  // namespace kol
