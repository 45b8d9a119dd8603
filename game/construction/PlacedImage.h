#pragma once

#include <string>

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/graphics/ObjectPlacement.h"
#include "engine/screens/Screen.h"
#include "engine/ui/TImage.h"

namespace Ombrion {

// Puts the placement's top-left corner at the point of the map's world,
// anchored to nothing: the layout's default anchors to the screen's bounds
// would carry the object along when the map's view zooms or moves.
void PlaceOnMap(kol::ObjectPlacement& placement, const kol::FloatPoint& position);

// A shown image of the template node with the source given, its top-left
// corner at the position: what the building view and its frame animations
// draw on the map.
kol::RefCounterPtr<kol::TImage> MakePlacedImage(kol::Screen& screen,
                                                const kol::RefCounterPtr<kol::SettingsNode>& imageTemplate,
                                                const std::string& source, const kol::FloatPoint& position);

}  // namespace Ombrion
