/*
 * Reads the freeplay chooser's layout from its properties, starting from the struct's defaults for
 * every missing key, and checks the values that later divide or step the grid. A bad value throws
 * straight away, with the key named under the layout path, for example
 * "<layoutPath>/Properties/PageSize: must be above 0".
 */
#include "game/modes/FreeplayLayout.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/base/Exception.h"
#include "game/ui/SettingRect.h"

namespace Ombrion {

namespace {

bool IsPositiveStep(float step) {
    return std::isfinite(step) && step > 0.0f;
}

void RequirePositive(bool positive, const std::string& layoutPath, const std::string& key) {
    if (!positive) {
        kol::ThrowException(layoutPath + "/Properties/" + key + ": must be above 0");
    }
}

}  // namespace

FreeplayLayout FreeplayLayout::Read(const kol::SettingsNode& properties, const std::string& layoutPath) {
    FreeplayLayout layout;
    if (const std::optional<kol::FloatPoint> pageSize = ReadSettingPair(properties, "PageSize{ff}")) {
        // Clamping before the cast keeps the float-to-int conversion in range. Fractions truncate,
        // so 2.7 gives 2 columns and 0.5 gives 0, which the check below then rejects.
        layout.columnsShown = static_cast<int32_t>(std::clamp(pageSize->x, -1.0f, 1000.0f));
        layout.rowsPerColumn = static_cast<int32_t>(std::clamp(pageSize->y, -1.0f, 1000.0f));
    }
    // Both counts must be at least 1, because their product is the divisor in FreeplayGrid's page
    // arithmetic.
    RequirePositive(layout.columnsShown >= 1 && layout.rowsPerColumn >= 1, layoutPath, "PageSize");
    layout.thumbOffset = ReadSettingPointScaled(properties, "ThumbOffset{ff}", layout.thumbOffset);
    // Only the x steps are checked, because those are the ones divided by: the thumbnail step in
    // the screen's visible-column count and the bullet step in GetBulletAt. A NaN or infinite step
    // fails the check as well.
    RequirePositive(IsPositiveStep(layout.thumbOffset.x), layoutPath, "ThumbOffset");
    layout.bulletOffset = ReadSettingPointScaled(properties, "BulletOffset{ff}", layout.bulletOffset);
    RequirePositive(IsPositiveStep(layout.bulletOffset.x), layoutPath, "BulletOffset");
    layout.tileSize = ReadSettingPointScaled(properties, "TileSize{ff}", layout.tileSize);
    layout.thumbsSlideTime = properties.GetFloat("ThumbsSlideTime", layout.thumbsSlideTime);
    layout.pageSlideTime = properties.GetFloat("PageSlideTime", layout.pageSlideTime);
    // The value is the grey kept by a thumbnail entirely outside the page. For example, 0.5 gives
    // 255 × 0.5 = 127.5, which rounds to 128.
    layout.modulateColor = std::clamp(properties.GetFloat("ModulateColor", layout.modulateColor), 0.0f, 1.0f);
    layout.unlockFrameRate = properties.GetFloat("UnlockFrameRate", layout.unlockFrameRate);
    layout.unlockStartDelay = properties.GetFloat("UnlockStartDelay", layout.unlockStartDelay);
    return layout;
}

}  // namespace Ombrion
