#pragma once

#include <string>

#include "engine/core/resources/SettingsNode.h"

namespace kol {

// ReadSettingFloatScaled that refuses a value which is not finite, also after
// scaling, as it refuses a missing one: the default, unscaled, with the flag set.
float ReadFiniteSettingScaled(const SettingsNode& settings, const std::string& key, float defaultValue,
                              bool* defaultUsed = nullptr);

}  // namespace kol
