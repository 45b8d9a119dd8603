/*
 * Decodes PNG and JPEG through stb_image from an in-memory copy of the whole stream. Before
 * stb_image sees the bytes, the file size, JPEG Huffman tables and PNG chunks are checked. Then
 * the header's width and height are checked against both limits. Only after that are the pixels
 * decoded, in the file's own channel count, and copied into an Image of the matching pixel type.
 */
#include "engine/render/ImageFormatDecoderSTBI.h"

#include <stb/stb_image.h>

#include <climits>
#include <cstring>
#include <memory>
#include <sstream>

#include "engine/core/base/Exception.h"
#include "engine/render/ImageDataLimits.h"
#include "engine/render/StbImageInputChecks.h"

namespace kol::impl {

namespace {

// Every failure leaves through here as an engine exception that names the file.
[[noreturn]] void ThrowLoadFailure(const std::string& name, const std::string& detail) {
    std::ostringstream message;
    message << "Failed to load image \"" << name << "\". " << detail << ".";
    ThrowException(message);
}

// stb_image may give no reason, so null becomes "unknown".
std::string GetFailureReason() {
    const char* reason = stbi_failure_reason();
    return reason != nullptr ? reason : "unknown";
}

// Frees the stb_image pixel buffer when the owning pointer goes, including when a later check
// throws.
struct StbiFree {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

PixelType ToPixelType(int channels) {
    switch (channels) {
        case 1:
            return L8;
        case 2:
            return LA88;
        case 3:
            return RGB888;
        default:
            return RGBA8888;
    }
}

}  // namespace

bool ImageFormatDecoderSTBI::CanDecode(const std::string& extension) {
    return extension.empty() || extension == "png" || extension == "jpg" || extension == "jpeg";
}

void ImageFormatDecoderSTBI::Decode(InputStream& stream, Image& image, const ImageSizeLimit& limit) {
    const std::string name = stream.GetName();
    std::vector<uint8_t> file;
    ReadStreamBytes(file, stream, stream.GetSize());

    // stb_image takes the length as int, so larger files are refused before the casts below.
    if (file.size() > INT_MAX) {
        ThrowLoadFailure(name, std::string("Reason: ") + kImageTooLarge);
    }
    // stb_image reads the Huffman tables of a JPEG file already for its size.
    const bool mayBeJPEG = !file.empty() && file[0] == 0xFF;
    if (mayBeJPEG && HasOversizedJPEGHuffmanTable(file.data(), file.size())) {
        ThrowLoadFailure(name, "Reason: bad DHT header");
    }
    // Only files that open with the eight-byte PNG signature get the chunk check.
    const bool mayBePNG = file.size() >= 8 && std::memcmp(file.data(), "\x89PNG\r\n\x1A\n", 8) == 0;
    if (mayBePNG && HasPNGChunkBeyondEnd(file.data(), file.size())) {
        ThrowLoadFailure(name, "Reason: outofdata");
    }
    // The header's size is checked before stb_image allocates or decodes anything.
    int width = 0;
    int height = 0;
    int channels = 0;
    // Reads only the header, so width, height and channels are known before any pixel buffer is
    // allocated.
    if (stbi_info_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &channels) == 0) {
        ThrowLoadFailure(name, "Reason: " + GetFailureReason());
    }
    // The product is taken in 64 bits at four bytes per pixel, whatever the channel count, so
    // 50000 x 50000 gives 10,000,000,000 bytes without overflow.
    if (!limit.Allows(width, height) ||
        !IsWithinDecodedImageLimit(static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4)) {
        ThrowLoadFailure(name, std::string("Reason: ") + kImageTooLarge);
    }

    // Asking for 0 channels keeps the file's own channel count, which stb_image writes back into
    // channels.
    const std::unique_ptr<stbi_uc, StbiFree> pixels(
        stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &channels, 0));
    if (!pixels) {
        ThrowLoadFailure(name, "Reason: " + GetFailureReason());
    }
    if (channels < 1 || channels > 4) {
        ThrowLoadFailure(name, "Unsupported channels: " + std::to_string(channels));
    }
    // ToPixelType maps 1 to 4 channels onto L8, LA88, RGB888 and RGBA8888, one byte per channel as
    // stb_image returns them.
    image.Allocate(width, height, ToPixelType(channels));
    std::memcpy(image.GetPixels(), pixels.get(), image.GetPixelBytes().size());
}

}  // namespace kol::impl
