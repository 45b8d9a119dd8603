#include "game/construction/PlacedImage.h"

#include "engine/graphics/ObjectPlacement.h"

namespace Ombrion {

kol::RefCounterPtr<kol::TImage> MakePlacedImage(kol::Screen& screen,
                                                const kol::RefCounterPtr<kol::SettingsNode>& imageTemplate,
                                                const std::string& source, const kol::FloatPoint& position) {
    auto image = kol::MakeRef<kol::TImage>(screen, imageTemplate, nullptr, source);
    kol::ObjectPlacement& placement = image->GetImageSprite().GetPlacement();
    placement.center = {0.0f, 0.0f};
    placement.positions[0] = position;
    image->SetEnabled(true);
    return image;
}

}  // namespace Ombrion
