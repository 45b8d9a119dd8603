#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/ui/TParticleEmitter.h"
#include "game/board/field/CellDrawer.h"
#include "game/board/tools/RingCountdown.h"
#include "game/rules/CellPosition.h"

namespace Ombrion {

// The Breakmany tool: destroys a diamond of cells around its target, the
// cells at distance 0, 1, ... size - 1 (|dx| + |dy|) going off ring by ring,
// with a ring of particle effects per ring on its own clock.
//
// The whole diamond is held from the start; each ring's cells are given back
// when the ring goes off, and those that are targets then (IsToolTarget) are
// struck. The drawer lives until every ring has gone off, every effect ring
// has started and every effect has faded, so that no cell of the diamond
// stays held when the effects end early.
//
// Settings of "project/Game/Tools/Breakmany" (upgraded: the "Upgrade" forms):
// "Size" (int, 1 to kMaxSize, default 1), "Delays" and "PEDelays" (seconds,
// separated by ",": the wait before ring 0, then between rings; missing
// ones are 0). Sounds: "tool_3_normal" or "tool_3_upgrade" when it starts,
// one of "dead_res1" to "dead_res4" after every ring. Particle templates: the
// screen's emitters "ToolBreakmany" and "ToolBreakmanyUp" (without one the
// rings go off unseen).
class ToolBreakmanyDrawer : public CellDrawer {
public:
    static constexpr int kFieldLayer = 7;
    static constexpr const char* kSettingsPath = "project/Game/Tools/Breakmany";
    // The largest diamond the settings may ask for.
    static constexpr int kMaxSize = 64;

    // Null, doing nothing, when the cell is no tool target.
    static kol::RefCounterPtr<ToolBreakmanyDrawer> Create(const kol::RefCounterPtr<FieldDrawContext>& context,
                                                          bool upgraded, const CellPosition& cell);

    // Throws when the size is out of range or a wait is not a number.
    ToolBreakmanyDrawer(const CellPosition& cell, const kol::RefCounterPtr<FieldDrawContext>& context,
                        bool upgraded);

    // False once every ring and every effect has played. An Update called
    // from within its own strike answers true and does nothing.
    bool Update(float dt) override;
    void Draw() override;

    int GetSize() const { return size_; }
    size_t GetRingsStruck() const { return strikes_.GetRingsDone(); }
    const std::vector<kol::RefCounterPtr<kol::TParticleEmitter>>& GetEffects() const { return effects_; }

    // The size of the diamond from the tool's settings ("Size" or
    // "UpgradeSize"). Throws when it is out of range.
    static int ReadSize(const kol::SettingsNode& settings, bool upgraded);
    // The positions at the distance from the centre, dx ascending, then dy.
    static std::vector<CellPosition> Ring(const CellPosition& centre, int distance);

private:
    void StrikeRing(size_t ring);
    void StartEffectRing(size_t ring);
    void UpdateEffects(float dt);

    CellPosition target_;
    int size_ = 1;
    RingCountdown strikes_;
    RingCountdown effectRings_;
    kol::RefCounterPtr<kol::TParticleEmitter> effectTemplate_;
    std::vector<kol::RefCounterPtr<kol::TParticleEmitter>> effects_;
    bool updating_ = false;
};

}  // namespace Ombrion
