#pragma once

#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/ui/TimelineAnimation.h"
#include "game/board/cells/CellDrawerSymbol.h"
#include "game/board/field/CellDrawer.h"
#include "game/rules/CellPosition.h"

namespace Ombrion {

// A named animation of the board's animation library played on a symbol's
// image, which the symbol's drawer goes on drawing. It may hold the symbol's
// cell until it goes.
class CellDrawerBallAnimation : public CellDrawer {
public:
    // Without a symbol image, or without an animation of the name, nothing
    // plays and the drawer ends at its first update.
    CellDrawerBallAnimation(const CellDrawerSymbol& symbol,
                            const kol::RefCounterPtr<FieldDrawContext>& context,
                            const std::string& animationName, bool hold);

    // The cell of the symbol when the animation began.
    CellPosition GetCellPosition() const override { return position_; }
    // False once the animation has finished.
    bool Update(float dt) override;

    const kol::RefCounterPtr<kol::TimelineAnimation>& GetAnimation() const { return animation_; }

private:
    CellPosition position_;
    kol::RefCounterPtr<kol::TimelineAnimation> animation_;
};

}  // namespace Ombrion
