#pragma once

#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/ui/TParticleEmitter.h"
#include "game/board/field/CellDrawer.h"
#include "game/rules/CellPosition.h"

namespace Ombrion {

// The Breaktile tool on the board: hits the target cell (upgraded: the target
// and its left and right neighbours) through the match rules as soon as it is
// made, and shakes the symbols around each hit cell with the animation
// "bonus_1_blastwave", each symbol once. Then it lives while its effect plays
// on the target.
//
// The particle emitter "ToolBreaktile" ("ToolBreaktileUp" when upgraded) of
// the match screen is the effect; without it nothing is shown. Sounds:
// "tool_1_normal", "tool_1_upgrade" when it strikes.
class ToolBreaktileDrawer : public CellDrawer {
public:
    // The layer of the field drawer that holds the tools.
    static constexpr int kFieldLayer = 7;
    static constexpr const char* kBlastWaveAnimation = "bonus_1_blastwave";

    // A drawer when the cell is a tool target, else null (the drop is refused).
    static kol::RefCounterPtr<ToolBreaktileDrawer> Create(const kol::RefCounterPtr<FieldDrawContext>& context,
                                                          bool upgraded, const CellPosition& cell);

    ToolBreaktileDrawer(const CellPosition& cell, const kol::RefCounterPtr<FieldDrawContext>& context,
                        bool upgraded);

    // False once the effect has ended, at once without one.
    bool Update(float dt) override;
    void Draw() override;

    // The cells the tool aimed at, in the order they were hit.
    const std::vector<CellPosition>& GetTargets() const { return targets_; }
    const kol::RefCounterPtr<kol::TParticleEmitter>& GetEffect() const { return effect_; }

private:
    void Strike();
    void StartBlastWaves(const CellPosition& hit, std::vector<CellPosition>& shaken) const;
    bool IsTarget(const CellPosition& position) const;
    // At the centre of the target cell.
    void PlaceEffect() const;

    CellPosition cell_;
    bool upgraded_ = false;
    std::vector<CellPosition> targets_;
    kol::RefCounterPtr<kol::TParticleEmitter> effect_;
};

}  // namespace Ombrion
