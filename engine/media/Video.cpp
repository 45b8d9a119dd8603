/*
 * Plays an Ogg stream through a demuxer driven by the clock. Open builds the demuxer and a frame
 * texture of the video's size, plus an AudioRenderer and a sound buffer when there is sound.
 * Update works out the position from the clock, uploads the frame due and takes buffered sound as
 * a block. Render draws the frame and queues that block. Pause and window deactivation stop the
 * clock and fold the elapsed time into positionAtClockStart_, so playback resumes where it
 * stopped.
 */
#include "engine/media/Video.h"

#include "engine/core/base/Clock.h"
#include "engine/core/base/Exception.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/ResourceRepository.h"
#include "engine/media/AudioRenderer.h"
#include "engine/media/OggDemuxer.h"
#include "engine/render/GraphicFactory.h"

namespace kol {

Video::Video(const RefCounterPtr<Renderer>& renderer, bool luminance)
    : renderer_(renderer),
      pixelType_(luminance ? L8 : RGBX8888),
      clockStart_(GetClock().GetTime()),
      windowSubscription_(renderer_->GetWindow(), this) {}

Video::~Video() {
    Close();
}

void Video::Load(const ResourceLocator& locator) {
    RefCounterPtr<InputRandomAccessStream> stream;
    if (!ResourceLoader::GetInstance()->GetResourceRepository()->TryOpenRandomAccessResource(locator,
                                                                                             stream)) {
        throw Exception("Error loading video: source file is not found.");
    }
    Open(stream);
}

void Video::Open(const RefCounterPtr<InputStream>& stream) {
    // Closing first drops any previous demuxer and sound; on failure the video is closed again so
    // no half-opened state stays, and the exception is rethrown.
    Close();
    try {
        OpenDemuxer(stream);
    } catch (const Exception&) {
        Close();
        throw;
    }
}

void Video::OpenDemuxer(const RefCounterPtr<InputStream>& stream) {
    demuxer_ = impl::OggDemuxer::Create(stream);
    if (demuxer_ == nullptr) {
        throw Exception("Error loading video: failed to decode source file.");
    }
    int width = 0;
    int height = 0;
    GraphicFactory& factory = renderer_->GetGraphicFactory();
    const int maxSize = factory.GetMaxTextureSize();
    // A frame larger than the renderer's maximum texture size is refused along with a missing
    // size.
    if (!demuxer_->GetFrameSize(width, height) || width > maxSize || height > maxSize) {
        throw Exception("Error loading video: failed to obtain frame size.");
    }
    RefCounterPtr<Texture> texture;
    factory.CreateEmptyTexture(0, {width, height}, pixelType_, texture);
    frameSprite_ = MakeRef<Sprite>(renderer_, texture);
    frameShown_ = false;
    PixelType textureType = pixelType_;
    // The texture may store a different pixel type from the one requested, and the demuxer is set
    // to output in the texture's actual type.
    if (!texture->GetPixelType(textureType)) {
        throw Exception("Failed to obtain texture pixel type.");
    }
    impl::AudioFormat format;
    if (demuxer_->HasAudio() && demuxer_->GetAudioFormat(format)) {
        audio_ = MakeRef<AudioRenderer>(format);
        // The sound buffer holds format.capacity zeroed samples.
        soundBuffer_.assign(format.capacity, 0);
    }
    demuxer_->SetOutputFormat(textureType);
    finished_ = false;
    position_ = 0.0f;
    soundBlockTime_ = 0.0;
    soundBlockDuration_ = 0.0;
    soundPending_ = false;
    positionAtClockStart_ = 0.0f;
    // The clock restarts at position 0, but sound starts only if Play was already called, since
    // playing_ survives a reopen.
    RunClockFromNow();
    StartSoundIfPlaying();
}

void Video::Close() {
    audio_.Reset();
    soundBuffer_ = {};
    soundPending_ = false;
    demuxer_.reset();
}

void Video::SetSize(float width, float height) {
    if (frameSprite_ == nullptr || width == -1.0f || height == -1.0f) {
        return;
    }
    frameSprite_->SetScale(width / float(frameSprite_->GetWidth()), height / float(frameSprite_->GetHeight()),
                           0);
}

void Video::Play() {
    if (playing_) {
        return;
    }
    playing_ = true;
    soundPending_ = false;
    // Play continues from the current position rather than from 0.
    positionAtClockStart_ = position_;
    RunClockFromNow();
    StartSoundIfPlaying();
}

void Video::Pause() {
    StopClock();
    if (audio_ != nullptr) {
        audio_->Pause();
    }
}

void Video::StartClock() {
    if (!clockRunning_) {
        clockStart_ = GetClock().GetTime();
        clockRunning_ = true;
    }
    StartSoundIfPlaying();
}

void Video::RunClockFromNow() {
    clockStart_ = GetClock().GetTime();
    clockRunning_ = true;
}

void Video::StopClock() {
    if (clockRunning_) {
        // For example, a clock started at 10.0 and stopped at 12.5 with 3.0 already stored leaves
        // 5.5.
        positionAtClockStart_ += float(GetClock().GetTime() - clockStart_);
        clockRunning_ = false;
    }
}

void Video::StartSoundIfPlaying() {
    if (audio_ != nullptr && playing_ && !finished_) {
        audio_->Play();
    }
}

void Video::Update(float dt) {
    if (demuxer_ == nullptr) {
        return;
    }
    if (playing_ && !finished_ && clockRunning_) {
        // The position is the time elapsed since clockStart_ added to the position the clock
        // started from.
        position_ = float(GetClock().GetTime() - clockStart_) + positionAtClockStart_;
        UpdateFrame(position_, dt);
        // A new block is fetched only after Render has handed the previous one to the sound
        // output.
        if (!soundPending_) {
            FetchAudio();
        }
        if (!demuxer_->HasMoreData()) {
            // Once the demuxer is out of data, the video finishes unless sound exists and the
            // position is still before the end of the last sound block.
            const bool soundGoesOn = audio_ != nullptr && position_ < soundBlockTime_ + soundBlockDuration_;
            finished_ = !soundGoesOn;
        }
    } else if (!frameShown_) {
        // Before playback, or while it is paused, the frame at position 0 is shown once so the
        // sprite is not empty.
        UpdateFrame(0.0f, 0.0f);
    }
}

void Video::UpdateFrame(float position, float dt) {
    // A dt of 0 keeps the previous interval, which starts at 0.033 seconds.
    if (dt > 0.0f) {
        frameInterval_ = dt;
    }
    RefCounterPtr<Image> image;
    double frameTime = 0.0;
    if (!demuxer_->GetFrame(position, frameInterval_, image, frameTime)) {
        // Sound that lasts longer than the pictures is still decoded ahead.
        if (demuxer_->HavePicturesEnded()) {
            demuxer_->DecodeUntil(position + frameInterval_);
        }
        return;
    }
    frameShown_ = true;
    // Decodes ahead up to one frame interval past the position before the upload.
    demuxer_->DecodeUntil(position + frameInterval_);
    frameSprite_->GetTexture()->Update(0, *image, 0, 0);
    // Once the image is copied into the texture, it is handed back to the demuxer for reuse.
    demuxer_->RecycleFrame(image);
}

void Video::FetchAudio() {
    const double buffered = demuxer_->GetBufferedAudioDuration();
    if (buffered <= 0.0) {
        return;
    }
    // While the demuxer's audio time is still within the current block, no new block is taken; for
    // example, a block at 2.0 lasting 0.5 blocks a new one until the audio time passes 2.5.
    if (soundBlockDuration_ > 0.0 && demuxer_->GetAudioTime() <= soundBlockTime_ + soundBlockDuration_) {
        return;
    }
    soundBlockDuration_ = buffered;
    soundBlockTime_ = demuxer_->GetAudioPlayedTime();
    demuxer_->TakeAudio(soundBuffer_.data(), soundBlockSize_);
    soundPending_ = true;
}

void Video::Render() {
    if (frameSprite_ != nullptr) {
        frameSprite_->Draw();
    }
    if (playing_ && !finished_ && audio_ != nullptr && soundPending_ &&
        audio_->QueueAudio(soundBuffer_.data(), soundBlockSize_, soundBlockTime_, position_)) {
        soundPending_ = false;
    }
}

void Video::OnActivityChanged(Window* sender) {
    if (sender->IsActive()) {
        StartClock();
    } else {
        Pause();
    }
}

DrawStamp Video::GetDepth() const {
    // Until a frame sprite exists, the Graphic's own depth and placement are used.
    return frameSprite_ != nullptr ? frameSprite_->GetDepth() : Graphic::GetDepth();
}

const ObjectPlacement& Video::GetPlacement() const {
    return frameSprite_ != nullptr ? frameSprite_->GetPlacement() : Graphic::GetPlacement();
}

ObjectPlacement& Video::GetPlacement() {
    return frameSprite_ != nullptr ? frameSprite_->GetPlacement() : Graphic::GetPlacement();
}

FloatRect Video::GetBounds(bool withTranslations) const {
    if (frameSprite_ != nullptr) {
        return frameSprite_->GetBounds(withTranslations);
    }
    const FloatPoint topLeft = Graphic::GetPlacement().GetTopLeft(0.0f, 0.0f, withTranslations);
    // Without a frame the bounds are an empty rectangle at the top-left point.
    return {topLeft.x, topLeft.y, topLeft.x, topLeft.y};
}

}  // namespace kol
