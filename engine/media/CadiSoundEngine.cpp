/*
 * Keeps every live sound event made through the library and starts and stops them. It keeps them
 * in step with the global sound state, the window's activity and per-frame updates. The engine is
 * a sink of each live sound and passes its start and stop events on to its own sinks. OnUpdate
 * advances each sound and drops the ones that have finished or faded out. CadiSoundTransaction
 * gathers tagged starts and stops and applies them together on Commit; starts never committed are
 * stopped when it is destroyed.
 */
#include "engine/media/CadiSoundEngine.h"

#include "engine/core/base/EventJunction.h"
#include "engine/media/Sound.h"

namespace kol {

namespace {

// Clears a pending fade-out first, so the sound stops now instead of fading.
void StopAtOnce(CadiSound& sound) {
    sound.SetFadingOut(false);
    sound.Stop();
}

}  // namespace

CadiSoundEngine::CadiSoundEngine(const RefCounterPtr<Window>& window)
    : window_(window), enabled_(Sound::GetInstance()->IsEnabled()) {
    Subscribe();
}

CadiSoundEngine::CadiSoundEngine(const RefCounterPtr<Window>& window, CadiSoundLibrary library)
    : window_(window), enabled_(Sound::GetInstance()->IsEnabled()), library_(std::move(library)) {
    Subscribe();
}

void CadiSoundEngine::Subscribe() {
    soundSubscription_ = EventSubscription(*Sound::GetInstance(), this);
    junctionSubscription_ = EventSubscription(*impl::EventJunction::GetInstance(), this);
    windowSubscription_ = EventSubscription(*window_, this);
}

CadiSoundEngine::~CadiSoundEngine() {
    // Sinks are removed before the lists drop their references, so no sound calls back into the
    // engine while it is destroyed.
    for (const RefCounterPtr<CadiSound>& sound : liveSounds_) {
        sound->RemoveSink(this);
    }
    DestroyRefCounterPtrVector(pausedSounds_);
    DestroyRefCounterPtrVector(liveSounds_);
}

CadiSound* CadiSoundEngine::Play(const std::string& eventName) {
    RefCounterPtr<CadiSound> sound;
    if (!CreateSound(eventName, sound)) {
        return nullptr;
    }
    sound->Start(false);
    return sound.Get();
}

bool CadiSoundEngine::CreateSound(const std::string& eventName, RefCounterPtr<CadiSound>& out) {
    // Nothing is made while sound is off or for an empty name. A sound that is made is live and
    // watched but not started.
    if (eventName.empty() || !enabled_) {
        return false;
    }
    out = library_.CreateSound(eventName);
    if (!out) {
        return false;
    }
    PushBackRefPtr(liveSounds_, out);
    out->AddSink(this);
    return true;
}

void CadiSoundEngine::StopEvent(const std::string& eventName) {
    // Iterates a copy, because stopping fires events whose handlers may change liveSounds_.
    const std::vector<RefCounterPtr<CadiSound>> sounds = liveSounds_;
    for (const RefCounterPtr<CadiSound>& sound : sounds) {
        if (sound->GetEventName() == eventName) {
            StopAtOnce(*sound);
        }
    }
}

void CadiSoundEngine::StopAll() {
    const std::vector<RefCounterPtr<CadiSound>> sounds = liveSounds_;
    for (const RefCounterPtr<CadiSound>& sound : sounds) {
        StopAtOnce(*sound);
    }
}

void CadiSoundEngine::FindSounds(const CadiSoundPredicate& predicate,
                                 std::vector<RefCounterPtr<CadiSound>>& out) {
    const CadiSoundPredicateFinishing lively(true);
    for (const RefCounterPtr<CadiSound>& sound : liveSounds_) {
        if (predicate.Matches(*sound) && lively.Matches(*sound)) {
            PushBackRefPtr(out, sound);
        }
    }
}

void CadiSoundEngine::SetPaused(bool paused) {
    // Only sounds that are actually playing are paused and remembered, so resuming does not start
    // sounds that were idle.
    if (paused) {
        for (const RefCounterPtr<CadiSound>& sound : liveSounds_) {
            if (sound->GetImpl().IsPlaying()) {
                sound->GetImpl().Pause();
                PushBackRefPtr(pausedSounds_, sound);
            }
        }
        return;
    }
    for (const RefCounterPtr<CadiSound>& sound : pausedSounds_) {
        sound->GetImpl().Play();
    }
    // Emptied after resuming, so a second resume does nothing.
    DestroyRefCounterPtrVector(pausedSounds_);
}

void CadiSoundEngine::OnCadiSoundStopped(CadiSound* sound) {
    Fire(&CadiSoundEventSink::OnCadiSoundStopped, sound);
}

void CadiSoundEngine::OnCadiSoundStarted(CadiSound* sound) {
    Fire(&CadiSoundEventSink::OnCadiSoundStarted, sound);
}

void CadiSoundEngine::OnSoundStateChanged(Sound* sound) {
    const bool enabled = sound->IsEnabled();
    // Only a change matters. Turning sound off stops every live sound at once; turning it on
    // starts nothing.
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    if (!enabled_) {
        StopAll();
    }
}

void CadiSoundEngine::OnSoundVolumeChanged(Sound* /*sound*/, int channel) {
    for (const RefCounterPtr<CadiSound>& sound : liveSounds_) {
        if (sound->GetChannel() == channel) {
            sound->ApplyVolume();
        }
    }
}

void CadiSoundEngine::OnActivityChanged(Window* window) {
    // An inactive window pauses the playing sounds, and becoming active resumes exactly those.
    SetPaused(!window->IsActive());
}

void CadiSoundEngine::OnUpdate(ScreenManager* /*manager*/, float seconds) {
    // i advances only when the sound stays, since erasing shifts the next sound into slot i.
    for (size_t i = 0; i < liveSounds_.size();) {
        CadiSound& sound = *liveSounds_[i];
        impl::CadiSoundImpl& implementation = sound.GetImpl();
        implementation.Update(seconds);
        // A sound leaves when its implementation finishes or its fade-out reaches silence; Stop
        // does nothing if it already stopped.
        if (!implementation.IsFinished() && sound.UpdateFade(seconds)) {
            ++i;
            continue;
        }
        sound.Stop();
        sound.RemoveSink(this);
        liveSounds_.erase(liveSounds_.begin() + ptrdiff_t(i));
    }
}

// Each sound created for the transaction ends either started by Commit or stopped here.
CadiSoundTransaction::~CadiSoundTransaction() {
    for (const Entry& entry : starts_) {
        StopAtOnce(*entry.sound);
    }
}

void CadiSoundTransaction::PlayWithTag(const std::string& tag, const std::string& eventName) {
    // Playing an event cancels a pending stop of it. A live event is only retagged and keeps
    // playing; otherwise a new sound is made and queued to start with a fade-in on Commit.
    std::erase_if(stops_, [&](const Entry& entry) { return entry.sound->GetEventName() == eventName; });
    std::vector<RefCounterPtr<CadiSound>> playing;
    engine_.FindSounds(CadiSoundPredicateForEvent(eventName), playing);
    if (!playing.empty()) {
        for (const RefCounterPtr<CadiSound>& sound : playing) {
            sound->SetTag(tag);
        }
        return;
    }
    RefCounterPtr<CadiSound> sound;
    if (engine_.CreateSound(eventName, sound)) {
        sound->SetTag(tag);
        starts_.push_back({sound, true});
    }
}

void CadiSoundTransaction::StopWithTag(const std::string& tag) {
    // A pending start with the tag is dropped and its sound stopped at once. Live sounds with the
    // tag are queued to fade out on Commit.
    std::erase_if(starts_, [&](const Entry& entry) {
        if (entry.sound->GetTag() != tag) {
            return false;
        }
        StopAtOnce(*entry.sound);
        return true;
    });
    std::vector<RefCounterPtr<CadiSound>> tagged;
    engine_.FindSounds(CadiSoundPredicateWithTag(tag), tagged);
    for (const RefCounterPtr<CadiSound>& sound : tagged) {
        stops_.push_back({sound, true});
    }
}

void CadiSoundTransaction::Commit() {
    // Stops go before starts, so a tag moved from one event to another fades the old one out while
    // the new one fades in.
    for (const Entry& entry : stops_) {
        entry.sound->SetFadingOut(entry.fade);
        if (!entry.fade) {
            entry.sound->Stop();
        }
    }
    stops_.clear();
    for (const Entry& entry : starts_) {
        entry.sound->Start(entry.fade);
    }
    starts_.clear();
}

}  // namespace kol
