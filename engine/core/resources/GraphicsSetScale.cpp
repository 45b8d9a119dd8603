/*
 * Converts sizes read from settings from scale-1 units to the current graphics set's scale, which
 * is fetched from the platform singleton on each call.
 */
#include "engine/core/resources/GraphicsSetScale.h"

#include "engine/core/resources/PlatformSingleton.h"
#include "engine/core/resources/SettingsNode.h"

namespace kol {

float ScaleByGraphicsSet(float value) {
    return value * PlatformSingleton::GetInstance()->GetCurrentGraphicsSet().scale;
}

float ReadSettingFloatScaled(const SettingsNode& node, const std::string& key, float defaultValue,
                             bool* defaultUsed) {
    bool notFound = false;
    const float value = node.GetFloat(key, defaultValue, &notFound);
    if (defaultUsed != nullptr) {
        *defaultUsed = notFound;
    }
    // The default is returned unscaled, so a caller must give it in the current set's units.
    return notFound ? defaultValue : ScaleByGraphicsSet(value);
}

}  // namespace kol
