/*
 * Passes a panel's bounds and drawing through the graphic interface while the panel is attached,
 * and keeps the alpha components in the graphic itself.
 */
#include "engine/ui/PanelGraphic.h"

#include <algorithm>

#include "engine/ui/TPanel.h"

namespace kol::impl {

FloatRect PanelGraphic::GetBounds(bool withTranslations) const {
    return panel_ != nullptr ? panel_->GetPanelBounds(withTranslations) : FloatRect{};
}

void PanelGraphic::SetAlpha(float alpha, int index) {
    if (index >= 0 && index < kCapabilityComponentCount) {
        alphas_[static_cast<size_t>(index)] = std::clamp(alpha, 0.0f, 1.0f);
    }
}

float PanelGraphic::GetAlpha(int index) const {
    // A negative index gives 1, and an index past the last gives the product, e.g. 0.5 × 0.4 × 1 ×
    // 1 × 1 = 0.2.
    if (index < kCapabilityComponentCount) {
        return index >= 0 ? alphas_[static_cast<size_t>(index)] : 1.0f;
    }
    float product = 1.0f;
    for (const float alpha : alphas_) {
        product *= alpha;
    }
    return product;
}

void PanelGraphic::Draw() {
    if (panel_ != nullptr) {
        panel_->Draw();
    }
}

}  // namespace kol::impl
