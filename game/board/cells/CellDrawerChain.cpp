/*
 * Draws the chain on a cell at a level of 0 to kMaxLevel through a queue of copied sprite
 * animations: "ChainNIn" for each level and "ChainNOut" for its breaking. Hit queues the out
 * animation of the current level, then either the last frame of the next lower level's in
 * animation, or a null entry that ends the drawer once the chain is gone. Update pops the front
 * entry only when it has finished and another is queued. Nothing advances until Show.
 */
#include "game/board/cells/CellDrawerChain.h"

#include <algorithm>
#include <string>

#include "game/board/field/BoardImagePlacement.h"
#include "game/board/field/BoardTemplates.h"
#include "game/board/field/FieldDrawContext.h"

namespace Ombrion {

namespace {

// A hair before the end, so that the last frame stays on show.
constexpr float kLastFrameMargin = 0.00001f;

}  // namespace

CellDrawerChain::CellDrawerChain(const CellPosition& cell,
                                 const kol::RefCounterPtr<FieldDrawContext>& context, int32_t level)
    : CellDrawer(context), cell_(cell), level_(std::clamp(level, 0, kMaxLevel)) {
    const MatchResourceScreen& screen = context->GetScreen();
    for (int32_t index = 0; index < kMaxLevel; ++index) {
        const int number = index + 1;
        // Index 0 holds "Chain1In" and "Chain1Out", so level n uses index n - 1.
        inAnimations_[index] = CopySpriteAnimation(screen, "Chain" + std::to_string(number) + "In");
        outAnimations_[index] = CopySpriteAnimation(screen, "Chain" + std::to_string(number) + "Out");
    }
    // At level 0 the queue holds only null, so the first shown update ends the drawer.
    queue_.push_back(level_ > 0 ? inAnimations_[level_ - 1] : nullptr);
}

bool CellDrawerChain::Update(float dt) {
    // A hidden chain stays alive but is neither placed nor advanced.
    if (!shown_) {
        return true;
    }
    // The last queued entry is never popped, so a finished in animation stays on its final frame.
    if (queue_.size() > 1 && queue_.front() && queue_.front()->GetAnimation().IsFinished()) {
        queue_.pop_front();
    }
    kol::TSpriteAni* animation = GetCurrentAnimation();
    if (animation == nullptr) {
        return false;
    }
    PlaceOnBoard(animation->GetImageSprite().GetPlacement(),
                 GetContext()->CellToScreen({static_cast<float>(cell_.x), static_cast<float>(cell_.y)}));
    animation->Update(dt);
    return true;
}

void CellDrawerChain::Draw() {
    kol::TSpriteAni* animation = GetCurrentAnimation();
    if (shown_ && animation != nullptr) {
        animation->Draw();
    }
}

void CellDrawerChain::Show() {
    shown_ = true;
    // Placing at once means the first Draw after Show has a position.
    Update(0.0f);
}

void CellDrawerChain::Hit() {
    if (level_ <= 0) {
        return;
    }
    queue_.push_back(outAnimations_[level_ - 1]);
    --level_;
    if (level_ > 0) {
        const kol::RefCounterPtr<kol::TSpriteAni>& remaining = inAnimations_[level_ - 1];
        kol::Sprite& sprite = remaining->GetImageSprite();
        // Jumps the remaining level's in animation to just before its end, so it shows the intact
        // lower chain rather than playing in again.
        sprite.SetFramePosition(static_cast<float>(sprite.GetFrameCount()) - kLastFrameMargin);
        queue_.push_back(remaining);
        return;
    }
    // At level 0 the cell is held unless it is already held, and the queued null ends the drawer
    // after the out animation finishes.
    if (!IsHoldingCells()) {
        HoldCell(cell_);
    }
    queue_.push_back(nullptr);
}

}  // namespace Ombrion
