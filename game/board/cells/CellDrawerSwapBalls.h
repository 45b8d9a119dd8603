#pragma once

#include "engine/core/base/RefCounter.h"
#include "game/board/cells/CellDrawerBall.h"
#include "game/board/field/CellDrawer.h"

namespace Ombrion {

// Two neighbouring balls trading places. An accepted swap slides them over in
// "BallSwapTime" and then exchanges their cells; a rejected one slides them
// over in "BallWrongSwapTime" and back in the same time. Both cells stay held
// until the drawer goes.
class CellDrawerSwapBalls : public CellDrawer {
public:
    CellDrawerSwapBalls(const kol::RefCounterPtr<CellDrawerBall>& ballA,
                        const kol::RefCounterPtr<FieldDrawContext>& context,
                        const kol::RefCounterPtr<CellDrawerBall>& ballB, bool rejected);

    // False once finished.
    bool Update(float dt) override;

private:
    // True when the swap has finished.
    bool Advance(float dt);
    void PlaceBalls();
    void Finish();

    kol::RefCounterPtr<CellDrawerBall> ballA_;
    kol::RefCounterPtr<CellDrawerBall> ballB_;
    bool rejected_;
    float seconds_;
    // +1 going over, -1 coming back.
    float direction_ = 1.0f;
    float progress_ = 0.0f;
};

}  // namespace Ombrion
