#pragma once

#include <string>
#include <vector>

#include "engine/media/AudioFactory.h"

namespace kol::impl {

// How the files of a sound event turn into players.
class CadiSoundImpl {
public:
    virtual ~CadiSoundImpl() = default;

    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    // The channel-and-fade factor of the owning sound.
    virtual void SetVolume(float volume) = 0;
    virtual bool IsPlaying() = 0;
    virtual bool IsFinished() = 0;
    virtual void Update(float seconds) = 0;
};

// An event without files: finished from the start.
class SilentCadiSound : public CadiSoundImpl {
public:
    void Play() override {}
    void Pause() override {}
    void Stop() override {}
    void SetVolume(float /*volume*/) override {}
    bool IsPlaying() override { return false; }
    bool IsFinished() override { return true; }
    void Update(float /*seconds*/) override {}
};

// One file in one player, which loops by itself when asked.
class SimpleCadiSound : public CadiSoundImpl {
public:
    // Throws when the file cannot be played.
    SimpleCadiSound(AudioFactory& factory, const std::string& fileName, bool loop, float eventVolume);

    void Play() override;
    void Pause() override;
    void Stop() override;
    void SetVolume(float volume) override;
    bool IsPlaying() override;
    bool IsFinished() override;
    void Update(float /*seconds*/) override {}

private:
    RefCounterPtr<AudioPlayer> player_;
    std::string fileName_;
    float eventVolume_;
    bool playing_ = false;
};

// A sequence of files played one after another, optionally cross-fading each
// into the next and starting again from the first.
class MultiCadiSound : public CadiSoundImpl {
public:
    MultiCadiSound(const RefCounterPtr<AudioFactory>& factory, std::vector<std::string> files, bool loop,
                   int fadeMode, float eventVolume);

    void Play() override;
    void Pause() override;
    void Stop() override;
    void SetVolume(float volume) override;
    bool IsPlaying() override;
    bool IsFinished() override;
    void Update(float seconds) override;

    // For tests: the share of the current player in a cross-fade.
    float GetCrossLevel() const { return crossLevel_; }

private:
    void ApplyVolumes();
    bool IsCurrentDone();
    // The cross-fade window of a player: 5 seconds, or in a looping sequence
    // half a shorter file.
    float FadeWindow(AudioPlayer& player) const;
    void ReleaseOutgoing();

    RefCounterPtr<AudioFactory> factory_;
    std::vector<std::string> files_;
    bool loop_;
    int fadeMode_;
    float eventVolume_;
    float externalVolume_ = 1.0f;
    float crossLevel_ = 1.0f;
    RefCounterPtr<AudioPlayer> current_;
    RefCounterPtr<AudioPlayer> outgoing_;
    int index_ = -1;
    bool playing_ = false;
};

// Stores a player of the file in the holder; throws "Sound file absent or
// invalid: '<file>'." when there is none.
void CreatePlayerOrThrow(AudioFactory& factory, RefCounterPtr<AudioPlayer>& holder,
                         const std::string& fileName);
// The same, writing the error to the sound log and answering false.
bool CreatePlayerOrLog(AudioFactory& factory, RefCounterPtr<AudioPlayer>& holder,
                       const std::string& fileName);

}  // namespace kol::impl
