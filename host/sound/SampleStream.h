#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "host/sound/Decoder.h"

namespace host::sound {

// Feeds a long file to its source a quarter second at a time through a ring
// of queued buffers. The engine's streaming thread services it; every call
// is made under the engine's lock.
class SampleStream {
public:
    SampleStream(std::unique_ptr<Decoder> decoder, unsigned source);
    ~SampleStream();
    SampleStream(const SampleStream&) = delete;
    SampleStream& operator=(const SampleStream&) = delete;

    // Queues the first buffers; false when the file gives no samples at all.
    bool Prime();
    // Refills the buffers the source has played, and restarts a source that
    // ran dry while it should play.
    void Service();

    void SetLooped(bool looped) { looped_ = looped; }
    void SetWantsToPlay(bool play) { wantsToPlay_ = play; }
    // Every sample has been queued and the file does not loop.
    bool IsDrained() const { return drained_; }
    // The frame of the file that plays now.
    int64_t GetPositionFrames() const;
    const PcmFormat& GetFormat() const { return format_; }
    int64_t GetLengthFrames() const { return decoder_->GetLengthFrames(); }

private:
    bool FillAndQueue(unsigned buffer);

    std::unique_ptr<Decoder> decoder_;
    PcmFormat format_;
    unsigned source_;
    std::vector<unsigned> buffers_;
    std::vector<uint8_t> scratch_;
    // The file frame at which each queued buffer begins, oldest first.
    std::deque<int64_t> queuedStarts_;
    int64_t decodedFrames_ = 0;
    bool looped_ = false;
    bool wantsToPlay_ = false;
    bool drained_ = false;
};

// The OpenAL format of PCM samples.
int GetAlFormat(const PcmFormat& format);

}  // namespace host::sound
