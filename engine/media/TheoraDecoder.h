#pragma once

#include <theora/theoradec.h>

#include "engine/core/base/RefCounter.h"
#include "engine/media/BasicDecoder.h"
#include "engine/render/Image.h"

namespace kol::impl {

// The largest picture side a video may declare. Videos are untrusted: larger
// pictures are refused before the decoder allocates its frames.
inline constexpr int kMaxVideoPictureSide = 4096;

// Decodes one Theora stream picture by picture. Only 4:2:0 pictures of at most
// kMaxVideoPictureSide a side are taken.
class TheoraDecoder : public BasicDecoder {
public:
    explicit TheoraDecoder(int serial);
    ~TheoraDecoder() override;

    bool IsReady() const override { return decoder_ != nullptr; }
    // The end of the current picture's display, -1 before the first.
    double GetTime() const override { return frameTime_; }
    void ResetStream() override;
    void Init() override;
    bool DecodeDataPacket(ogg_packet& packet) override;
    bool DecodeHeaderPacket(ogg_packet& packet) override;

    // The header said something this decoder does not take: the stream cannot
    // be played.
    bool IsRefused() const { return refused_; }
    double GetFrameRate() const;
    // The size of the picture region.
    int GetPictureWidth() const { return int(info_.pic_width); }
    int GetPictureHeight() const { return int(info_.pic_height); }
    int GetPostProcessingLevel() const { return postProcessingLevel_; }
    // Lowers post-processing by one before the next picture, unless it is 0.
    void ReducePostProcessing();

    // Writes the current picture into the image as BGRA (RGBA8888 and
    // RGBX8888, channel order BGR) or luminance (L8), reallocating an image of
    // another byte size; false for other types or when nothing was decoded.
    bool GetCurrentFrame(Image& image);

private:
    void SetPostProcessingLevel(int level);
    bool IsAcceptable() const;

    th_info info_{};
    th_comment comment_{};
    th_setup_info* setup_ = nullptr;
    th_dec_ctx* decoder_ = nullptr;
    ogg_int64_t granulePosition_ = -1;
    double frameTime_ = -1.0;
    int postProcessingLevel_ = 0;
    bool reductionPending_ = false;
    bool refused_ = false;
};

}  // namespace kol::impl
