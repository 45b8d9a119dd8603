/*
 * Demuxes an Ogg stream into a Theora picture decoder and a Vorbis sound decoder that share one
 * page reader. Open reads the pages that begin logical streams and makes a decoder for each
 * recognised one. It then feeds pages until the decoders are ready. DecodeUntil advances pictures
 * by one or two packets, and advances sound until its buffer is full or reaches one buffer's
 * length past the time. GetFrame and TakeAudio hand out the results, and frame images come from a
 * pool that RecycleFrame refills.
 */
#include "engine/media/OggDemuxerSimple.h"

#include <algorithm>
#include <cstring>

#include "engine/core/base/Log.h"

namespace kol::impl {

namespace {

bool StartsWith(const ogg_page& page, const char* head, long length) {
    // The length is checked first, so a short page is never compared past its end.
    return page.body_len >= length && std::memcmp(page.body, head, size_t(length)) == 0;
}

}  // namespace

std::unique_ptr<OggDemuxer> OggDemuxer::Create(const RefCounterPtr<InputStream>& stream) {
    auto demuxer = std::make_unique<OggDemuxerSimple>();
    // A demuxer that fails to open is discarded, and the caller gets null.
    if (!demuxer->Open(stream)) {
        return nullptr;
    }
    return demuxer;
}

OggDemuxerSimple::~OggDemuxerSimple() = default;

bool OggDemuxerSimple::Open(const RefCounterPtr<InputStream>& stream) {
    reader_ = std::make_unique<OggPageReader>(stream);
    ogg_page page;
    for (;;) {
        // Without a complete page another block is read; running out of data before the first
        // non-starting page means the stream is not playable.
        if (!reader_->TakePage(page)) {
            if (!reader_->ReadData()) {
                return false;
            }
            continue;
        }
        // The first page that does not start a stream ends the header pages; it is fed below once
        // the decoders exist, so its data is not lost.
        if (ogg_page_bos(&page) == 0) {
            break;
        }
        // Only a refused picture stream fails Open; a refused sound stream is dropped, and unknown
        // streams are ignored.
        if (!StartStream(page)) {
            return false;
        }
    }
    if (theora_ == nullptr && vorbis_ == nullptr) {
        return false;
    }
    FeedToDecoders(page);
    // Pages are fed until each decoder reports ready; a refused picture stream or the end of the
    // data fails Open.
    while (!AreDecodersReady()) {
        if ((theora_ != nullptr && theora_->IsRefused()) || !ReadAndFeed()) {
            return false;
        }
    }
    // A missing stream counts as already ended, so HasMoreData depends only on the streams
    // present.
    videoEnded_ = theora_ == nullptr;
    soundEnded_ = vorbis_ == nullptr;
    return true;
}

bool OggDemuxerSimple::StartStream(ogg_page& page) {
    const int serial = ogg_page_serialno(&page);
    // The first seven body bytes of the starting page select the decoder.
    if (StartsWith(page, "\x80theora", 7)) {
        theora_ = std::make_unique<TheoraDecoder>(serial);
        theora_->Init();
        theora_->FeedPage(page);
        if (theora_->IsRefused()) {
            GetDebugLog(LogSeverityWarning) << "Video pictures of an unsupported format or size.";
            return false;
        }
    } else if (StartsWith(page, "\x01vorbis", 7)) {
        vorbis_ = std::make_unique<VorbisDecoder>(serial);
        vorbis_->Init();
        vorbis_->FeedPage(page);
        if (vorbis_->IsRefused()) {
            GetDebugLog(LogSeverityWarning)
                << "Video sound of an unsupported channel count or rate: the video "
                   "plays without sound.";
            vorbis_.reset();
        }
    }
    return true;
}

bool OggDemuxerSimple::AreDecodersReady() const {
    return (theora_ == nullptr || theora_->IsReady()) && (vorbis_ == nullptr || vorbis_->IsReady());
}

bool OggDemuxerSimple::ReadAndFeed() {
    // A read returns true even when its block completes no page, so the callers loop and read
    // again.
    if (FeedAvailablePages()) {
        return true;
    }
    if (!reader_->ReadData()) {
        return false;
    }
    FeedAvailablePages();
    return true;
}

bool OggDemuxerSimple::FeedAvailablePages() {
    bool fed = false;
    ogg_page page;
    while (reader_->TakePage(page)) {
        FeedToDecoders(page);
        fed = true;
    }
    return fed;
}

// Each decoder's stream refuses the pages of other serial numbers.
void OggDemuxerSimple::FeedToDecoders(ogg_page& page) {
    if (theora_ != nullptr) {
        theora_->FeedPage(page);
    }
    if (vorbis_ != nullptr) {
        vorbis_->FeedPage(page);
    }
}

void OggDemuxerSimple::SetOutputFormat(PixelType type) {
    outputType_ = type;
    // Pooled images of another pixel type are dropped; because RecycleFrame also refuses them, the
    // pool holds only the current type.
    std::erase_if(pool_, [type](const RefCounterPtr<Image>& image) { return image->GetPixelType() != type; });
}

bool OggDemuxerSimple::DecodePicture() {
    ogg_packet packet;
    for (;;) {
        // One packet is decoded per call, with pages read until a packet is available.
        if (theora_->TakePacket(packet)) {
            theora_->DecodeDataPacket(packet);
            return true;
        }
        if (!ReadAndFeed()) {
            return false;
        }
    }
}

bool OggDemuxerSimple::DecodeSound() {
    ogg_packet packet;
    for (;;) {
        // Decoded samples are moved into the buffer first, and the call returns only once the
        // buffer is full. At the end of the data it returns false, and a partly filled buffer
        // keeps its values for TakeAudio.
        if (vorbis_->MoveSamples()) {
            if (vorbis_->IsBufferFull()) {
                return true;
            }
        } else if (vorbis_->TakePacket(packet)) {
            vorbis_->DecodeDataPacket(packet);
        } else if (!ReadAndFeed()) {
            return false;
        }
    }
}

bool OggDemuxerSimple::DecodeUntil(double time) {
    bool decoded = false;
    if (theora_ != nullptr && !videoEnded_) {
        int steps = 0;
        // At most two pictures are decoded per call: the first always, the second only while the
        // picture time is still behind the target. With a target of 1.0 and a picture time of 0.9
        // after the first step, a second picture is decoded.
        for (; steps < 2; ++steps) {
            if (steps == 1 && theora_->GetTime() >= time) {
                break;
            }
            if (!DecodePicture()) {
                videoEnded_ = true;
                break;
            }
            decoded = true;
        }
        // Both steps ran, so the pictures had fallen behind the time; post-processing is reduced
        // to speed up decoding.
        if (steps == 2) {
            theora_->ReducePostProcessing();
        }
    }
    if (vorbis_ != nullptr && !soundEnded_) {
        // A capacity of 88200 values with 2 channels at 44100 Hz gives 1 second.
        const double capacitySeconds =
            double(vorbis_->GetCapacity()) / vorbis_->GetChannels() / vorbis_->GetRate();
        // No step while the buffer is full: its values wait to be taken.
        while (!vorbis_->IsBufferFull() &&
               (GetAudioPlayedTime() <= 0.0 || vorbis_->GetTime() < time + capacitySeconds)) {
            if (!DecodeSound()) {
                soundEnded_ = true;
                break;
            }
        }
    }
    return decoded && !videoEnded_;
}

double OggDemuxerSimple::GetFrameRate() const {
    return theora_ != nullptr ? theora_->GetFrameRate() : 0.0;
}

bool OggDemuxerSimple::GetFrameSize(int& width, int& height) const {
    if (theora_ == nullptr) {
        return false;
    }
    width = theora_->GetPictureWidth();
    height = theora_->GetPictureHeight();
    return true;
}

bool OggDemuxerSimple::GetFrame(double time, double interval, RefCounterPtr<Image>& image,
                                double& frameTime) {
    if (theora_ == nullptr) {
        return false;
    }
    // The decoder's time less one frame interval is taken as the picture's start; at 25 frames per
    // second a time of 2.04 gives 2.0.
    const double frameStart = theora_->GetTime() - 1.0 / theora_->GetFrameRate();
    // A start that does not pass the last one handed out means the same picture, and one more than
    // interval ahead of the time is too early. The initial -1 lets a picture starting at 0
    // through.
    if (frameStart <= lastFrameStart_ || frameStart - time > interval) {
        return false;
    }
    lastFrameStart_ = frameStart;
    if (pool_.empty()) {
        image = MakeRef<Image>(outputType_, 0, 0);
    } else {
        image = pool_.back();
        pool_.pop_back();
    }
    // On failure the image goes back to the pool; lastFrameStart_ has already advanced, so this
    // picture is not tried again.
    if (!theora_->GetCurrentFrame(*image)) {
        RecycleFrame(image);
        image.Reset();
        return false;
    }
    frameTime = frameStart;
    return true;
}

void OggDemuxerSimple::RecycleFrame(const RefCounterPtr<Image>& image) {
    if (image != nullptr && image->GetPixelType() == outputType_) {
        pool_.push_back(image);
    }
}

double OggDemuxerSimple::GetAudioTime() const {
    return vorbis_ != nullptr ? vorbis_->GetTime() : 0.0;
}

double OggDemuxerSimple::GetAudioPlayedTime() const {
    // With a decoded sound end of 3.0 and 0.5 seconds buffered, the played time is 2.5.
    return GetAudioTime() - GetBufferedAudioDuration();
}

double OggDemuxerSimple::GetBufferedAudioDuration() const {
    if (vorbis_ == nullptr) {
        return 0.0;
    }
    // The fill counts interleaved values, hence the division by channels and by rate; 44100 values
    // in stereo at 44100 Hz are 0.5 seconds.
    return double(vorbis_->GetFill()) / vorbis_->GetChannels() / vorbis_->GetRate();
}

bool OggDemuxerSimple::GetAudioFormat(AudioFormat& format) const {
    if (vorbis_ == nullptr) {
        return false;
    }
    format = {vorbis_->GetChannels(), vorbis_->GetRate(), 16, uint32_t(vorbis_->GetCapacity())};
    return true;
}

void OggDemuxerSimple::TakeAudio(int16_t* out, uint32_t& count) {
    count = 0;
    if (vorbis_ == nullptr) {
        return;
    }
    // out must have room for the fill, which never exceeds the capacity given by GetAudioFormat;
    // emptying the buffer lets DecodeUntil fill it again.
    count = uint32_t(vorbis_->GetFill());
    std::copy_n(vorbis_->GetValues(), count, out);
    vorbis_->EmptyBuffer();
}

}  // namespace kol::impl
