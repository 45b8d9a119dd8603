#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/ui/TParticleEmitter.h"
#include "engine/ui/TimelineObject.h"
#include "game/board/field/CellDrawer.h"

namespace Ombrion {

// The particle effects that the board's timeline animations start, one per
// field drawer (at no cell, in layer 7). Emitters are pooled by effect name:
// starts of one name within kShareTime of each other share one emitter, which
// is drawn at each graphic that asked for it, following the graphic as it
// moves. A pool shrinks back to one hidden emitter once its effects have
// played out, and that one is copied for the next start.
class CellDrawerEffect : public CellDrawer {
public:
    static constexpr int kFieldLayer = 7;
    // How long after its start an emitter is still joined by a new start of its name.
    static constexpr float kShareTime = 0.1f;

    using Graphic = kol::TimelineSpriteCapableGraphic;
    using Pool = std::vector<kol::RefCounterPtr<kol::TParticleEmitter>>;

    explicit CellDrawerEffect(const kol::RefCounterPtr<FieldDrawContext>& context);

    // Starts, or joins, an emitter of the name on the graphic. A name with
    // neither a pooled emitter nor an emitter object of the screen plays nothing.
    void Play(const std::string& name, const kol::RefCounterPtr<Graphic>& graphic);

    // Always true: the drawer lives as long as its field drawer.
    bool Update(float dt) override;
    void Draw() override;

    // Null when no effect of the name has been asked for yet.
    const Pool* FindPool(const std::string& name) const;
    // The number of (graphic, emitter) pairs that are drawn.
    size_t GetActiveCount() const { return active_.size(); }

private:
    struct ActiveEffect {
        std::string name;
        kol::RefCounterPtr<Graphic> graphic;
        kol::RefCounterPtr<kol::TParticleEmitter> emitter;
    };

    kol::RefCounterPtr<kol::TParticleEmitter> AcquireEmitter(const std::string& name);
    kol::RefCounterPtr<kol::TParticleEmitter> CopyNewEmitter(const std::string& name, const Pool& pool) const;
    void InsertActive(const std::string& name, const kol::RefCounterPtr<Graphic>& graphic,
                      const kol::RefCounterPtr<kol::TParticleEmitter>& emitter);
    static void UpdatePool(Pool& pool, float dt);

    std::map<std::string, Pool> pools_;
    // Pairs of one emitter name stay together, the newest first.
    std::vector<ActiveEffect> active_;
};

// The field's effect drawer, made and added to its layer on first use.
kol::RefCounterPtr<CellDrawerEffect> GetFieldEffectDrawer(
    const kol::RefCounterPtr<FieldDrawContext>& context);

}  // namespace Ombrion
