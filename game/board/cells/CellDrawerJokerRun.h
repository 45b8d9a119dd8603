#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/ui/TParticleEmitter.h"
#include "game/board/cells/SymbolChanges.h"
#include "game/board/field/CellDrawer.h"
#include "game/rules/Cell.h"
#include "game/rules/CellPosition.h"

namespace Ombrion {

// What a destroyed joker does to its neighbours: particle trails fly from the
// joker's cell to some of its eight neighbours, which stay held until their
// trail arrives, and the arrival acts on the cell.
//
// The neighbours taken are real cells on the board without a chain, not held,
// holding something other than nothing and the stone 403, not marked as
// matched, and no joker unless the kind allows it; those without tiles come
// first, each group in random order, up to the kind's limit.
//
// Settings, named by the kind's prefix: "<prefix>Joker/TrailTime" (seconds,
// from the screen's "Properties", default 0: the trails arrive in the first
// update) and the particle emitter "<prefix>JokerTrail" (without it the
// trails fly unseen).
class CellDrawerJokerRun : public CellDrawer {
public:
    // The layer of the field drawer that holds the runs.
    static constexpr int kFieldLayer = 7;

    struct Trail {
        kol::RefCounterPtr<Cell> target;
        kol::RefCounterPtr<kol::TParticleEmitter> emitter;
        // 0 at the joker's cell, 1 at the target.
        float progress = 0.0f;
    };

    CellPosition GetCellPosition() const override { return joker_; }
    // False once every trail has arrived and its particles are gone.
    bool Update(float dt) override;
    void Draw() override;

    const std::vector<Trail>& GetTrails() const { return trails_; }
    float GetTrailTime() const { return trailTime_; }

protected:
    struct Kind {
        const char* prefix;
        size_t maxTargets;
        bool jokersMayBeTargets;
    };

    CellDrawerJokerRun(const kol::RefCounterPtr<FieldDrawContext>& context, const CellPosition& joker,
                       const Kind& kind);

    // A trail reached its cell, which the run still holds; the arrival gives the hold back.
    virtual void OnCellReached(Cell& cell) = 0;
    // Advances the trails; false once none is left.
    bool UpdateTrails(float dt);
    // Gives back the run's hold on the cell.
    void ReleaseTarget(Cell& cell) { ReleaseCell(cell); }

private:
    std::vector<Cell*> ChooseTargets(const Kind& kind) const;
    bool IsCandidate(const CellPosition& position, const Kind& kind) const;
    void PlaceEmitter(Trail& trail, bool arrived, float dt) const;

    CellPosition joker_;
    float trailTime_ = 0.0f;
    std::vector<Trail> trails_;
};

// The run of the joker 401: each reached symbol is destroyed through the
// match rules and a building stone there is collected, and every arrival
// reports the hit with the symbol the cell held. A symbol that another
// animation holds when its trail arrives is not destroyed, but the hit counts.
class CellDrawerM4JokerRun : public CellDrawerJokerRun {
public:
    static constexpr size_t kMaxTargets = 8;

    CellDrawerM4JokerRun(const kol::RefCounterPtr<FieldDrawContext>& context, const CellPosition& joker);

protected:
    void OnCellReached(Cell& cell) override;
};

// The run of the joker 402: each reached symbol turns into the board's last
// symbol in play, the old one playing "joker_M5_disappear" and the new one
// "joker_M5_appear". Never takes a joker.
class CellDrawerM5JokerRun : public CellDrawerJokerRun {
public:
    static constexpr size_t kMaxTargets = 6;

    CellDrawerM5JokerRun(const kol::RefCounterPtr<FieldDrawContext>& context, const CellPosition& joker);

    // False once the trails and the symbol changes have all played.
    bool Update(float dt) override;

protected:
    void OnCellReached(Cell& cell) override;
    void StopEffects() override { changes_.ReleaseAll(); }

private:
    SymbolChanges changes_;
};

}  // namespace Ombrion
