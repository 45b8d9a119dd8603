#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/base/RefCounter.h"

namespace host::sound {

class Engine;
class SampleStream;
struct CachedSamples;

// One 2D sound of an engine: a source over cached samples or over a stream.
// Dropping the last reference stops it; cached samples stay with the engine.
class Sound : public kol::RefCounter {
public:
    ~Sound() override;

    // Unpausing starts or resumes; a stopped or finished sound stays silent.
    void SetIsPaused(bool paused);
    bool GetIsPaused() const;
    void Stop();
    // Stopped, or played to its end without looping.
    bool IsFinished() const;

    void SetVolume(float volume);
    float GetVolume() const;
    void SetIsLooped(bool looped);
    bool IsLooped() const;

    // Milliseconds from the start of the file.
    int32_t GetPlayPosition() const;
    // Milliseconds, or -1 when the file does not say.
    int32_t GetPlayLength() const;

private:
    friend class Engine;

    Sound(const kol::RefCounterPtr<Engine>& engine, unsigned source,
          std::shared_ptr<const CachedSamples> samples, std::unique_ptr<SampleStream> stream, bool looped);

    int SourceState() const;
    int64_t PositionFrames() const;

    kol::RefCounterPtr<Engine> engine_;
    unsigned source_;
    std::shared_ptr<const CachedSamples> samples_;
    std::unique_ptr<SampleStream> stream_;
    int sampleRate_;
    int64_t lengthFrames_;
    bool looped_;
    bool stopped_ = false;
};

}  // namespace host::sound
