/*
 * Plays named particle effects on timeline graphics. Play takes an emitter from the name's pool,
 * joining one started within kShareTime or copying a new one, and records the (graphic, emitter)
 * pair. Update advances each pooled emitter once per frame, trims finished ones and drops pairs
 * whose emitter stopped playing. Draw moves each pair's emitter to its graphic and draws it, so a
 * shared emitter appears at every graphic that joined it.
 */
#include "game/board/cells/CellDrawerEffect.h"

#include <algorithm>

#include "engine/graphics/ObjectPlacement.h"
#include "game/board/field/BoardImagePlacement.h"
#include "game/board/field/BoardTemplates.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/FieldDrawer.h"
#include "game/board/field/FindCellDrawerAt.h"

namespace Ombrion {

namespace {

bool IsPlaying(const kol::TParticleEmitter& emitter) {
    return emitter.GetEmitter().IsPlaying();
}

// Example: an emitter that started 0.05 s ago is joined; one that started 0.15 s ago is not.
bool IsJoinable(const kol::TParticleEmitter& emitter) {
    return emitter.IsEnabled() && emitter.GetEmitter().GetElapsedTime() <= CellDrawerEffect::kShareTime;
}

void PlaceAtGraphic(kol::TParticleEmitter& emitter, const CellDrawerEffect::Graphic& graphic) {
    PlaceOnBoard(emitter.GetEmitter().GetPlacement(),
                 kol::SumPlacementOffsets(graphic.GetGraphic().GetPlacement().positions));
}

}  // namespace

CellDrawerEffect::CellDrawerEffect(const kol::RefCounterPtr<FieldDrawContext>& context)
    : CellDrawer(context) {}

// If no emitter can be had for the name, the graphic gets no effect and no pair is stored.
void CellDrawerEffect::Play(const std::string& name, const kol::RefCounterPtr<Graphic>& graphic) {
    const kol::RefCounterPtr<kol::TParticleEmitter> emitter = AcquireEmitter(name);
    if (emitter) {
        // Placed now: its next update emits where it stands.
        PlaceAtGraphic(*emitter, *graphic);
        InsertActive(name, graphic, emitter);
    }
}

kol::RefCounterPtr<kol::TParticleEmitter> CellDrawerEffect::AcquireEmitter(const std::string& name) {
    // Indexing creates an empty pool on the first request of a name, so FindPool finds it
    // afterwards even if no emitter could be made.
    Pool& pool = pools_[name];
    const auto joinable =
        std::find_if(pool.begin(), pool.end(), [](const auto& emitter) { return IsJoinable(*emitter); });
    if (joinable != pool.end()) {
        return *joinable;
    }
    const kol::RefCounterPtr<kol::TParticleEmitter> emitter = CopyNewEmitter(name, pool);
    if (emitter) {
        pool.push_back(emitter);
    }
    return emitter;
}

// Copied from the pool's first emitter when there is one, so that the screen
// is searched once per name.
kol::RefCounterPtr<kol::TParticleEmitter> CellDrawerEffect::CopyNewEmitter(const std::string& name,
                                                                           const Pool& pool) const {
    kol::RefCounterPtr<kol::TParticleEmitter> emitter;
    if (pool.empty()) {
        emitter = CopyEmitter(GetContext()->GetScreen(), name);
    } else {
        // The pattern may be the hidden, disabled last emitter, so the copy is unlinked from the
        // parent and enabled.
        emitter = kol::MakeRef<kol::TParticleEmitter>(*pool.front());
        emitter->SetParentLink(nullptr);
        emitter->SetEnabled(true);
    }
    if (!emitter) {
        return nullptr;
    }
    PlaceOnBoard(emitter->GetEmitter().GetPlacement(), {});
    // Each new emitter is restarted, so its elapsed time starts at zero for the joining test.
    emitter->GetEmitter().Restart();
    return emitter;
}

void CellDrawerEffect::InsertActive(const std::string& name, const kol::RefCounterPtr<Graphic>& graphic,
                                    const kol::RefCounterPtr<kol::TParticleEmitter>& emitter) {
    // The new pair goes before the first pair of the same name, or at the end when the name has
    // none.
    const auto sameName = std::find_if(active_.begin(), active_.end(),
                                       [&name](const ActiveEffect& effect) { return effect.name == name; });
    active_.insert(sameName, ActiveEffect{name, graphic, emitter});
}

bool CellDrawerEffect::Update(float dt) {
    // Pools are updated rather than pairs, so an emitter shared by several graphics advances only
    // once per frame.
    for (auto& [name, pool] : pools_) {
        UpdatePool(pool, dt);
    }
    std::erase_if(active_, [](const ActiveEffect& effect) { return !IsPlaying(*effect.emitter); });
    return true;
}

// A pool keeps its last emitter, hidden, as the pattern of the next start.
void CellDrawerEffect::UpdatePool(Pool& pool, float dt) {
    for (auto it = pool.begin(); it != pool.end();) {
        kol::TParticleEmitter& emitter = **it;
        if (!emitter.IsEnabled()) {
            ++it;
            continue;
        }
        emitter.Update(dt);
        if (IsPlaying(emitter)) {
            ++it;
        } else if (pool.size() == 1) {
            emitter.SetEnabled(false);
            ++it;
        } else {
            it = pool.erase(it);
        }
    }
}

void CellDrawerEffect::Draw() {
    for (const ActiveEffect& effect : active_) {
        // The one emitter is moved before each draw, so its particles are drawn at each of its
        // graphics.
        PlaceAtGraphic(*effect.emitter, *effect.graphic);
        effect.emitter->Draw();
    }
}

const CellDrawerEffect::Pool* CellDrawerEffect::FindPool(const std::string& name) const {
    const auto found = pools_.find(name);
    return found == pools_.end() ? nullptr : &found->second;
}

kol::RefCounterPtr<CellDrawerEffect> GetFieldEffectDrawer(
    const kol::RefCounterPtr<FieldDrawContext>& context) {
    FieldDrawer& field = context->GetFieldDrawer();
    kol::RefCounterPtr<CellDrawerEffect> drawer;
    // The effect drawer sits at no cell; when none is found it is made and added to layer 7.
    if (!FindCellDrawerAt(field, kNoCellPosition, drawer)) {
        drawer = kol::MakeRef<CellDrawerEffect>(context);
        field.Add(drawer, CellDrawerEffect::kFieldLayer);
    }
    return drawer;
}

}  // namespace Ombrion
