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

// The pre-header: "PGF", the version byte and the size of what follows up to
// the level lengths (header, colour table, user data), in 16 bits before
// version 6 and in 32 bits from it on. Then the header: width, height, level
// count, quality, bits per pixel, channels, mode and three bytes more. From
// version 1 on, a 32-bit length per level follows what the header size counts,
// then the levels' encoded data.
constexpr size_t kMagicAndVersionSize = 4;
constexpr size_t kLongestPreHeaderSize = kMagicAndVersionSize + 4;
constexpr uint64_t kHeaderSize = 16;
static_assert(kHeaderSize == HeaderSize);
constexpr uint64_t kLevelLengthSize = 4;

// What a file declares before its encoded data.
struct PGFDeclaration {
    int version = 0;
    uint64_t headerStart = 0;
    uint64_t headerSize = 0;
    uint64_t width = 0;
    uint64_t height = 0;
    int levels = 0;
    int bitsPerPixel = 0;
    int channels = 0;
    int mode = 0;
};

[[noreturn]] void ThrowLoadFailure(const std::string& name, const std::string& error) {
    std::ostringstream message;
    message << "Failed to load PGF image: " << name << ". Error: " << error << ".";
    ThrowException(message);
}

bool HasPGFMagic(const std::vector<uint8_t>& header) {
    return header.size() >= 3 && header[0] == 'P' && header[1] == 'G' && header[2] == 'F';
}

// False when the bytes end before the header does.
bool ReadDeclaration(const std::vector<uint8_t>& bytes, PGFDeclaration& out) {
    if (bytes.size() < kMagicAndVersionSize) {
        return false;
    }
    out.version = bytes[3];
    const bool longHeaderSize = (out.version & Version6) != 0;
    out.headerStart = kMagicAndVersionSize + (longHeaderSize ? 4 : 2);
    if (bytes.size() < out.headerStart + kHeaderSize) {
        return false;
    }
    const uint8_t* header = bytes.data() + out.headerStart;
    out.headerSize = longHeaderSize ? ReadLittleEndian32(bytes.data() + kMagicAndVersionSize)
                                    : ReadLittleEndian16(bytes.data() + kMagicAndVersionSize);
    out.width = ReadLittleEndian32(header);
    out.height = ReadLittleEndian32(header + 4);
    out.levels = header[8];
    out.bitsPerPixel = header[10];
    out.channels = header[11];
    out.mode = header[12];
    return true;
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
// and does not notice a header cut short. available is what the stream holds
// from the pre-header on.
void CheckHeader(const PGFDeclaration& declared, uint64_t available, const std::string& name,
                 const ImageSizeLimit& limit) {
    if (declared.headerSize < kHeaderSize) {
        throw IOException(FormatCannotRead);
    }
    if (declared.headerStart + declared.headerSize > available) {
        throw IOException(MissingData);
    }
    const uint64_t width = declared.width;
    const uint64_t height = declared.height;
    // Every wavelet level halves the image; the smallest must keep a pixel.
    if (width == 0 || height == 0 || declared.levels > MaxLevel ||
        (std::min(width, height) >> declared.levels) == 0) {
        throw IOException(ImageTooSmall);
    }
    PGFLayout layout;
    if (!ChooseLayout(declared.mode, declared.channels, declared.bitsPerPixel, layout)) {
        ThrowUnsupportedFormat(name, declared.channels, declared.bitsPerPixel);
    }
    // Both sides below 2^31 keep the pixel count below 2^62; the byte count is compared by
    // division, as four channels of four bytes could take it past 2^64.
    const uint64_t bytesPerPixel = static_cast<uint64_t>(declared.channels) * sizeof(DataT);
    if (width > INT32_MAX || height > INT32_MAX || width * height > kMaxDecodedImageBytes / bytesPerPixel ||
        !limit.Allows(static_cast<int64_t>(width), static_cast<int64_t>(height))) {
        ThrowLoadFailure(name, kImageTooLarge);
    }
}

// The encoded data must be as long as the declaration promises: the sum of the
// level lengths, or for an image without wavelet levels (which libpgf reads
// whole when it opens it, into buffers it sizes first) at least the samples of
// its first channel. Files of version 0 have no level lengths.
void CheckEncodedLength(PGFInputStream& input, const PGFDeclaration& declared, uint64_t available) {
    uint64_t dataStart = declared.headerStart + kHeaderSize;
    uint64_t dataSize = 0;
    if (declared.version > 0) {
        const uint64_t lengthsStart = declared.headerStart + declared.headerSize;
        dataStart = lengthsStart + declared.levels * kLevelLengthSize;
        if (dataStart > available) {
            throw IOException(MissingData);
        }
        const std::vector<uint8_t>& bytes = input.LookAhead(static_cast<uint32_t>(dataStart));
        if (bytes.size() < dataStart) {
            throw IOException(MissingData);
        }
        for (int level = 0; level < declared.levels; ++level) {
            dataSize += ReadLittleEndian32(bytes.data() + lengthsStart + level * kLevelLengthSize);
        }
    }
    if (declared.levels == 0) {
        dataSize = declared.width * declared.height * sizeof(DataT);
    }
    if (dataStart + dataSize > available) {
        throw IOException(MissingData);
    }
}

// Checks what the file declares before libpgf reads it; a file that is not
// PGF is left for libpgf to refuse.
void CheckDeclaration(PGFInputStream& input, uint64_t available, const std::string& name,
                      const ImageSizeLimit& limit) {
    const std::vector<uint8_t>& head = input.LookAhead(kLongestPreHeaderSize + kHeaderSize);
    if (!HasPGFMagic(head)) {
        return;
    }
    PGFDeclaration declared;
    if (!ReadDeclaration(head, declared)) {
        throw IOException(MissingData);
    }
    CheckHeader(declared, available, name, limit);
    CheckEncodedLength(input, declared, available);
}

}  // namespace

void ImageFormatDecoderPGF::Decode(InputStream& stream, Image& image, const ImageSizeLimit& limit) {
    const std::string name = stream.GetName();
    const uint64_t size = stream.GetSize();
    const uint64_t position = stream.GetPosition();
    const uint64_t available = size > position ? size - position : 0;
    PGFInputStream input(stream);
    CPGFImage pgf;
    try {
        CheckDeclaration(input, available, name, limit);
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
