#pragma once

namespace kol {

class CadiSound;

// A listener of a sound event's instance.
class CadiSoundEventSink {
public:
    virtual ~CadiSoundEventSink() = default;

    virtual void OnCadiSoundStopped(CadiSound* sound) = 0;
    virtual void OnCadiSoundStarted(CadiSound* sound) = 0;
};

}  // namespace kol
