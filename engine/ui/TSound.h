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

// A named sound event of a screen ("Event", or the element's own text): it
// plays on request through the screen's sound engine, at most one instance
// at a time. With "PlayOnLoad" it starts whenever the screen becomes active;
// a sound started for the active screen only stops when the screen stops
// being active. It draws nothing.
class TSound : public TObjectBase, public ScreenEventSink, public CadiSoundEventSink {
public:
    TSound(Screen& screen, const RefCounterPtr<SettingsNode>& settings);
    // The same screen, settings and event, not playing.
    TSound(const TSound& other);
    // Stops its sound at once.
    ~TSound() override;
    TSound& operator=(const TSound&) = delete;

    // Starts the event; false when a sound of it already plays, when the
    // screen is not active and activeOnly is set, or when nothing plays.
    bool Play(bool activeOnly);
    // Stops the playing sound at once, without a fade.
    void Stop();
    bool IsPlaying() const { return static_cast<bool>(playing_); }
    const std::string& GetEvent() const { return event_; }

    void OnScreenActivated(Screen* screen) override;
    void OnScreenDeactivated(Screen* screen) override;
    void OnCadiSoundStopped(CadiSound* sound) override;
    void OnCadiSoundStarted(CadiSound* /*sound*/) override {}

private:
    bool playOnLoad_;
    std::string event_;
    RefCounterPtr<CadiSound> playing_;
    bool activeOnly_ = true;
    EventSubscription soundSubscription_;
    EventSubscription screenSubscription_;
};

}  // namespace kol
