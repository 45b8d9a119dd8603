#pragma once

#include "engine/core/base/RefCounter.h"
#include "game/board/cells/CellDrawerBall.h"
#include "game/board/field/CellDrawer.h"

namespace Ombrion {

// A new ball fading in from transparent in "BallCreateTime", its cell held
// until the drawer goes. A joker tells the screen's listeners once it is
// fully shown (OnJokerShown).
class CellDrawerNewBall : public CellDrawer {
public:
    CellDrawerNewBall(const kol::RefCounterPtr<CellDrawerBall>& ball,
                      const kol::RefCounterPtr<FieldDrawContext>& context);

    // False once the ball is fully shown, or at once for a ball without image.
    bool Update(float dt) override;

private:
    void AnnounceJoker();

    kol::RefCounterPtr<CellDrawerBall> ball_;
    float seconds_;
    // Set while the update runs: a listener of the joker may advance the board.
    bool updating_ = false;
};

}  // namespace Ombrion
