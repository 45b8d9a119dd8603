#include "engine/ui/TSound.h"

#include "engine/media/CadiSoundEngine.h"
#include "engine/media/ScreenMusic.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/Screen.h"

namespace kol {

namespace {

std::string ReadEvent(const SettingsNode& settings) {
    std::string event = settings.GetString("Event");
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
      ScreenEventSink(),
      CadiSoundEventSink(),
      playOnLoad_(other.playOnLoad_),
      event_(other.event_),
      activeOnly_(other.activeOnly_),
      screenSubscription_(GetScreen().GetEventSource(), this) {}

TSound::~TSound() {
    screenSubscription_.Reset();
    StopNow();
}

bool TSound::Play(bool activeOnly) {
    activeOnly_ = true;
    if (IsPlaying() || (activeOnly && !GetScreen().IsActive())) {
        return false;
    }
    CadiSound* sound = GetScreen().GetContext().GetSoundEngine().Play(event_);
    if (sound == nullptr) {
        return false;
    }
    playing_ = RefCounterPtr<CadiSound>(sound);
    activeOnly_ = activeOnly;
    soundSubscription_ = EventSubscription(*sound, this);
    return true;
}

void TSound::OnScreenActivated(Screen* /*screen*/) {
    if (playOnLoad_) {
        Play(true);
    }
}

void TSound::OnScreenDeactivated(Screen* /*screen*/) {
    if (activeOnly_) {
        StopNow();
    }
}

void TSound::OnCadiSoundStopped(CadiSound* sound) {
    if (sound != playing_.Get()) {
        return;
    }
    soundSubscription_.Reset();
    playing_.Reset();
}

void TSound::StopNow() {
    soundSubscription_.Reset();
    const RefCounterPtr<CadiSound> sound = std::move(playing_);
    if (sound) {
        sound->SetFadingOut(false);
        sound->Stop();
    }
}

void TMusic::OnScreenShown(Screen* /*screen*/) {
    GetScreen().GetContext().GetScreenMusic().Push(GetEvent());
}

void TMusic::OnScreenHidden(Screen* /*screen*/) {
    GetScreen().GetContext().GetScreenMusic().Pop();
}

}  // namespace kol
