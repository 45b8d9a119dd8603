#pragma once

#include "engine/media/AudioFactory.h"
#include "host/sound/Engine.h"

namespace kol {

// The players of the sound engine stand-in, reading files through the
// resource loader. Without an output device there is no engine, and no
// player is ever made.
class AudioFactoryIrrKlang : public AudioFactory {
public:
    AudioFactoryIrrKlang();

    RefCounterPtr<AudioPlayer> CreatePlayer(const std::string& fileName) override;
    void PreloadFile(const std::string& fileName) override;

    bool HasEngine() const { return engine_ != nullptr; }

private:
    RefCounterPtr<host::sound::Sound> MakePausedSound(const std::string& fileName);

    RefCounterPtr<host::sound::Engine> engine_;
};

class AudioPlayerIrrKlang : public AudioPlayer {
public:
    explicit AudioPlayerIrrKlang(const RefCounterPtr<host::sound::Sound>& sound) : sound_(sound) {}

    void Play() override { sound_->SetIsPaused(false); }
    void Stop() override { sound_->Stop(); }
    void Pause() override { sound_->SetIsPaused(true); }
    bool GetPlayPosition(float* position, float* length) override;
    bool IsFinished() override { return sound_->IsFinished(); }
    void SetVolume(float volume) override { sound_->SetVolume(volume); }
    float GetVolume() override { return sound_->GetVolume(); }
    void SetLooped(bool looped) override { sound_->SetIsLooped(looped); }
    bool IsLooped() override { return sound_->IsLooped(); }

private:
    RefCounterPtr<host::sound::Sound> sound_;
};

}  // namespace kol
