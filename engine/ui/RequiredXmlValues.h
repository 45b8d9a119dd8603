#pragma once

#include <string>

#include "engine/core/base/Geometry.h"
#include "engine/core/io/XmlNode.h"

namespace kol {

// Values the data must give: a key that is missing or does not read as the
// value raises the node's XML error ("Missing or invalid child: <key>").
// Keys take their "{ff}" variants.
float ReadRequiredFloat(const XmlNode& node, const std::string& key);
int ReadRequiredInt(const XmlNode& node, const std::string& key);
// Two numbers separated by a comma.
FloatPoint ReadRequiredPair(const XmlNode& node, const std::string& key);

}  // namespace kol
