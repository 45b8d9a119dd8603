#pragma once

#include <array>
#include <cstdint>
#include <deque>

#include "engine/core/base/RefCounter.h"
#include "engine/ui/TSpriteAni.h"
#include "game/board/field/CellDrawer.h"

namespace Ombrion {

// The chain over a cell, one or two levels: copies of the screen's sprite
// animations "Chain1In", "Chain2In" (a level closing) and "Chain1Out",
// "Chain2Out" (a level breaking), played in queue at the cell's top-left
// corner. Nothing is updated or drawn before the chain is shown. A hit breaks
// one level; once the last level breaks the cell is held until its breaking
// has played, then the drawer ends.
class CellDrawerChain : public CellDrawer {
public:
    // The layer its drawers live in.
    static constexpr int kFieldLayer = 5;

    // Throws the T-object-not-found error when one of the four animations is missing.
    CellDrawerChain(const CellPosition& cell, const kol::RefCounterPtr<FieldDrawContext>& context,
                    int32_t level);

    CellPosition GetCellPosition() const override { return cell_; }
    bool Update(float dt) override;
    void Draw() override;

    // Shows the chain and places it at once.
    void Show();
    bool IsShown() const { return shown_; }
    // The match rules hit the chain.
    void Hit();
    int32_t GetLevel() const { return level_; }
    // The animation on show; null once the last level has broken and played.
    kol::TSpriteAni* GetCurrentAnimation() const { return queue_.empty() ? nullptr : queue_.front().Get(); }

private:
    static constexpr int32_t kMaxLevel = 2;

    CellPosition cell_;
    int32_t level_;
    bool shown_ = false;
    std::array<kol::RefCounterPtr<kol::TSpriteAni>, kMaxLevel> inAnimations_;
    std::array<kol::RefCounterPtr<kol::TSpriteAni>, kMaxLevel> outAnimations_;
    // Ends with a null entry once no level is left.
    std::deque<kol::RefCounterPtr<kol::TSpriteAni>> queue_;
};

}  // namespace Ombrion
