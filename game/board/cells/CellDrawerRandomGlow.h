#pragma once

#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/ui/TParticleEmitter.h"
#include "game/board/field/CellDrawer.h"

namespace Ombrion {

// Now and then a wave of glows crosses the board diagonally, from the
// top-left corner to the bottom-right one: each step of a wave lights every
// real cell of the next diagonal x + y = step with a copy of the screen's
// emitter "TileGlow". Without that emitter the drawer ends at once.
//
// Settings, from the board screen's "Properties": "FieldGlow/DelayMin" (20)
// and "FieldGlow/DelayMax" (40), the seconds between two waves, and
// "FieldGlow/RowGlowTime" (0.3), the seconds from one diagonal to the next.
class CellDrawerRandomGlow : public CellDrawer {
public:
    static constexpr int kFieldLayer = 3;

    explicit CellDrawerRandomGlow(const kol::RefCounterPtr<FieldDrawContext>& context);

    // False at once without "TileGlow"; otherwise always true.
    bool Update(float dt) override;
    void Draw() override;

    // The glows that play, oldest first.
    const std::vector<kol::RefCounterPtr<kol::TParticleEmitter>>& GetGlows() const { return glows_; }
    size_t GetWaveCount() const { return waves_.size(); }

private:
    struct Wave {
        // Seconds since the wave's last step.
        float timer = 0.0f;
        // The diagonal the wave lit last.
        int diagonal = 0;
    };

    // Running waves stand still; their glows play out.
    void StopEffects() override { stopped_ = true; }
    void StartWaveWhenDue(float dt);
    void AdvanceWaves(float dt);
    void LightDiagonal(int diagonal);
    void UpdateGlows(float dt);
    float DrawWaveDelay() const;

    kol::RefCounterPtr<kol::TParticleEmitter> pattern_;
    std::vector<kol::RefCounterPtr<kol::TParticleEmitter>> glows_;
    std::vector<Wave> waves_;
    bool stopped_ = false;
    float delayMin_ = 20.0f;
    float delayMax_ = 40.0f;
    float stepTime_ = 0.3f;
    float timeUntilNextWave_ = 0.0f;
    float timeSinceLastWave_ = 0.0f;
};

}  // namespace Ombrion
