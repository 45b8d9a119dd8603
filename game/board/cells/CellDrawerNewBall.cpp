/*
 * Fades a new ball in and holds its cell until the drawer goes. Construction makes the symbol
 * image fully transparent. Each update then raises its alpha by ProgressStep over
 * "BallCreateTime", capped at 1. At full alpha a joker fires OnJokerShown to the screen's
 * listeners, and the drawer ends.
 */
#include "game/board/cells/CellDrawerNewBall.h"

#include <algorithm>

#include "game/board/field/BallTime.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/FlagScope.h"
#include "game/board/field/MatchResourceScreen.h"

namespace Ombrion {

CellDrawerNewBall::CellDrawerNewBall(const kol::RefCounterPtr<CellDrawerBall>& ball,
                                     const kol::RefCounterPtr<FieldDrawContext>& context)
    : CellDrawer(context), ball_(ball), seconds_(ReadBallTime(*context, "BallCreateTime")) {
    HoldCell(ball_->GetBallPosition());
    if (const kol::RefCounterPtr<kol::CapableGraphic> image = ball_->GetSymbolImage()) {
        image->SetAlpha(0.0f, 0);
    }
}

bool CellDrawerNewBall::Update(float dt) {
    // Re-entry guard: a joker listener may advance the board, which can update this drawer again
    // inside Fire.
    if (updating_) {
        return true;
    }
    const kol::RefCounterPtr<kol::CapableGraphic> image = ball_->GetSymbolImage();
    if (!image) {
        // A ball without an image ends the drawer at once and is never announced.
        return false;
    }
    const FlagScope updating(updating_);
    const float alpha = std::min(1.0f, image->GetAlpha(0) + ProgressStep(dt, seconds_));
    image->SetAlpha(alpha, 0);
    // The drawer goes on while alpha is still below 1.
    if (alpha < 1.0f) {
        return true;
    }
    if (IsJoker(ball_->GetSymbol())) {
        AnnounceJoker();
    }
    return false;
}

void CellDrawerNewBall::AnnounceJoker() {
    const JokerShown joker{ball_->GetSymbol(), ball_->GetBallPosition()};
    GetContext()->GetScreen().GetMatchScreenEvents().Fire(&MatchScreenEventSink::OnJokerShown,
                                                          static_cast<CellDrawer&>(*this), joker);
}

}  // namespace Ombrion
