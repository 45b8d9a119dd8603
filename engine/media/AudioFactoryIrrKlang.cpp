/*
 * Wraps the host sound engine. The factory makes one engine when constructed and gives it a
 * FileFactory, so files load through it. Each sound is made paused and 2D. A player only forwards
 * its calls to that sound. Preloading makes the same paused sound and lets the reference go.
 */
#include "engine/media/AudioFactoryIrrKlang.h"

#include "engine/media/FileFactory.h"

namespace kol {

namespace {

// The output driver and option set the engine is made with.
constexpr int kOutputDriver = 3;
constexpr int kEngineOptions = 0x3D;

}  // namespace

AudioFactoryIrrKlang::AudioFactoryIrrKlang()
    : engine_(host::sound::Engine::Create(kOutputDriver, kEngineOptions, nullptr, "1.4.0")) {
    if (engine_) {
        engine_->AddFileFactory(MakeRef<FileFactory>());
    }
}

// Yields null without an engine or when Play2D makes no sound. The sound starts paused, so nothing
// is heard until the player's Play.
RefCounterPtr<host::sound::Sound> AudioFactoryIrrKlang::MakePausedSound(const std::string& fileName) {
    if (!engine_) {
        return nullptr;
    }
    RefCounterPtr<host::sound::Sound> sound =
        engine_->Play2D(fileName, false, true, true, host::sound::StreamMode::Automatic, false);
    engine_->Update();
    return sound;
}

RefCounterPtr<AudioPlayer> AudioFactoryIrrKlang::CreatePlayer(const std::string& fileName) {
    RefCounterPtr<host::sound::Sound> sound = MakePausedSound(fileName);
    if (!sound) {
        return nullptr;
    }
    return MakeRef<AudioPlayerIrrKlang>(sound);
}

void AudioFactoryIrrKlang::PreloadFile(const std::string& fileName) {
    MakePausedSound(fileName);
}

bool AudioPlayerIrrKlang::GetPlayPosition(float* position, float* length) {
    if (position != nullptr) {
        *position = float(sound_->GetPlayPosition()) / 1000.0f;
    }
    // A negative length means the sound cannot tell it, so it becomes 0, as the interface
    // promises; 2500 ms gives 2.5 seconds.
    if (length != nullptr) {
        const int32_t milliseconds = sound_->GetPlayLength();
        *length = milliseconds < 0 ? 0.0f : float(milliseconds) / 1000.0f;
    }
    return true;
}

}  // namespace kol
