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

[[noreturn]] void ThrowLoadFailure(const std::string& name, const std::string& error) {
    std::ostringstream message;
    message << "Failed to load PGF image: " << name << ". Error: " << error << ".";
    ThrowException(message);
}

bool HasPGFMagic(const std::vector<uint8_t>& header) {
    return header.size() >= 3 && header[0] == 'P' && header[1] == 'G' && header[2] == 'F';
}

[[noreturn]] void ThrowUnsupportedFormat(const std::string& name, int channels, int bitsPerPixel) {
    std::ostringstream message;
    message << "Failed to load image \"" << name << "\". Unsupported image format, channels: " << channels
            << ", bpp: " << bitsPerPixel << ".";
    ThrowException(message);
}

struct PGFLayout {
    PixelType type = L8;
    std::vector<int> channelMap;
};

// The pixel type for the image's bits per pixel, made of 8-bit channels only: a
// single 16-bit grey channel is not grey with alpha.
bool ChooseLayout(int channels, int bitsPerPixel, PGFLayout& layout) {
    if (bitsPerPixel != channels * 8) {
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

// libpgf trusts the header: it sizes its buffers from the width, height and
// channels (four bytes per sample) in 32-bit arithmetic, indexes fixed arrays
// by the channel count and does not notice a header cut short. So the header
// is checked before libpgf reads it.
void CheckHeader(const std::vector<uint8_t>& header, const std::string& name) {
    if (!HasPGFMagic(header)) {
        return;
    }
    if (header.size() < kHeaderPrefixBytes) {
        throw IOException(MissingData);
    }
    const uint64_t width = ReadField(header, 8);
    const uint64_t height = ReadField(header, 12);
    const int bitsPerPixel = header[18];
    const int channels = header[19];
    PGFLayout layout;
    if (!ChooseLayout(channels, bitsPerPixel, layout)) {
        ThrowUnsupportedFormat(name, channels, bitsPerPixel);
    }
    if (width > INT32_MAX || height > INT32_MAX ||
        !IsWithinDecodedImageLimit(width * height * static_cast<uint64_t>(channels) * 4)) {
        ThrowLoadFailure(name, kImageTooLarge);
    }
}

}  // namespace

void ImageFormatDecoderPGF::Decode(InputStream& stream, Image& image) {
    const std::string name = stream.GetName();
    PGFInputStream input(stream);
    CPGFImage pgf;
    try {
        CheckHeader(input.LookAhead(kHeaderPrefixBytes), name);
        pgf.Open(&input);
        PGFLayout layout;
        if (!ChooseLayout(pgf.Channels(), pgf.BPP(), layout)) {
            ThrowUnsupportedFormat(name, pgf.Channels(), pgf.BPP());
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
