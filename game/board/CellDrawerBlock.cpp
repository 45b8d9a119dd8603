/*
 * Draws a building stone as a copy of the screen's "Block" animation, placed at its cell's centre;
 * the animation is placed again in each Update, so it follows the context's current cell-to-screen
 * mapping. Update keeps the drawer alive while the stone is uncollected. After Collect holds the
 * cell, the animation plays until it finishes. The drawer then drops the animation, releases its
 * held cells and returns false.
 */
#include "game/board/CellDrawerBlock.h"

#include "game/board/BoardImagePlacement.h"
#include "game/board/BoardTemplates.h"
#include "game/board/FieldDrawContext.h"

namespace Ombrion {

CellDrawerBlock::CellDrawerBlock(const CellPosition& cell,
                                 const kol::RefCounterPtr<FieldDrawContext>& context)
    : CellDrawer(context), cell_(cell), animation_(CopySpriteAnimation(context->GetScreen(), "Block")) {
    PlaceOnBoard(animation_->GetImageSprite().GetPlacement(),
                 context->CellToScreen({cell.x + 0.5f, cell.y + 0.5f}));
}

bool CellDrawerBlock::Update(float dt) {
    if (!animation_) {
        return false;
    }
    PlaceOnBoard(animation_->GetImageSprite().GetPlacement(),
                 GetContext()->CellToScreen({cell_.x + 0.5f, cell_.y + 0.5f}));
    if (!collected_) {
        return true;
    }
    animation_->Update(dt);
    if (!animation_->GetAnimation().IsFinished()) {
        return true;
    }
    // Clearing the animation makes later Updates return false and Draw draw nothing.
    animation_ = nullptr;
    ReleaseHeldCells();
    return false;
}

void CellDrawerBlock::Draw() {
    if (animation_) {
        animation_->Draw();
    }
}

void CellDrawerBlock::Collect() {
    if (collected_) {
        return;
    }
    collected_ = true;
    HoldCell(cell_);
}

}  // namespace Ombrion
