#pragma once

#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/ui/TParticleEmitter.h"
#include "game/board/field/CellDrawer.h"
#include "game/board/field/CellDrawerTimer.h"

namespace Ombrion {

// Every bonus crystal on the board (symbols 300 to 399) twinkles at once
// whenever the shared timer "BonusTwinkle" fires: one copy of the screen's
// emitter "Twinkle" is drawn on each crystal's drawn centre while it plays.
// Without that emitter, or once stopped, it draws nothing; it never ends by
// itself.
class CellDrawerCrystalTwinkle : public CellDrawer {
public:
    static constexpr int kFieldLayer = 7;
    static constexpr const char* kTimerName = "BonusTwinkle";

    explicit CellDrawerCrystalTwinkle(const kol::RefCounterPtr<FieldDrawContext>& context);

    bool Update(float dt) override;
    void Draw() override;
    void OnTimelineEvent(const std::string& name) override;

    // Null without "Twinkle", or once stopped.
    kol::TParticleEmitter* GetEmitter() const { return emitter_.Get(); }

private:
    void StopEffects() override;

    kol::RefCounterPtr<kol::TParticleEmitter> emitter_;
    TimerSubscription timer_;
};

}  // namespace Ombrion
