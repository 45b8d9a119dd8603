#pragma once

#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/ui/TimelineObject.h"

namespace Ombrion {

class FieldDrawContext;

// The effect track of a board animation: plays and stops the sound events
// its key frames name on the board screen's sound engine, and starts their
// particle effects on the animated graphic through the field's effect drawer.
class CellTimelineEffect : public kol::TimelineEffect {
public:
    CellTimelineEffect(const kol::RefCounterPtr<FieldDrawContext>& context,
                       const kol::RefCounterPtr<kol::TimelineSpriteCapableGraphic>& graphic);

    // A sound name beginning with "~" stops the event named by the rest; an
    // empty name does nothing. Entries of other kinds are ignored.
    void PlayEffects(const std::vector<kol::EffectRecord>& records) override;

    const kol::RefCounterPtr<kol::TimelineSpriteCapableGraphic>& GetGraphic() const { return graphic_; }

private:
    void PlaySound(const std::string& name) const;

    kol::RefCounterPtr<FieldDrawContext> context_;
    kol::RefCounterPtr<kol::TimelineSpriteCapableGraphic> graphic_;
};

}  // namespace Ombrion
