#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/io/Stream.h"
#include "engine/core/resources/ResourceLocator.h"
#include "engine/graphics/Graphic.h"
#include "engine/graphics/Sprite.h"
#include "engine/platform/WindowEventSink.h"
#include "engine/render/Renderer.h"

namespace kol {

class AudioRenderer;
namespace impl {
class OggDemuxer;
}

// Plays one Ogg video (Theora pictures, optional Vorbis sound) as a graphic: a
// sprite over a frame texture shows the picture due at the playback position,
// which the clock (GetClock) drives while the window is active. Sound goes to
// an AudioRenderer, handed over at drawing time. There is no seeking and no
// looping: a finished video stays on its last frame until it is loaded again.
class Video : public Graphic, public WindowEventSink {
public:
    // luminance: frames are one byte per pixel (L8) instead of four (RGBX8888).
    Video(const RefCounterPtr<Renderer>& renderer, bool luminance);
    ~Video() override;

    // Opens the resource; throws "Error loading video: source file is not found."
    // when it does not exist, and what Open throws.
    void Load(const ResourceLocator& locator);
    // Throws kol::Exception with the engine's texts when the stream holds no
    // video that can be shown; the video is then closed.
    void Open(const RefCounterPtr<InputStream>& stream);
    // Drops the sound output and the demuxer; the last frame stays.
    void Close();
    // Scales the frame to the size; nothing without a frame or with a -1.
    void SetSize(float width, float height);

    void Play();
    // Stops the clock (the position stays) and the sound; still playing.
    void Pause();
    // Runs a stopped clock from now; a running one keeps its start.
    void StartClock();
    void Update(float dt);
    // Draws the frame and hands the pending sound block to the sound output.
    void Render();

    bool IsOpen() const { return demuxer_ != nullptr; }
    bool IsPlaying() const { return playing_; }
    bool IsFinished() const { return finished_; }
    float GetPosition() const { return position_; }
    float GetFrameInterval() const { return frameInterval_; }
    const RefCounterPtr<Sprite>& GetFrameSprite() const { return frameSprite_; }
    // None without sound.
    AudioRenderer* GetAudioRenderer() const { return audio_.Get(); }

    DrawStamp GetDepth() const override;
    const ObjectPlacement& GetPlacement() const override;
    ObjectPlacement& GetPlacement() override;
    FloatRect GetBounds(bool withTranslations) const override;

    void OnActivityChanged(Window* sender) override;

private:
    void OpenDemuxer(const RefCounterPtr<InputStream>& stream);
    void RunClockFromNow();
    void StopClock();
    void StartSoundIfPlaying();
    // Shows the frame due at the position and decodes ahead.
    void UpdateFrame(float position, float dt);
    // Takes the demuxer's buffered sound as the next block when it is due.
    void FetchAudio();

    RefCounterPtr<Renderer> renderer_;
    std::unique_ptr<impl::OggDemuxer> demuxer_;
    RefCounterPtr<Sprite> frameSprite_;
    RefCounterPtr<AudioRenderer> audio_;
    PixelType pixelType_;
    bool frameShown_ = false;
    bool playing_ = false;
    bool finished_ = false;
    double clockStart_ = 0.0;
    float position_ = 0.0f;
    float positionAtClockStart_ = 0.0f;
    bool clockRunning_ = false;
    float frameInterval_ = 0.033f;
    double soundBlockTime_ = 0.0;
    double soundBlockDuration_ = 0.0;
    uint32_t soundBlockSize_ = 0;
    bool soundPending_ = false;
    std::vector<int16_t> soundBuffer_;
    EventSubscription windowSubscription_;
};

}  // namespace kol
