/*
 * Shows a graphic on one cell while its timeline animation plays. The graphic is placed from the
 * cell and the draw offset at each update and draw. OnLastTileShown is sent once the animation has
 * finished or was never created.
 */
#include "game/board/cells/CellDrawerLastTile.h"

#include "game/board/cells/CellTimelineEffect.h"
#include "game/board/field/BoardImagePlacement.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/MatchResourceScreen.h"

namespace Ombrion {

CellDrawerLastTile::CellDrawerLastTile(const kol::RefCounterPtr<FieldDrawContext>& context,
                                       const CellPosition& cell,
                                       const kol::RefCounterPtr<kol::CapableGraphic>& graphic,
                                       const std::string& animationName)
    : CellDrawer(context), cell_(cell), graphic_(graphic) {
    // Placed before the animation is built, so the graphic has its board position from the start.
    Place();
    const auto sprite = kol::MakeRef<kol::TimelineSpriteCapableGraphic>(graphic_, &context->GetScreen());
    const auto effect = kol::MakeRef<CellTimelineEffect>(context, sprite);
    // When no animation is made, animation_ stays empty and the first update ends the drawer.
    sprite->CreateAnimation(context->GetAnimationLibrary(), animationName, effect, animation_);
}

bool CellDrawerLastTile::Update(float dt) {
    if (firing_) {
        return true;
    }
    leftoverTime_ = 0.0f;
    Place();
    if (animation_) {
        animation_->Update(dt * animation_->GetSpeedFactor());
        if (!animation_->IsFinished()) {
            return true;
        }
    }
    firing_ = true;
    GetContext()->GetScreen().GetMatchScreenEvents().Fire(&MatchScreenEventSink::OnLastTileShown, *this,
                                                          cell_);
    firing_ = false;
    return false;
}

// A move drawer after this one in the layer may have changed the offset since
// the update: the graphic is drawn where the move has brought it.
void CellDrawerLastTile::Draw() {
    Place();
    graphic_->Draw();
}

void CellDrawerLastTile::Place() {
    // Cell (4,2) with offset (0,-0.5) is drawn at (4.5, 2.0), the cell centre shifted half a cell
    // in y.
    PlaceOnBoard(graphic_->GetPlacement(),
                 GetContext()->CellToScreen({static_cast<float>(cell_.x) + drawOffset_.x + 0.5f,
                                             static_cast<float>(cell_.y) + drawOffset_.y + 0.5f}));
}

}  // namespace Ombrion
