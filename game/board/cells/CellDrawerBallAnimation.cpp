/*
 * Plays a named animation from the board's animation library on a timeline sprite wrapped around a
 * symbol's image, with a CellTimelineEffect attached. The cell is taken from the symbol once, at
 * construction, and may be held. Update advances the animation by dt times its speed factor and
 * ends once it finishes, or at once if none was created.
 */
#include "game/board/cells/CellDrawerBallAnimation.h"

#include "game/board/cells/CellTimelineEffect.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/MatchResourceScreen.h"

namespace Ombrion {

CellDrawerBallAnimation::CellDrawerBallAnimation(const CellDrawerSymbol& symbol,
                                                 const kol::RefCounterPtr<FieldDrawContext>& context,
                                                 const std::string& animationName, bool hold)
    : CellDrawer(context), position_(symbol.GetCellPosition()) {
    // Without a symbol image no sprite is made, animation_ stays null, and Update returns false.
    if (const kol::RefCounterPtr<kol::CapableGraphic> image = symbol.GetSymbolImage()) {
        const auto sprite = kol::MakeRef<kol::TimelineSpriteCapableGraphic>(image, &context->GetScreen());
        const auto effect = kol::MakeRef<CellTimelineEffect>(context, sprite);
        sprite->CreateAnimation(context->GetAnimationLibrary(), animationName, effect, animation_);
    }
    if (hold) {
        HoldCell(position_);
    }
}

bool CellDrawerBallAnimation::Update(float dt) {
    if (!animation_) {
        return false;
    }
    // The speed factor scales time: a factor of 2 with dt 0.016 advances the animation by 0.032.
    animation_->Update(dt * animation_->GetSpeedFactor());
    return !animation_->IsFinished();
}

}  // namespace Ombrion
