/*
 * Makes every bonus crystal twinkle together on each firing of the shared timer. A single copy of
 * the screen's "Twinkle" emitter is enabled and restarted by the timer event, advanced in Update
 * until it stops playing, then disabled. While enabled, Draw moves that one emitter to each
 * crystal's drawn centre in turn and draws it there. Update always returns true, so the drawer
 * stays until it is removed.
 */
#include "game/board/cells/CellDrawerCrystalTwinkle.h"

#include "game/board/cells/CellDrawerBall.h"
#include "game/board/field/BoardImagePlacement.h"
#include "game/board/field/BoardTemplates.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/FieldDrawer.h"

namespace Ombrion {

namespace {

constexpr const char* kTwinkleName = "Twinkle";

// Both ends are included: 300 and 399 count as bonus crystals.
bool IsBonusCrystal(SymbolCode symbol) {
    return symbol >= 300 && symbol <= 399;
}

}  // namespace

CellDrawerCrystalTwinkle::CellDrawerCrystalTwinkle(const kol::RefCounterPtr<FieldDrawContext>& context)
    : CellDrawer(context), emitter_(CopyEmitter(context->GetScreen(), kTwinkleName)) {
    // Without the emitter there is no timer subscription, so the drawer stays idle for good.
    if (!emitter_) {
        return;
    }
    emitter_->SetEnabled(false);
    PlaceOnBoard(emitter_->GetEmitter().GetPlacement(), {});
    // The emitter starts disabled and stays so until the timer fires.
    timer_ = TimerSubscription(context->GetTimer(kTimerName), *this);
}

void CellDrawerCrystalTwinkle::OnTimelineEvent(const std::string& name) {
    // Events of other timers are ignored.
    if (!emitter_ || name != kTimerName) {
        return;
    }
    emitter_->SetEnabled(true);
    emitter_->GetEmitter().Restart();
}

bool CellDrawerCrystalTwinkle::Update(float dt) {
    if (!emitter_ || !emitter_->IsEnabled()) {
        return true;
    }
    emitter_->Update(dt);
    // Once its particles have played out, it is disabled, and Draw skips it until the next firing.
    if (!emitter_->GetEmitter().IsPlaying()) {
        emitter_->SetEnabled(false);
    }
    return true;
}

void CellDrawerCrystalTwinkle::Draw() {
    if (!emitter_ || !emitter_->IsEnabled()) {
        return;
    }
    for (const kol::RefCounterPtr<CellDrawer>& drawer :
         GetContext()->GetFieldDrawer().GetLayer(CellDrawerSymbol::kFieldLayer)) {
        // Only balls in the symbol layer whose symbol is a bonus crystal get a twinkle.
        const auto* ball = dynamic_cast<const CellDrawerBall*>(drawer.Get());
        if (ball == nullptr || !IsBonusCrystal(ball->GetSymbol())) {
            continue;
        }
        const CellPosition& cell = ball->GetBallPosition();
        const kol::FloatPoint& offset = ball->GetDrawOffset();
        // The ball's draw offset is added so the twinkle follows a ball that is still moving
        // between cells.
        PlaceOnBoard(emitter_->GetEmitter().GetPlacement(),
                     GetContext()->CellToScreen({static_cast<float>(cell.x) + offset.x + 0.5f,
                                                 static_cast<float>(cell.y) + offset.y + 0.5f}));
        emitter_->Draw();
    }
}

void CellDrawerCrystalTwinkle::StopEffects() {
    emitter_ = nullptr;
    timer_.Reset();
}

}  // namespace Ombrion
