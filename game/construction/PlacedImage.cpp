/*
 * Pins images to a point of the map's world. PlaceOnMap clears a placement's centre and anchors
 * and sets its first position. MakePlacedImage applies that to a new image and enables it.
 */
#include "game/construction/PlacedImage.h"

#include "engine/graphics/ObjectPlacement.h"

namespace Ombrion {

void PlaceOnMap(kol::ObjectPlacement& placement, const kol::FloatPoint& position) {
    // A zero centre makes the position the image's top-left corner rather than its middle.
    placement.center = {0.0f, 0.0f};
    placement.horizontalAnchor = kol::kAnchorNone;
    placement.verticalAnchor = kol::kAnchorNone;
    // Only the first position is written; any other entries keep what the layout gave them.
    placement.positions[0] = position;
}

kol::RefCounterPtr<kol::TImage> MakePlacedImage(kol::Screen& screen,
                                                const kol::RefCounterPtr<kol::SettingsNode>& imageTemplate,
                                                const std::string& source, const kol::FloatPoint& position) {
    auto image = kol::MakeRef<kol::TImage>(screen, imageTemplate, nullptr, source);
    PlaceOnMap(image->GetImageSprite().GetPlacement(), position);
    image->SetEnabled(true);
    return image;
}

}  // namespace Ombrion
