/*
 * Routes the effect records of a timeline animation. Sound records go to the screen's sound
 * engine, and particle records go to the field's effect drawer on the animated graphic.
 */
#include "game/board/cells/CellTimelineEffect.h"

#include "engine/media/CadiSoundEngine.h"
#include "game/board/cells/CellDrawerEffect.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/MatchResourceScreen.h"

namespace Ombrion {

CellTimelineEffect::CellTimelineEffect(const kol::RefCounterPtr<FieldDrawContext>& context,
                                       const kol::RefCounterPtr<kol::TimelineSpriteCapableGraphic>& graphic)
    : context_(context), graphic_(graphic) {}

void CellTimelineEffect::PlayEffects(const std::vector<kol::EffectRecord>& records) {
    for (const kol::EffectRecord& record : records) {
        if (record.type == kol::EffectRecord::kSound) {
            PlaySound(record.name);
        } else if (record.type == kol::EffectRecord::kParticle) {
            // The particle effect is attached to graphic_, the sprite this track was made for.
            GetFieldEffectDrawer(context_)->Play(record.name, graphic_);
        }
    }
}

void CellTimelineEffect::PlaySound(const std::string& name) const {
    if (name.empty()) {
        return;
    }
    kol::CadiSoundEngine& sounds = context_->GetScreen().GetContext().GetSoundEngine();
    // For example, "~Loop" stops the event "Loop" rather than playing a sound named "~Loop".
    if (name.front() == '~') {
        sounds.StopEvent(name.substr(1));
        return;
    }
    sounds.Play(name);
}

}  // namespace Ombrion
