#pragma once

#include <array>

#include "engine/graphics/DummyCapableGraphic.h"
#include "engine/render/Renderer.h"

namespace kol {

class TPanel;

namespace impl {

// The graphic of a panel: it has the panel's size and five alpha components
// of its own, and drawing it draws the panel. The panel detaches it when it
// goes; a detached graphic has empty bounds and draws nothing.
class PanelGraphic : public DummyCapableGraphic {
public:
    explicit PanelGraphic(TPanel& panel) : panel_(&panel) {}

    void Detach() { panel_ = nullptr; }

    FloatRect GetBounds(bool withTranslations) const override;
    // Components 0 to 4, clamped to 0 to 1; other indexes are ignored.
    void SetAlpha(float alpha, int index) override;
    // A component, or their product for an index above the last.
    float GetAlpha(int index) const override;
    void Draw() override;

    // Takes the renderer's next draw stamp, as drawing the panel does.
    void StampDraw(Renderer& renderer) { RecordDraw(renderer); }

private:
    TPanel* panel_;
    std::array<float, kCapabilityComponentCount> alphas_{1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace impl

}  // namespace kol
