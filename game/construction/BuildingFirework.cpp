/*
 * Plays a one-off firework over a building. The constructor clones the map's top-level
 * FireworkPanel, places the clone at the given map point and enables it; Update and Draw pass
 * straight to the clone.
 */
#include "game/construction/BuildingFirework.h"

#include <algorithm>

#include "engine/graphics/ObjectPlacement.h"
#include "engine/ui/TObjectList.h"
#include "engine/ui/TParticleEmitter.h"
#include "game/construction/PlacedImage.h"

namespace Ombrion {

BuildingFirework::BuildingFirework(kol::TScreen& mapScreen, const kol::FloatPoint& position) {
    kol::RefCounterPtr<kol::TPanel> pattern;
    // FindObject looks only at the top level; without the panel, panel_ stays null and the
    // firework is dead at once.
    if (!mapScreen.GetObjects().FindObject("FireworkPanel", pattern)) {
        return;
    }
    panel_ = kol::RefCounterPtr<kol::TPanel>(dynamic_cast<kol::TPanel*>(pattern->Clone().Get()));
    PlaceOnMap(panel_->GetGraphic()->GetPlacement(), position);
    panel_->SetEnabled(true);
}

bool BuildingFirework::IsAlive() const {
    if (!panel_) {
        return false;
    }
    const kol::TObjectVector& children = panel_->GetChildList().GetObjects();
    // Only the panel's direct children are checked.
    return std::any_of(children.begin(), children.end(),
                       [](const kol::RefCounterPtr<kol::TObjectBase>& child) {
                           const auto* emitter = dynamic_cast<const kol::TParticleEmitter*>(child.Get());
                           return emitter != nullptr && emitter->GetEmitter().IsPlaying();
                       });
}

void BuildingFirework::Update(float seconds) {
    if (panel_) {
        panel_->Update(seconds);
    }
}

void BuildingFirework::Draw() {
    if (panel_) {
        panel_->Draw();
    }
}

}  // namespace Ombrion
