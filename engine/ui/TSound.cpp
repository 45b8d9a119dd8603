/*
 * Plays one named sound event through the screen's sound engine and keeps the playing instance in
 * playing_. It subscribes to that instance, so OnCadiSoundStopped can drop it when it ends. A
 * screen subscription starts PlayOnLoad sounds on activation and stops active-only sounds on
 * deactivation.
 */
#include "engine/ui/TSound.h"

#include "engine/screens/Screen.h"

namespace kol {

namespace {

std::string ReadEvent(const SettingsNode& settings) {
    const std::string event = settings.GetString("Event");
    // An empty "Event" falls back to the node's own value.
    return event.empty() ? settings.GetString("") : event;
}

}  // namespace

TSound::TSound(Screen& screen, const RefCounterPtr<SettingsNode>& settings)
    : TObjectBase(screen, settings),
      playOnLoad_(settings->GetBool("PlayOnLoad", false)),
      event_(ReadEvent(*settings)),
      screenSubscription_(screen.GetEventSource(), this) {}

TSound::TSound(const TSound& other)
    : TObjectBase(other),
      ScreenEventSink(other),
      CadiSoundEventSink(other),
      playOnLoad_(other.playOnLoad_),
      event_(other.event_),
      activeOnly_(other.activeOnly_),
      screenSubscription_(GetScreen().GetEventSource(), this) {}

TSound::~TSound() {
    // The screen subscription goes first, so no screen event arrives while the sound stops.
    screenSubscription_.Reset();
    Stop();
}

bool TSound::Play(bool activeOnly) {
    activeOnly_ = true;
    if (playing_ || (activeOnly && !GetScreen().IsActive())) {
        return false;
    }
    // The engine returns null when nothing plays for the event.
    CadiSound* sound = GetScreen().GetContext().GetSoundEngine().Play(event_);
    if (sound == nullptr) {
        return false;
    }
    playing_ = RefCounterPtr<CadiSound>(sound);
    activeOnly_ = activeOnly;
    // The subscription lets a sound that ends on its own clear playing_.
    soundSubscription_ = EventSubscription(*playing_, this);
    return true;
}

void TSound::Stop() {
    if (!playing_) {
        return;
    }
    // Stopping tells this object, which then lets the sound go.
    const RefCounterPtr<CadiSound> sound = playing_;
    // With fading off, Stop ends the sound at once.
    sound->SetFadingOut(false);
    sound->Stop();
    soundSubscription_.Reset();
    playing_.Reset();
}

void TSound::OnScreenActivated(Screen* /*screen*/) {
    if (playOnLoad_) {
        Play(true);
    }
}

void TSound::OnScreenDeactivated(Screen* /*screen*/) {
    if (activeOnly_) {
        Stop();
    }
}

void TSound::OnCadiSoundStopped(CadiSound* sound) {
    // Only the sound this object started clears its state.
    if (sound == playing_.Get()) {
        soundSubscription_.Reset();
        playing_.Reset();
    }
}

}  // namespace kol
