/*
 * Drives one sound event's playback and fade. Start and Stop tell the implementation and fire
 * events to the sinks. UpdateFade, called per frame, moves fadeLevel_ toward 0 or 1 and reapplies
 * the volume. ApplyVolume scales that level by the channel's current volume.
 */
#include "engine/media/CadiSound.h"

#include <algorithm>

#include "engine/core/base/Log.h"
#include "engine/media/Sound.h"

namespace kol {

namespace {

constexpr float kLongestFadeStep = 0.1f;

}  // namespace

CadiSound::CadiSound(std::string eventName, int channel, std::unique_ptr<impl::CadiSoundImpl> implementation)
    : eventName_(std::move(eventName)), channel_(channel), impl_(std::move(implementation)) {}

void CadiSound::Start(bool fadeIn) {
    fadingIn_ = fadeIn;
    if (fadeIn) {
        fadeLevel_ = 0.0f;
    }
    ApplyVolume();
    impl_->Play();
    Fire(&CadiSoundEventSink::OnCadiSoundStarted, this);
    GetSoundDebugLog(LogSeverityInfo) << eventName_;
    // stopped_ is cleared last, so a restarted sound can be stopped again.
    stopped_ = false;
}

void CadiSound::Stop() {
    if (stopped_) {
        return;
    }
    stopped_ = true;
    impl_->Stop();
    Fire(&CadiSoundEventSink::OnCadiSoundStopped, this);
    GetSoundDebugLog(LogSeverityInfo) << eventName_ << " stop.";
}

void CadiSound::ApplyVolume() {
    const float channelVolume = Sound::GetInstance()->GetChannelVolume(channel_);
    impl_->SetVolume(fadeLevel_ * channelVolume);
}

bool CadiSound::UpdateFade(float seconds) {
    if (!fadingIn_ && !fadingOut_) {
        return true;
    }
    // Capping the step keeps a long frame from jumping the fade: 0.5 seconds counts as 0.1, moving
    // the level by 0.1 / 5 = 0.02.
    const float step = std::min(seconds, kLongestFadeStep);
    // A fade-out wins when both flags are set.
    if (fadingOut_) {
        fadeLevel_ = std::max(fadeLevel_ - step / kFadeSeconds, 0.0f);
        ApplyVolume();
        return fadeLevel_ > 0.0f;
    }
    fadeLevel_ = std::min(fadeLevel_ + step / kFadeSeconds, 1.0f);
    ApplyVolume();
    if (fadeLevel_ >= 1.0f) {
        fadingIn_ = false;
    }
    return true;
}

}  // namespace kol
