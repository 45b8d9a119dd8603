#pragma once

#include <memory>
#include <string>

#include "engine/core/base/EventSource.h"
#include "engine/core/base/RefCounter.h"
#include "engine/media/CadiSoundEventSink.h"
#include "engine/media/CadiSoundImpl.h"

namespace kol {

// One instance of a sound event: its channel, tag and fade, over the
// implementation that plays its files.
class CadiSound : public RefCounter, public EventSourceT<CadiSoundEventSink> {
public:
    // A full fade takes this long; one step counts at most 0.1 seconds.
    static constexpr float kFadeSeconds = 5.0f;

    CadiSound(std::string eventName, int channel, std::unique_ptr<impl::CadiSoundImpl> implementation);

    // Applies the volume, plays, and tells the listeners; with fade in the
    // sound rises from silence over five seconds.
    void Start(bool fadeIn);
    // Stops at once; a second stop does nothing.
    void Stop();
    // The fade level times the channel's volume, to the implementation.
    void ApplyVolume();
    // Advances a fade; false once a fade-out has reached silence.
    bool UpdateFade(float seconds);

    const std::string& GetEventName() const { return eventName_; }
    int GetChannel() const { return channel_; }
    const std::string& GetTag() const { return tag_; }
    void SetTag(const std::string& tag) { tag_ = tag; }
    bool IsFadingOut() const { return fadingOut_; }
    void SetFadingOut(bool fadingOut) { fadingOut_ = fadingOut; }
    bool IsFadingIn() const { return fadingIn_; }
    float GetFadeLevel() const { return fadeLevel_; }
    void SetFadeLevel(float level) { fadeLevel_ = level; }
    bool IsStopped() const { return stopped_; }
    impl::CadiSoundImpl& GetImpl() { return *impl_; }

private:
    std::string eventName_;
    int channel_;
    std::string tag_;
    std::unique_ptr<impl::CadiSoundImpl> impl_;
    bool stopped_ = false;
    bool fadingIn_ = false;
    bool fadingOut_ = false;
    float fadeLevel_ = 1.0f;
};

}  // namespace kol
