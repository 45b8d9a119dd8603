#pragma once

#include <string>

#include "engine/core/base/RefCounter.h"
#include "game/board/cells/CellDrawerBall.h"
#include "game/board/cells/CellDrawerBallAnimation.h"

namespace Ombrion {

// A ball leaving the board with an animation. The ball moves to the front of
// the ball layer, under the other balls; its cell stays held for the removal
// time, after which the ball lets go of it (the board may refill it while the
// animation still plays), and the ball goes when the animation ends.
class CellDrawerRemoveBall : public CellDrawerBallAnimation {
public:
    CellDrawerRemoveBall(const kol::RefCounterPtr<CellDrawerBall>& ball,
                         const kol::RefCounterPtr<FieldDrawContext>& context,
                         const std::string& animationName, float removalTime);

    // False once the animation has ended and the removal time has passed.
    bool Update(float dt) override;

private:
    kol::RefCounterPtr<CellDrawerBall> ball_;
    kol::RefCounterPtr<Cell> ballCell_;
    float remainingTime_;
};

}  // namespace Ombrion
