#include "engine/render/ImageFormatDecoderPGF.h"

#include <libpgf/PGFimage.h>

#include <algorithm>
#include <cstdint>
#include <sstream>

#include "engine/core/base/ByteOrder.h"
#include "engine/core/base/Exception.h"
#include "engine/render/ImageDataLimits.h"
#include "engine/render/PGFInputStream.h"

namespace kol::impl {

namespace {

// The pre-header ("PGF", version, header size), then the header: width, height,
// level count, quality, bits per pixel, channels, mode and more.
constexpr uint64_t kPreHeaderSize = 8;
constexpr uint64_t kHeaderSize = 16;
// The bytes looked at before libpgf reads them: up to the mode.
constexpr int kHeaderPrefixBytes = 21;

uint32_t ReadField(const std::vector<uint8_t>& bytes, size_t offset) {
    return ReadLittleEndian32(bytes.data() + offset);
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

// The pixel type for the image's colour mode, made of 8-bit channels only: a
// single 16-bit grey channel is not grey with alpha, and indexed, CMYK or Lab
// images are not grey, RGB or RGBA. Two-channel (duotone) images are refused
// too: libpgf accepts them but leaves the bitmap it is given unwritten.
bool ChooseLayout(int mode, int channels, int bitsPerPixel, PGFLayout& layout) {
    if (bitsPerPixel != channels * 8) {
        return false;
    }
    if (mode == ImageModeGrayScale && channels == 1) {
        layout = {L8, {0}};
    } else if (mode == ImageModeRGBColor && channels == 3) {
        layout = {RGB888, {2, 1, 0}};
    } else if (mode == ImageModeRGBA && channels == 4) {
        layout = {RGBA8888, {2, 1, 0, 3}};
    } else {
        return false;
    }
    return true;
}

// libpgf trusts the header: it allocates the header size it reads, sizes its
// buffers from the width, height and channels (four bytes per sample) in
// 32-bit arithmetic, indexes fixed arrays by the channel count, fails on an
// empty image, more wavelet levels than the size allows or an unknown mode,
// and does not notice a header cut short. So
// the header is checked before libpgf reads it; available is what the stream
// holds from the header on.
void CheckHeader(const std::vector<uint8_t>& header, uint64_t available, const std::string& name) {
    if (!HasPGFMagic(header)) {
        return;
    }
    if (header.size() < kHeaderPrefixBytes) {
        throw IOException(MissingData);
    }
    const uint64_t headerSize = ReadField(header, 4);
    if (headerSize < kHeaderSize) {
        throw IOException(FormatCannotRead);
    }
    if (kPreHeaderSize + headerSize > available) {
        throw IOException(MissingData);
    }
    const uint64_t width = ReadField(header, 8);
    const uint64_t height = ReadField(header, 12);
    // Every wavelet level halves the image; the smallest must keep a pixel.
    const int levels = header[16];
    if (width == 0 || height == 0 || levels > MaxLevel || (std::min(width, height) >> levels) == 0) {
        throw IOException(ImageTooSmall);
    }
    const int bitsPerPixel = header[18];
    const int channels = header[19];
    PGFLayout layout;
    if (!ChooseLayout(header[20], channels, bitsPerPixel, layout)) {
        ThrowUnsupportedFormat(name, channels, bitsPerPixel);
    }
    // Both sides below 2^31 keep the pixel count below 2^62; the byte count is compared by
    // division, as four channels of four bytes could take it past 2^64.
    const uint64_t bytesPerPixel = static_cast<uint64_t>(channels) * 4;
    if (width > INT32_MAX || height > INT32_MAX || width * height > kMaxDecodedImageBytes / bytesPerPixel) {
        ThrowLoadFailure(name, kImageTooLarge);
    }
}

}  // namespace

void ImageFormatDecoderPGF::Decode(InputStream& stream, Image& image) {
    const std::string name = stream.GetName();
    const uint64_t size = stream.GetSize();
    const uint64_t position = stream.GetPosition();
    const uint64_t available = size > position ? size - position : 0;
    PGFInputStream input(stream);
    CPGFImage pgf;
    try {
        CheckHeader(input.LookAhead(kHeaderPrefixBytes), available, name);
        pgf.Open(&input);
        PGFLayout layout;
        if (!ChooseLayout(pgf.Mode(), pgf.Channels(), pgf.BPP(), layout)) {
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
