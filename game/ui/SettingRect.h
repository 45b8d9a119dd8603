#pragma once

#include <optional>
#include <string>

#include "engine/core/base/Geometry.h"
#include "engine/core/resources/SettingsNode.h"

namespace Ombrion {

// A rectangle written as four comma-separated numbers in the order left,
// right, top, bottom (with the key's "{ff}" variants), each multiplied by the
// current graphics set's scale. A missing key, or a text that is not exactly
// four numbers, gives the default unscaled.
kol::FloatRect ReadSettingRect(const kol::SettingsNode& node, const std::string& key,
                               const kol::FloatRect& defaultValue = {});

// Two comma-separated numbers (with the key's "{ff}" variants), as they are
// written; none for a missing key or a text that is not exactly two numbers.
std::optional<kol::FloatPoint> ReadSettingPair(const kol::SettingsNode& node, const std::string& key);

// The pair of ReadSettingPair multiplied by the current graphics set's scale;
// the default unscaled where the key gives none.
kol::FloatPoint ReadSettingPointScaled(const kol::SettingsNode& node, const std::string& key,
                                       const kol::FloatPoint& defaultValue);

}  // namespace Ombrion
