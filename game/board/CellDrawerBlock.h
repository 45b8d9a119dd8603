#pragma once

#include "engine/core/base/RefCounter.h"
#include "engine/ui/TSpriteAni.h"
#include "game/board/CellDrawer.h"

namespace Ombrion {

// The building stone on a cell: a copy of the screen's sprite animation
// "Block" at the cell's centre. Once collected it holds its cell while the
// animation plays its crumbling through, then gives the cell back and ends.
class CellDrawerBlock : public CellDrawer {
public:
    // The layer its drawers live in, with the balls.
    static constexpr int kFieldLayer = 4;

    // Throws the T-object-not-found error when the screen has no "Block".
    CellDrawerBlock(const CellPosition& cell, const kol::RefCounterPtr<FieldDrawContext>& context);

    CellPosition GetCellPosition() const override { return cell_; }
    bool Update(float dt) override;
    void Draw() override;

    // The match rules collected the stone.
    void Collect();
    bool IsCollected() const { return collected_; }
    // Null once the stone has crumbled.
    kol::TSpriteAni* GetAnimation() const { return animation_.Get(); }

private:
    CellPosition cell_;
    kol::RefCounterPtr<kol::TSpriteAni> animation_;
    bool collected_ = false;
};

}  // namespace Ombrion
