/*
 * Reads a PVR texture into an Image. ReadImage checks the 52-byte header, refuses sizes beyond the
 * caller's limit or the decoded-image limit, and maps the format code to a pixel type. It then
 * copies the surface bytes unchanged into the image, so compressed data is not decompressed here.
 * Decode wraps every engine exception from that path into one message that names the stream.
 */
#include "engine/render/ImageFormatDecoderPVR.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "engine/core/base/ByteOrder.h"
#include "engine/core/base/Exception.h"
#include "engine/render/ImageDataLimits.h"
#include "engine/render/PVRTCDecompression.h"

namespace kol::impl {

namespace {

constexpr uint32_t kHeaderSize = 52;

// Header fields are 32-bit little-endian words at byte offsets within the header buffer.
uint32_t ReadField(const uint8_t* header, int offset) {
    return ReadLittleEndian32(header + offset);
}

// Only the listed format codes are accepted. For the two PVRTC codes, the header's alpha flag
// picks the RGBA or RGB variant. Any other code throws, with the code in the message.
PixelType ToPixelType(int formatCode, bool hasAlpha) {
    switch (formatCode) {
        case 5:
            return RGBA8888;
        case 16:
            return RGBA4444;
        case 21:
            return RGB888;
        case 24:
            return hasAlpha ? PVRTC2RGBA : PVRTC2RGB;
        case 25:
            return hasAlpha ? PVRTC4RGBA : PVRTC4RGB;
        case 32:
            return DXT1;
        case 34:
            return DXT3;
        case 36:
            return DXT5;
        case 124:
            return Bit1;
        default: {
            std::ostringstream message;
            message << "Unsupported format: " << formatCode;
            ThrowException(message);
        }
    }
}

bool IsPVRTC(PixelType type) {
    return type >= PVRTC2RGB && type <= PVRTC4RGBA;
}

void ReadImage(InputStream& stream, Image& image, const ImageSizeLimit& limit) {
    uint8_t header[kHeaderSize];
    ReadStreamExactly(stream, kHeaderSize, header);
    if (ReadField(header, 0) != kHeaderSize) {
        ThrowException("Invalid header size.");
    }
    if (std::memcmp(header + 44, "PVR!", 4) != 0) {
        ThrowException("Invalid header tag.");
    }
    // Negative stored sizes are clamped to zero, so the later products and divisions work on
    // non-negative values.
    const int height = std::max(static_cast<int32_t>(ReadField(header, 4)), 0);
    const int width = std::max(static_cast<int32_t>(ReadField(header, 8)), 0);
    if (!limit.Allows(width, height)) {
        ThrowException(kImageTooLarge);
    }
    const PixelType type = ToPixelType(header[16], ReadField(header, 40) != 0);

    // Width and height must be whole numbers of blocks; for example, with 4 x 4 blocks a width of
    // 10 throws here.
    const PixelBlockSize block = GetPixelTypeBlockSize(type);
    if (width % block.width != 0 || height % block.height != 0) {
        ThrowException("Incorrect width or height - not multiple of block dimension.");
    }
    // The 2-bit PVRTC variants are taken to be the types ordered at or before PVRTC2RGBA.
    if (IsPVRTC(type) && !CanDecompressPVRTC(width, height, type <= PVRTC2RGBA)) {
        ThrowException("PVRTC width and height must be powers of two of at least two blocks.");
    }
    // The image and, for compressed data, its decompressed copy stay within the limit.
    CheckDecodedImageSize(static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4);
    // Bytes of the first surface are blocks across times blocks down times bytes per block. For
    // example, 64 x 64 with 4 x 4 blocks of 8 bytes gives 16 * 16 * 8 = 2048. The stream is
    // checked to hold them before the image is allocated.
    const uint64_t dataSize = static_cast<uint64_t>(width / block.width) *
                              static_cast<uint64_t>(height / block.height) *
                              static_cast<uint64_t>(GetPixelTypeBlockBytes(type));
    CheckStreamHolds(stream, dataSize);

    image.Allocate(width, height, type);
    std::vector<uint8_t>& pixels = image.GetPixelBytes();
    pixels.resize(dataSize);
    // A zero-size image reads nothing more from the stream.
    if (dataSize > 0) {
        ReadStreamExactly(stream, static_cast<uint32_t>(dataSize), pixels.data());
    }
}

}  // namespace

void ImageFormatDecoderPVR::Decode(InputStream& stream, Image& image, const ImageSizeLimit& limit) {
    try {
        ReadImage(stream, image, limit);
    } catch (const Exception& e) {
        std::ostringstream message;
        message << "Failed to load PVR image: " << stream.GetName() << ". Error: " << e.GetMessage() << ".";
        ThrowException(message);
    }
}

}  // namespace kol::impl
