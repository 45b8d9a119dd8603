#pragma once

#include "engine/graphics/Graphic.h"

namespace kol {

class SettingsNode;

// A rectangle of a given size at the graphic's placement that draws nothing:
// an area with bounds but no picture.
class GraphicImpl : public Graphic {
public:
    FloatRect GetBounds(bool withTranslations) const override;

    void SetSize(float width, float height) {
        width_ = width;
        height_ = height;
    }
    float GetWidth() const { return width_; }
    float GetHeight() const { return height_; }

    // "Width{ff}" and "Height{ff}" scaled by the current graphics set, each 0 when missing.
    static void LoadSize(const SettingsNode& settings, float& width, float& height);

private:
    float width_ = 0.0f;
    float height_ = 0.0f;
};

}  // namespace kol
