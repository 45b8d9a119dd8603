#pragma once

#include <memory>
#include <vector>

#include "engine/media/OggDemuxer.h"
#include "engine/media/OggPageReader.h"
#include "engine/media/TheoraDecoder.h"
#include "engine/media/VorbisDecoder.h"

namespace kol::impl {

// The demuxer over one page reader that feeds every page to both decoders.
class OggDemuxerSimple : public OggDemuxer {
public:
    OggDemuxerSimple() = default;
    ~OggDemuxerSimple() override;

    void SetOutputFormat(PixelType type) override;
    bool DecodeUntil(double time) override;
    double GetFrameRate() const override;
    bool HasVideo() const override { return theora_ != nullptr; }
    bool GetFrameSize(int& width, int& height) const override;
    bool GetFrame(double time, double interval, RefCounterPtr<Image>& image, double& frameTime) override;
    void RecycleFrame(const RefCounterPtr<Image>& image) override;
    bool HasAudio() const override { return vorbis_ != nullptr; }
    double GetAudioTime() const override;
    double GetAudioPlayedTime() const override;
    double GetBufferedAudioDuration() const override;
    bool GetAudioFormat(AudioFormat& format) const override;
    void TakeAudio(int16_t* out, uint32_t& count) override;
    bool HasMoreData() const override { return !videoEnded_ || !soundEnded_; }
    bool HavePicturesEnded() const override { return videoEnded_; }
    bool Open(const RefCounterPtr<InputStream>& stream) override;

    // The picture decoder's post-processing level; 0 without pictures.
    int GetPostProcessingLevel() const { return theora_ ? theora_->GetPostProcessingLevel() : 0; }

private:
    // A page that starts a logical stream: a decoder for pictures or sound,
    // nothing for other streams. False when the video cannot be played.
    bool StartStream(ogg_page& page);
    bool AreDecodersReady() const;
    // Feeds the pages already read to both decoders or, when there are none,
    // reads a block and feeds the pages it completes; false at the end of the data.
    bool ReadAndFeed();
    bool FeedAvailablePages();
    void FeedToDecoders(ogg_page& page);
    bool DecodePicture();
    bool DecodeSound();

    std::unique_ptr<OggPageReader> reader_;
    std::unique_ptr<TheoraDecoder> theora_;
    std::unique_ptr<VorbisDecoder> vorbis_;
    bool videoEnded_ = false;
    bool soundEnded_ = false;
    PixelType outputType_ = RGBX8888;
    std::vector<RefCounterPtr<Image>> pool_;
    double lastFrameStart_ = -1.0;
};

}  // namespace kol::impl
