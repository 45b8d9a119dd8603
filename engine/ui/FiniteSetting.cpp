/*
 * Wraps ReadSettingFloatScaled so that a missing key and a non-finite result both fall back to the
 * caller's default.
 */
#include "engine/ui/FiniteSetting.h"

#include <cmath>

#include "engine/core/resources/GraphicsSetScale.h"

namespace kol {

float ReadFiniteSettingScaled(const SettingsNode& settings, const std::string& key, float defaultValue,
                              bool* defaultUsed) {
    bool missing = false;
    const float value = ReadSettingFloatScaled(settings, key, defaultValue, &missing);
    // std::isfinite refuses NaN and both infinities, so a value that scaling turns infinite is
    // refused too.
    const bool refused = missing || !std::isfinite(value);
    if (defaultUsed != nullptr) {
        *defaultUsed = refused;
    }
    return refused ? defaultValue : value;
}

}  // namespace kol
