/*
 * Gives a drawless rectangle its bounds from the placement and its stored size, and reads that
 * size from settings.
 */
#include "engine/graphics/GraphicImpl.h"

#include "engine/core/resources/GraphicsSetScale.h"

namespace kol {

FloatRect GraphicImpl::GetBounds(bool withTranslations) const {
    // The placement positions the rectangle for its unscaled width and height, which are then
    // added to the top-left corner.
    const FloatPoint topLeft = GetPlacement().GetTopLeft(width_, height_, withTranslations);
    return {topLeft.x, topLeft.y, topLeft.x + width_, topLeft.y + height_};
}

void GraphicImpl::LoadSize(const SettingsNode& settings, float& width, float& height) {
    width = ReadSettingFloatScaled(settings, "Width{ff}", 0.0f);
    height = ReadSettingFloatScaled(settings, "Height{ff}", 0.0f);
}

}  // namespace kol
