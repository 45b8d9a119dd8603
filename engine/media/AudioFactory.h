#pragma once

#include <string>

#include "engine/core/base/RefCounter.h"

namespace kol {

// One playing sound file. A player is made paused and plays only on Play.
class AudioPlayer : public RefCounter {
public:
    // Starts or resumes.
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    // Seconds; a length the file does not tell is 0. Either may be null.
    virtual bool GetPlayPosition(float* position, float* length) = 0;
    virtual bool IsFinished() = 0;
    // 0 to 1.
    virtual void SetVolume(float volume) = 0;
    virtual float GetVolume() = 0;
    virtual void SetLooped(bool looped) = 0;
    virtual bool IsLooped() = 0;
};

// Makes players of sound files under "sfx/common/".
class AudioFactory : public RefCounter {
public:
    // None when the file cannot be played.
    virtual RefCounterPtr<AudioPlayer> CreatePlayer(const std::string& fileName) = 0;
    // Loads the file into the sound library's cache without playing it.
    virtual void PreloadFile(const std::string& fileName) = 0;
};

}  // namespace kol
