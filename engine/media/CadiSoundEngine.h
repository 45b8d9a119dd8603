#pragma once

#include <string>
#include <vector>

#include "engine/core/base/EventJunctionEventSink.h"
#include "engine/core/base/EventSource.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/media/CadiSound.h"
#include "engine/media/CadiSoundLibrary.h"
#include "engine/media/SoundEventSink.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowEventSink.h"

namespace kol {

// Chooses live sounds.
class CadiSoundPredicate {
public:
    virtual ~CadiSoundPredicate() = default;
    virtual bool Matches(CadiSound& sound) const = 0;
};

class CadiSoundPredicateForEvent : public CadiSoundPredicate {
public:
    explicit CadiSoundPredicateForEvent(std::string eventName) : eventName_(std::move(eventName)) {}
    bool Matches(CadiSound& sound) const override { return sound.GetEventName() == eventName_; }

private:
    std::string eventName_;
};

class CadiSoundPredicateWithTag : public CadiSoundPredicate {
public:
    explicit CadiSoundPredicateWithTag(std::string tag) : tag_(std::move(tag)) {}
    bool Matches(CadiSound& sound) const override { return sound.GetTag() == tag_; }

private:
    std::string tag_;
};

// Fading out or finished; with negate, neither.
class CadiSoundPredicateFinishing : public CadiSoundPredicate {
public:
    explicit CadiSoundPredicateFinishing(bool negate) : negate_(negate) {}
    bool Matches(CadiSound& sound) const override {
        return (sound.IsFadingOut() || sound.GetImpl().IsFinished()) != negate_;
    }

private:
    bool negate_;
};

// The one way to play sound events: keeps every live sound, advances players
// and fades once per main-loop step, lets finished and faded sounds go,
// pauses with the window, stops everything when sound is switched off and
// re-levels a channel's sounds when its volume changes.
class CadiSoundEngine : public RefCounter,
                        public EventSourceT<CadiSoundEventSink>,
                        public CadiSoundEventSink,
                        public SoundEventSink,
                        public WindowEventSink,
                        public impl::EventJunctionEventSink {
public:
    // Throws when the sound events cannot be read.
    explicit CadiSoundEngine(const RefCounterPtr<Window>& window);
    // Over a library made by the caller (tests).
    CadiSoundEngine(const RefCounterPtr<Window>& window, CadiSoundLibrary library);
    ~CadiSoundEngine() override;

    // Creates and starts the event's sound. The engine's live list holds the
    // only reference; a caller that keeps the sound adds its own. None for an
    // empty name, while sound is off, or when the library gives none.
    CadiSound* Play(const std::string& eventName);
    // Creates the sound without starting it; false when none was made.
    bool CreateSound(const std::string& eventName, RefCounterPtr<CadiSound>& out);
    // Stops every live sound of the event at once, without fade.
    void StopEvent(const std::string& eventName);
    void StopAll();
    // Appends the live sounds that match and are neither fading out nor finished.
    void FindSounds(const CadiSoundPredicate& predicate, std::vector<RefCounterPtr<CadiSound>>& out);
    // Pausing remembers the sounds that were playing; resuming plays only those.
    void SetPaused(bool paused);

    CadiSoundLibrary& GetLibrary() { return library_; }
    size_t GetLiveSoundCount() const { return liveSounds_.size(); }

    void OnCadiSoundStopped(CadiSound* sound) override;
    void OnCadiSoundStarted(CadiSound* sound) override;
    void OnSoundStateChanged(Sound* sound) override;
    void OnSoundVolumeChanged(Sound* sound, int channel) override;
    void OnActivityChanged(Window* window) override;
    void OnUpdate(ScreenManager* manager, float seconds) override;

private:
    void Subscribe();

    RefCounterPtr<Window> window_;
    bool enabled_;
    CadiSoundLibrary library_;
    std::vector<RefCounterPtr<CadiSound>> liveSounds_;
    std::vector<RefCounterPtr<CadiSound>> pausedSounds_;
    EventSubscription soundSubscription_;
    EventSubscription junctionSubscription_;
    EventSubscription windowSubscription_;
};

// Batches starts and stops with fades; lives on the caller's stack: made
// empty, filled, committed, destroyed. Sounds it created and never started
// are stopped when it goes.
class CadiSoundTransaction {
public:
    explicit CadiSoundTransaction(CadiSoundEngine& engine) : engine_(engine) {}
    CadiSoundTransaction(const CadiSoundTransaction&) = delete;
    CadiSoundTransaction& operator=(const CadiSoundTransaction&) = delete;
    ~CadiSoundTransaction();

    // Keeps a live sound of the event playing (tagged), or queues a new one
    // to fade in; cancels a queued stop of the event.
    void PlayWithTag(const std::string& tag, const std::string& eventName);
    // Drops queued starts with the tag and queues fade-outs of live ones.
    void StopWithTag(const std::string& tag);
    void Commit();

private:
    struct Entry {
        RefCounterPtr<CadiSound> sound;
        bool fade;
    };

    CadiSoundEngine& engine_;
    std::vector<Entry> starts_;
    std::vector<Entry> stops_;
};

}  // namespace kol
