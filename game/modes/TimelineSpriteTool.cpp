/*
 * Picks the graphic a tool slot's animation drives: the active image's sprite while that image is
 * enabled, else the inactive image's sprite.
 */
#include "game/modes/TimelineSpriteTool.h"

namespace Ombrion {

kol::CapableGraphic& TimelineSpriteTool::GetGraphic() const {
    return active_->IsEnabled() ? active_->GetImageSprite() : inactive_->GetImageSprite();
}

}  // namespace Ombrion
