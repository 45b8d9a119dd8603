#pragma once

#include <string>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/media/CadiSound.h"
#include "engine/media/CadiSoundEventSink.h"
#include "engine/screens/ScreenEventSink.h"
#include "engine/ui/TObject.h"

namespace kol {

// A named sound event on a screen; it draws nothing. Keys: "PlayOnLoad"
// (false: start whenever the screen becomes active) and "Event" (else the
// element's own text, so that a "Sound" child may simply hold the name). A
// sound started for the active screen only stops at once when the screen
// goes inactive.
class TSound : public TObjectBase, public ScreenEventSink, public CadiSoundEventSink {
public:
    TSound(Screen& screen, const RefCounterPtr<SettingsNode>& settings);
    // The same screen, settings and flags, not playing.
    TSound(const TSound& other);
    TSound& operator=(const TSound&) = delete;
    // Stops a playing sound at once.
    ~TSound() override;

    // False while a sound of this object plays, when the event gives no
    // sound, or when activeOnly is set and the screen is not active.
    bool Play(bool activeOnly);
    bool IsPlaying() const { return playing_.Get() != nullptr; }
    const std::string& GetEvent() const { return event_; }
    bool IsPlayOnLoad() const { return playOnLoad_; }

    void OnScreenActivated(Screen* screen) override;
    void OnScreenDeactivated(Screen* screen) override;
    void OnCadiSoundStopped(CadiSound* sound) override;
    void OnCadiSoundStarted(CadiSound* /*sound*/) override {}

private:
    void StopNow();

    bool playOnLoad_;
    std::string event_;
    bool activeOnly_ = true;
    RefCounterPtr<CadiSound> playing_;
    EventSubscription soundSubscription_;
    EventSubscription screenSubscription_;
};

// A sound whose event is the screen music from the moment its screen is
// shown until its close transition starts.
class TMusic : public TSound {
public:
    using TSound::TSound;

    void OnScreenShown(Screen* screen) override;
    void OnScreenHidden(Screen* screen) override;
};

}  // namespace kol
