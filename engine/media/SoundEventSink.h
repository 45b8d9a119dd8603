#pragma once

namespace kol {

class Sound;

// A listener of the sound switch and the volume channels. Fired only while
// sound hardware is present.
class SoundEventSink {
public:
    virtual ~SoundEventSink() = default;

    virtual void OnSoundStateChanged(Sound* /*sound*/) {}
    // A factor of the channel changed.
    virtual void OnSoundVolumeChanged(Sound* /*sound*/, int /*channel*/) {}
};

}  // namespace kol
