/*
 * Wraps the libtheora decoder for one stream. Header packets fill info_, comment_ and setup_ until
 * the first data packet arrives; then the decoder context is allocated and that same packet is
 * decoded. Later data packets move the granule position and the frame time. GetCurrentFrame
 * converts the decoded Y'CbCr planes of the picture region into an Image. The size limits are
 * checked as soon as the identification header is parsed, before any decoder allocation, and
 * post-processing reductions wait for the next data packet.
 */
#include "engine/media/TheoraDecoder.h"

#include "engine/core/base/Log.h"
#include "engine/media/YCbCrConversion.h"

namespace kol::impl {

namespace {

// The coded frame adds to the picture its offset (below 256) and the rounding
// up to whole 16-pixel blocks.
constexpr uint32_t kMaxVideoFrameSide = kMaxVideoPictureSide + 256 + 16;

YCbCrPlane ToPlane(const th_img_plane& plane) {
    return {plane.width, plane.height, plane.stride, plane.data};
}

}  // namespace

TheoraDecoder::TheoraDecoder(int serial) : BasicDecoder(serial) {
    th_info_init(&info_);
    th_comment_init(&comment_);
}

TheoraDecoder::~TheoraDecoder() {
    th_decode_free(decoder_);
    th_setup_free(setup_);
    th_comment_clear(&comment_);
    th_info_clear(&info_);
}

void TheoraDecoder::ResetStream() {
    // -1 in both fields means no picture has been decoded since the reset.
    granulePosition_ = -1;
    frameTime_ = -1.0;
}

void TheoraDecoder::Init() {
    ResetStream();
    // Clearing and re-initialising info_ and comment_ lets a new header sequence start from empty
    // structures.
    th_comment_clear(&comment_);
    th_info_clear(&info_);
    th_info_init(&info_);
    th_comment_init(&comment_);
}

bool TheoraDecoder::IsAcceptable() const {
    // Both the picture region and the coded frame are bounded, and a zero frame-rate numerator or
    // denominator is refused.
    return info_.pixel_fmt == TH_PF_420 && info_.pic_width > 0 && info_.pic_height > 0 &&
           info_.pic_width <= uint32_t(kMaxVideoPictureSide) &&
           info_.pic_height <= uint32_t(kMaxVideoPictureSide) && info_.frame_width <= kMaxVideoFrameSide &&
           info_.frame_height <= kMaxVideoFrameSide && info_.fps_numerator > 0 && info_.fps_denominator > 0;
}

bool TheoraDecoder::DecodeHeaderPacket(ogg_packet& packet) {
    if (refused_) {
        return false;
    }
    // libtheora returns a positive value while more headers are expected, 0 when the packet is the
    // first data packet, and a negative value on error.
    const int result = th_decode_headerin(&info_, &comment_, &setup_, &packet);
    if (result < 0) {
        return false;
    }
    // The first header gives the picture: refuse it before anything is allocated.
    if (info_.frame_width != 0 && !IsAcceptable()) {
        refused_ = true;
        return false;
    }
    if (result > 0) {
        return true;
    }
    // A result of 0 means this packet is already video data: the decoder is allocated now and the
    // same packet is decoded below.
    decoder_ = th_decode_alloc(&info_, setup_);
    if (decoder_ == nullptr) {
        refused_ = true;
        return false;
    }
    // Decoding starts at post-processing level 1; ReducePostProcessing can lower it to 0.
    SetPostProcessingLevel(1);
    return DecodeDataPacket(packet);
}

bool TheoraDecoder::DecodeDataPacket(ogg_packet& packet) {
    // A reduction requested by ReducePostProcessing takes effect here, just before the next packet
    // is decoded.
    if (reductionPending_) {
        reductionPending_ = false;
        SetPostProcessingLevel(postProcessingLevel_ - 1);
    }
    // A packet that carries a granule position resyncs the decoder; otherwise th_decode_packetin
    // advances granulePosition_ itself.
    if (packet.granulepos >= 0) {
        granulePosition_ = packet.granulepos;
        th_decode_ctl(decoder_, TH_DECCTL_SET_GRANPOS, &granulePosition_, sizeof(granulePosition_));
    }
    if (th_decode_packetin(decoder_, &packet, &granulePosition_) < 0) {
        return false;
    }
    frameTime_ = th_granule_time(decoder_, granulePosition_);
    return true;
}

double TheoraDecoder::GetFrameRate() const {
    // A zero denominator yields 0 instead of dividing by zero.
    return info_.fps_denominator == 0 ? 0.0 : double(info_.fps_numerator) / double(info_.fps_denominator);
}

void TheoraDecoder::ReducePostProcessing() {
    if (postProcessingLevel_ > 0) {
        reductionPending_ = true;
    }
}

void TheoraDecoder::SetPostProcessingLevel(int level) {
    postProcessingLevel_ = level;
    th_decode_ctl(decoder_, TH_DECCTL_SET_PPLEVEL, &postProcessingLevel_, sizeof(postProcessingLevel_));
}

bool TheoraDecoder::GetCurrentFrame(Image& image) {
    const PixelType type = image.GetPixelType();
    if (type != RGBA8888 && type != RGBX8888 && type != L8) {
        GetDebugLog(LogSeverityWarning)
            << "TheoraDecoder::GetCurrentFrame(): unsupported output format: " << int(type);
        return false;
    }
    th_ycbcr_buffer buffer;
    // Without a decoder context nothing was decoded, and a nonzero result from libtheora means no
    // frame is available.
    if (decoder_ == nullptr || th_decode_ycbcr_out(decoder_, buffer) != 0) {
        return false;
    }
    // The planes cover the whole coded frame; pic_x, pic_y and the picture size select the
    // displayed region inside it.
    const YCbCrPicture picture{ToPlane(buffer[0]),   ToPlane(buffer[1]), ToPlane(buffer[2]),
                               int(info_.pic_x),     int(info_.pic_y),   int(info_.pic_width),
                               int(info_.pic_height)};
    if (!IsConvertible(picture)) {
        return false;
    }
    // For example, 640 x 360 in RGBX8888 is 640 * 360 * 4 = 921600 bytes. An image with a
    // different byte count or width is reallocated, so the stride computed below matches its rows.
    const size_t bytes = size_t(picture.width) * size_t(picture.height) * size_t(GetBytesPerPixel(type));
    if (image.GetPixelBytes().size() != bytes || image.GetWidth() != picture.width) {
        image.Allocate(picture.width, picture.height, type);
    }
    const ptrdiff_t stride = ptrdiff_t(picture.width) * GetBytesPerPixel(type);
    if (type == L8) {
        ConvertYCbCrToLuminance(picture, image.GetPixels(), stride);
    } else {
        ConvertYCbCrToBGRA(picture, image.GetPixels(), stride);
        // The conversion writes blue first, so the image is marked with BGR channel order.
        image.SetChannelOrder(ChannelOrderBGR);
    }
    return true;
}

}  // namespace kol::impl
