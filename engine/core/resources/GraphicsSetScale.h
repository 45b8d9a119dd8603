#pragma once

#include <string>

namespace kol {

class SettingsNode;

// The value multiplied by the scale of the current graphics set: sizes in the
// data are given for a set of scale 1.
float ScaleByGraphicsSet(float value);

// The key as a float (with its "{ff}" variants) scaled by the current
// graphics set. A missing or malformed value gives the default unscaled and
// sets the flag, which is cleared otherwise.
float ReadSettingFloatScaled(const SettingsNode& node, const std::string& key, float defaultValue,
                             bool* defaultUsed = nullptr);

}  // namespace kol
