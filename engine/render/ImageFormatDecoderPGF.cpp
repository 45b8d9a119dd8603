#include "engine/render/ImageFormatDecoderPGF.h"

#include <libpgf/PGFimage.h>

#include <algorithm>
#include <cstdint>
#include <sstream>

#include "engine/core/Exception.h"
#include "engine/render/ImageDataLimits.h"
#include "engine/render/PGFInputStream.h"

namespace kol::impl {

namespace {

// The pre-header ("PGF", version, header size) and the header up to the channel count.
constexpr int kHeaderPrefixBytes = 20;

uint32_t ReadField(const std::vector<uint8_t>& bytes, size_t offset) {
    return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<uint32_t>(bytes[offset + 2]) << 16 | static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

// libpgf sizes its buffers from the header's width, height and channels (four
// bytes per sample) in 32-bit arithmetic; a file whose header asks for more
// than the limit never reaches it.
bool IsHeaderWithinLimit(const std::vector<uint8_t>& header) {
    if (header.size() < kHeaderPrefixBytes || header[0] != 'P' || header[1] != 'G' || header[2] != 'F') {
        return true;
    }
    const uint64_t width = ReadField(header, 8);
    const uint64_t height = ReadField(header, 12);
    const uint64_t channels = std::max<uint8_t>(header[19], 1);
    return width <= INT32_MAX && height <= INT32_MAX &&
           IsWithinDecodedImageLimit(width * height * channels * 4);
}

struct PGFLayout {
    PixelType type = L8;
    std::vector<int> channelMap;
};

// The pixel type for the image's bits per pixel, made of 8-bit channels only: a
// single 16-bit grey channel is not grey with alpha.
bool ChooseLayout(const CPGFImage& pgf, PGFLayout& layout) {
    const int bitsPerPixel = pgf.BPP();
    if (bitsPerPixel != pgf.Channels() * 8) {
        return false;
    }
    switch (bitsPerPixel) {
        case 8:
            layout = {L8, {0}};
            return true;
        case 16:
            layout = {LA88, {0, 1}};
            return true;
        case 24:
            layout = {RGB888, {2, 1, 0}};
            return true;
        case 32:
            layout = {RGBA8888, {2, 1, 0, 3}};
            return true;
        default:
            return false;
    }
}

[[noreturn]] void ThrowLoadFailure(const std::string& name, const std::string& error) {
    std::ostringstream message;
    message << "Failed to load PGF image: " << name << ". Error: " << error << ".";
    ThrowException(message);
}

}  // namespace

void ImageFormatDecoderPGF::Decode(InputStream& stream, Image& image) {
    const std::string name = stream.GetName();
    PGFInputStream input(stream);
    CPGFImage pgf;
    try {
        if (!IsHeaderWithinLimit(input.LookAhead(kHeaderPrefixBytes))) {
            ThrowLoadFailure(name, kImageTooLarge);
        }
        pgf.Open(&input);
        PGFLayout layout;
        if (!ChooseLayout(pgf, layout)) {
            std::ostringstream message;
            message << "Failed to load image \"" << name
                    << "\". Unsupported image format, channels: " << static_cast<int>(pgf.Channels())
                    << ", bpp: " << static_cast<int>(pgf.BPP()) << ".";
            ThrowException(message);
        }
        pgf.Read();
        image.Allocate(static_cast<int>(pgf.Width()), static_cast<int>(pgf.Height()), layout.type);
        const int bytesPerPixel = image.GetBytesPerPixel();
        pgf.GetBitmap(image.GetWidth() * bytesPerPixel, image.GetPixels(),
                      static_cast<BYTE>(bytesPerPixel * 8), layout.channelMap.data());
    } catch (const IOException& e) {
        ThrowLoadFailure(name, std::to_string(e.error));
    }
}

}  // namespace kol::impl
