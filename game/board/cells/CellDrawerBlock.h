#pragma once

#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/graphics/Graphic.h"
#include "engine/graphics/GraphicPosPositionCensor.h"
#include "engine/ui/TParticleEmitter.h"
#include "engine/ui/TSpriteAni.h"
#include "game/board/cells/CellDrawerSymbol.h"
#include "game/board/field/CellDrawerTimer.h"

namespace Ombrion {

// The building stone on a cell: a copy of the screen's sprite animation
// "Block" at the cell's centre, with copies of the emitters "SymbolDestroy"
// (its crumbling dust) and "BlockGlow" (a glow started by the shared timer
// "BlockGlow"), both placed relative to the stone and each optional. Once
// collected it holds its cell while the animation plays its crumbling
// through, then gives the cell back; it ends once the dust has settled too.
class CellDrawerBlock : public CellDrawerSymbol {
public:
    // Throws the T-object-not-found error when the screen has no "Block".
    CellDrawerBlock(const CellPosition& cell, const kol::RefCounterPtr<FieldDrawContext>& context);

    CellPosition GetCellPosition() const override { return cell_; }
    bool Update(float dt) override;
    void Draw() override;
    void OnTimelineEvent(const std::string& name) override;
    // The stone's graphic; null once it has crumbled.
    kol::RefCounterPtr<kol::CapableGraphic> GetSymbolImage() const override;

    // The match rules collected the stone.
    void Collect();
    bool IsCollected() const { return collected_; }
    // Null once the stone has crumbled.
    kol::TSpriteAni* GetAnimation() const { return animation_.Get(); }
    // Null when the screen has none, the dust also once it has settled.
    kol::TParticleEmitter* GetDestroyEmitter() const { return destroyEmitter_.Get(); }
    kol::TParticleEmitter* GetGlowEmitter() const { return glowEmitter_.Get(); }

private:
    // A copy of the screen's emitter, not emitting, that follows the stone.
    kol::RefCounterPtr<kol::TParticleEmitter> MakeFollowingEmitter(const std::string& name);
    void PlaceStone();
    void UpdateStone(float dt);
    void UpdateDestroyEmitter(float dt);

    CellPosition cell_;
    kol::RefCounterPtr<kol::TSpriteAni> animation_;
    // Keeps the stone's graphic, so that the dust stays where the stone was.
    kol::GraphicPosPositionCensor stoneAnchor_;
    kol::RefCounterPtr<kol::TParticleEmitter> destroyEmitter_;
    kol::RefCounterPtr<kol::TParticleEmitter> glowEmitter_;
    bool collected_ = false;
    TimerSubscription glowTimer_;
};

}  // namespace Ombrion
