/*
 * Turns effect records into sound calls and running particle-emitter clones. PlayEffects sends
 * each record by its type; a particle record searches the screen's list depth first for the first
 * emitter object with that id, clones it, starts the clone, anchors it through the censor to the
 * animated graphic, and appends it both to the list and to running_. Each screen update withdraws
 * the clones whose emitter has stopped, and destruction withdraws the ones still running after
 * dropping the screen subscription.
 */
#include "engine/ui/TimelineEffectTObject.h"

#include <functional>

#include "engine/media/ParticleEmitter.h"
#include "engine/screens/Screen.h"
#include "engine/ui/TObjectContainer.h"

namespace kol {

namespace {

// Null when the object has no graphic or its graphic is not a particle emitter.
ParticleEmitter* GetEmitter(TObject& object) {
    return dynamic_cast<ParticleEmitter*>(object.GetGraphic());
}

// Visits the particle-emitter objects of the list depth first, entering
// panels where they stand, until the visitor answers true.
bool VisitEmitterObjects(const TObjectList& list, const std::function<bool(TObject&)>& visit) {
    // Each object is offered to the visitor before its own children, so an emitter that stands
    // earlier in the outer list is found before one inside a later panel.
    for (const RefCounterPtr<TObjectBase>& object : list.GetObjects()) {
        TObject* visible = object->AsTObject();
        if (visible != nullptr && GetEmitter(*visible) != nullptr && visit(*visible)) {
            return true;
        }
        const auto* container = dynamic_cast<const TObjectContainer*>(object.Get());
        if (container != nullptr && VisitEmitterObjects(container->GetChildList(), visit)) {
            return true;
        }
    }
    return false;
}

}  // namespace

TimelineEffectTObject::TimelineEffectTObject(const RefCounterPtr<Graphic>& graphic,
                                             const RefCounterPtr<TObjectList>& objects)
    : objects_(objects),
      graphic_(graphic),
      censor_(graphic),
      screenSubscription_(objects->GetScreen().GetEventSource(), this) {}

TimelineEffectTObject::~TimelineEffectTObject() {
    // The subscription is reset first, so no screen update reaches this object while its clones
    // are being withdrawn.
    screenSubscription_.Reset();
    for (const RefCounterPtr<TObject>& clone : running_) {
        Withdraw(*clone);
    }
}

void TimelineEffectTObject::PlayEffects(const std::vector<EffectRecord>& records) {
    for (const EffectRecord& record : records) {
        if (record.type == EffectRecord::kSound) {
            PlaySoundEffect(record.name);
        } else if (record.type == EffectRecord::kParticle) {
            PlayParticleEffect(record.name);
        }
    }
}

void TimelineEffectTObject::PlaySoundEffect(const std::string& name) {
    if (name.empty()) {
        return;
    }
    CadiSoundEngine& sounds = objects_->GetScreen().GetContext().GetSoundEngine();
    // A leading '~' stops the event named by the rest of the string, so "~hit" stops "hit".
    if (name.front() == '~') {
        sounds.StopEvent(name.substr(1));
    } else {
        sounds.Play(name);
    }
}

void TimelineEffectTObject::PlayParticleEffect(const std::string& name) {
    TObject* found = nullptr;
    // The visitor answers true only on the first id match, which ends the search; with no match,
    // found stays null and nothing plays.
    VisitEmitterObjects(*objects_, [&](TObject& object) {
        if (object.GetId() != name) {
            return false;
        }
        found = &object;
        return true;
    });
    if (found == nullptr) {
        return;
    }
    // Only the clone is enabled and started, and the template object stays as it was; a clone
    // whose graphic is not an emitter is dropped.
    RefCounterPtr<TObject> clone = found->Clone();
    ParticleEmitter* emitter = GetEmitter(*clone);
    if (emitter == nullptr) {
        return;
    }
    clone->SetEnabled(true);
    emitter->SetEmitting(true);
    // The censor over the animated graphic anchors the clone's placement to that graphic.
    emitter->GetPlacement().anchorProvider = &censor_;
    running_.push_back(clone);
    objects_->InsertObjectsBefore({clone}, nullptr);
}

void TimelineEffectTObject::ListParticleEffects(std::vector<std::string>& names) const {
    // Answering false keeps the walk going, so every emitter id is collected, including
    // duplicates.
    VisitEmitterObjects(*objects_, [&names](TObject& object) {
        names.push_back(object.GetId());
        return false;
    });
}

void TimelineEffectTObject::OnScreenUpdate(Screen* /*screen*/, float /*seconds*/) {
    // A clone stays while its emitter plays; any other clone is withdrawn and erased in the same
    // pass.
    std::erase_if(running_, [this](const RefCounterPtr<TObject>& clone) {
        ParticleEmitter* emitter = GetEmitter(*clone);
        if (emitter != nullptr && emitter->IsPlaying()) {
            return false;
        }
        Withdraw(*clone);
        return true;
    });
}

void TimelineEffectTObject::Withdraw(TObject& clone) {
    ParticleEmitter* emitter = GetEmitter(clone);
    // The anchor is cleared only while it still points at this object's censor, so an anchor set
    // elsewhere is left alone.
    if (emitter != nullptr && emitter->GetPlacement().anchorProvider == &censor_) {
        emitter->GetPlacement().anchorProvider = nullptr;
    }
    objects_->Remove(clone);
}

}  // namespace kol
