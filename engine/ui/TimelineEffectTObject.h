#pragma once

#include <string>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/graphics/Graphic.h"
#include "engine/graphics/GraphicPosPositionCensor.h"
#include "engine/screens/ScreenEventSink.h"
#include "engine/ui/TObjectList.h"
#include "engine/ui/TimelineObject.h"

namespace kol {

// Plays effect records on a screen: sound events through the screen's sound
// engine, and particle effects as clones of the screen's particle-emitter
// T-objects (those whose graphic is a particle emitter), found by id also
// inside panels. A clone is placed relative to the animated graphic, added
// to the end of the screen's list, and taken out again at the first screen
// update after its effect has ended. The template object is never started.
class TimelineEffectTObject : public TimelineEffect, public ScreenEventSink {
public:
    TimelineEffectTObject(const RefCounterPtr<Graphic>& graphic, const RefCounterPtr<TObjectList>& objects);
    // Takes every clone still running out of the screen's list.
    ~TimelineEffectTObject() override;
    TimelineEffectTObject(const TimelineEffectTObject&) = delete;
    TimelineEffectTObject& operator=(const TimelineEffectTObject&) = delete;

    void PlayEffects(const std::vector<EffectRecord>& records) override;
    // The ids of the screen's particle-emitter objects, panels included, in list order.
    void ListParticleEffects(std::vector<std::string>& names) const override;
    void OnScreenUpdate(Screen* screen, float seconds) override;

    const std::vector<RefCounterPtr<TObject>>& GetRunningEffects() const { return running_; }

private:
    void PlaySoundEffect(const std::string& name);
    void PlayParticleEffect(const std::string& name);
    void Withdraw(TObject& clone);

    RefCounterPtr<TObjectList> objects_;
    RefCounterPtr<Graphic> graphic_;
    GraphicPosPositionCensor censor_;
    std::vector<RefCounterPtr<TObject>> running_;
    EventSubscription screenSubscription_;
};

}  // namespace kol
