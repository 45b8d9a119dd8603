/*
 * Draws a building stone from the screen's "Block" sprite animation at its cell's centre, with
 * optional dust and glow emitters anchored to the stone. Before collection the stone is only
 * placed and is not animated, and the glow restarts on each event of the shared "BlockGlow" timer.
 * Collect holds the cell and starts the dust. The crumbling animation then plays, the cell is
 * released when it ends, and the drawer ends once the dust has also stopped playing.
 */
#include "game/board/cells/CellDrawerBlock.h"

#include "engine/graphics/ObjectPlacement.h"
#include "game/board/field/BoardImagePlacement.h"
#include "game/board/field/BoardTemplates.h"
#include "game/board/field/FieldDrawContext.h"

namespace Ombrion {

namespace {

constexpr const char* kGlowTimer = "BlockGlow";

kol::RefCounterPtr<kol::Graphic> GraphicOf(const kol::TSpriteAni& animation) {
    // Wraps the animation's image sprite, so the anchor sees the stone wherever the animation
    // places it.
    return kol::RefCounterPtr<kol::Graphic>(&animation.GetImageSprite());
}

}  // namespace

CellDrawerBlock::CellDrawerBlock(const CellPosition& cell,
                                 const kol::RefCounterPtr<FieldDrawContext>& context)
    : CellDrawerSymbol(context),
      cell_(cell),
      animation_(CopySpriteAnimation(context->GetScreen(), "Block")),
      stoneAnchor_(GraphicOf(*animation_)) {
    // Placed at construction, so the stone and the emitters anchored to it have a position before
    // the first update.
    PlaceStone();
    destroyEmitter_ = MakeFollowingEmitter("SymbolDestroy");
    glowEmitter_ = MakeFollowingEmitter("BlockGlow");
    // The timer subscription exists only when there is a glow to restart.
    if (glowEmitter_) {
        glowTimer_ = TimerSubscription(context->GetTimer(kGlowTimer), *this);
    }
}

kol::RefCounterPtr<kol::TParticleEmitter> CellDrawerBlock::MakeFollowingEmitter(const std::string& name) {
    kol::RefCounterPtr<kol::TParticleEmitter> emitter = CopyEmitter(GetContext()->GetScreen(), name);
    if (!emitter) {
        return nullptr;
    }
    // Both emitters start silent: Collect turns on the dust, and the timer resets the glow.
    emitter->GetEmitter().SetEmitting(false);
    // The emitter's own position counts from the stone's centre.
    kol::ObjectPlacement& placement = emitter->GetEmitter().GetPlacement();
    // Left and top anchors to the stone's provider make the emitter's own position an offset from
    // the stone.
    placement.horizontalAnchor = kol::kAnchorLeft;
    placement.verticalAnchor = kol::kAnchorTop;
    placement.anchorProvider = &stoneAnchor_;
    return emitter;
}

void CellDrawerBlock::PlaceStone() {
    PlaceOnBoard(animation_->GetImageSprite().GetPlacement(),
                 GetContext()->CellToScreen({cell_.x + 0.5f, cell_.y + 0.5f}));
}

bool CellDrawerBlock::Update(float dt) {
    UpdateStone(dt);
    if (glowEmitter_) {
        glowEmitter_->Update(dt);
    }
    UpdateDestroyEmitter(dt);
    // The glow does not keep the drawer alive; only the stone animation or the dust do.
    return animation_ || destroyEmitter_;
}

void CellDrawerBlock::UpdateStone(float dt) {
    if (!animation_) {
        return;
    }
    PlaceStone();
    // An uncollected stone is placed every frame but its animation is not advanced.
    if (!collected_) {
        return;
    }
    animation_->Update(dt);
    if (animation_->GetAnimation().IsFinished()) {
        animation_ = nullptr;
        // Releases the cell that Collect held, as soon as the crumbling has finished.
        ReleaseHeldCells();
    }
}

void CellDrawerBlock::UpdateDestroyEmitter(float dt) {
    // The dust is neither advanced nor dropped before collection, even though it exists.
    if (!collected_ || !destroyEmitter_) {
        return;
    }
    destroyEmitter_->Update(dt);
    if (!destroyEmitter_->GetEmitter().IsPlaying()) {
        destroyEmitter_ = nullptr;
    }
}

void CellDrawerBlock::Draw() {
    if (animation_) {
        animation_->Draw();
    }
    if (destroyEmitter_ && collected_) {
        destroyEmitter_->Draw();
    }
    if (glowEmitter_) {
        glowEmitter_->Draw();
    }
}

void CellDrawerBlock::OnTimelineEvent(const std::string& name) {
    if (name == kGlowTimer && glowEmitter_) {
        // Each timer event restarts the glow emitter from its start.
        glowEmitter_->Reset();
    }
}

kol::RefCounterPtr<kol::CapableGraphic> CellDrawerBlock::GetSymbolImage() const {
    if (!animation_) {
        return nullptr;
    }
    return kol::RefCounterPtr<kol::CapableGraphic>(&animation_->GetImageSprite());
}

void CellDrawerBlock::Collect() {
    // A repeated Collect returns early, so the cell is held only once and the dust is not
    // restarted.
    if (collected_) {
        return;
    }
    collected_ = true;
    HoldCell(cell_);
    if (destroyEmitter_) {
        destroyEmitter_->GetEmitter().SetEmitting(true);
    }
}

}  // namespace Ombrion
