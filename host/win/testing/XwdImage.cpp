/*
 * Takes screenshots by running xwd and decoding its X window dump into 24-bit pixels.
 * CaptureScreen and CaptureWindow only build the xwd command line. Capture runs it and hands the
 * bytes to Parse. Parse reads the fixed big-endian header, accepts only ZPixmap dumps with 8-bit
 * red, green and blue masks in 24 or 32 bits per pixel, skips the colormap, and copies each row
 * into a packed width*height vector.
 */
#include "host/win/testing/XwdImage.h"

#include <array>

#include "engine/core/base/testing/ProgramRunner.h"

namespace host::win::testing {

namespace {

// The header fields of the format, each a 32-bit number in big-endian order.
enum HeaderField {
    kHeaderSize = 0,
    kFileVersion = 1,
    kPixmapFormat = 2,
    kWidth = 4,
    kHeight = 5,
    kByteOrder = 7,
    kBitsPerPixel = 11,
    kBytesPerLine = 12,
    kRedMask = 14,
    kGreenMask = 15,
    kBlueMask = 16,
    kColorCount = 19,
    // 25 fields of 4 bytes each, so the fixed header takes 100 bytes; Parse refuses anything
    // shorter.
    kFieldCount = 25,
};

// Only version 7 dumps in the ZPixmap layout are read.
constexpr std::uint32_t kVersion = 7;
constexpr std::uint32_t kZPixmap = 2;
// Colormap entries follow the header; they are skipped by size, never read.
constexpr std::size_t kColorEntrySize = 12;

// Builds a number from four bytes, first byte most significant: bytes 00 00 00 07 give 7. The
// caller must keep offset + 4 within data.
std::uint32_t ReadBigEndian(const std::string& data, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t index = 0; index < 4; ++index) {
        value = value << 8 | static_cast<unsigned char>(data[offset + index]);
    }
    return value;
}

// Reads size bytes as one pixel in the byte order the dump declares. With size 3 and bytes 11 22
// 33, most-significant-first gives 0x112233 and the other order gives 0x332211.
std::uint32_t ReadPixel(const std::string& data, std::size_t offset, std::size_t size,
                        bool mostSignificantFirst) {
    std::uint32_t value = 0;
    for (std::size_t index = 0; index < size; ++index) {
        const std::size_t byte = mostSignificantFirst ? index : size - 1 - index;
        value = value << 8 | static_cast<unsigned char>(data[offset + byte]);
    }
    return value;
}

}  // namespace

std::optional<XwdImage> XwdImage::CaptureScreen() {
    return Capture({"xwd", "-root", "-silent"});
}

std::optional<XwdImage> XwdImage::CaptureWindow(const std::string& windowId) {
    return Capture({"xwd", "-id", windowId, "-silent"});
}

std::optional<XwdImage> XwdImage::Capture(const std::vector<std::string>& command) {
    std::string data;
    // A non-zero answer from the runner means xwd failed, and nothing is parsed.
    if (kol::testing::RunProgram(command, &data) != 0) {
        return std::nullopt;
    }
    return Parse(data);
}

std::optional<XwdImage> XwdImage::Parse(const std::string& data) {
    if (data.size() < kFieldCount * 4) {
        return std::nullopt;
    }
    std::array<std::uint32_t, kFieldCount> header{};
    for (std::size_t field = 0; field < header.size(); ++field) {
        header[field] = ReadBigEndian(data, field * 4);
    }
    // With red in the top byte and blue in the bottom byte, a pixel masked to its low 24 bits is
    // already 0xRRGGBB, so no channel shuffling is needed.
    const bool eightBitsPerColor =
        header[kRedMask] == 0xFF0000 && header[kGreenMask] == 0xFF00 && header[kBlueMask] == 0xFF;
    const bool depth = header[kBitsPerPixel] == 24 || header[kBitsPerPixel] == 32;
    if (header[kFileVersion] != kVersion || header[kPixmapFormat] != kZPixmap || !depth ||
        !eightBitsPerColor) {
        return std::nullopt;
    }
    XwdImage image;
    image.width_ = static_cast<int>(header[kWidth]);
    image.height_ = static_cast<int>(header[kHeight]);
    const std::size_t width = header[kWidth];
    const std::size_t bytesPerLine = header[kBytesPerLine];
    const std::size_t pixelSize = header[kBitsPerPixel] / 8;
    // Pixels begin after the header and the colormap. A header size of 108 with 256 colours puts
    // them at 108 + 256 * 12 = 3180.
    const std::size_t start =
        std::size_t{header[kHeaderSize]} + std::size_t{header[kColorCount]} * kColorEntrySize;
    // A row must hold every pixel of the line, and data must hold every row. For 640 pixels of 32
    // bits, bytesPerLine must be at least 2560.
    if (bytesPerLine < width * pixelSize || data.size() < start + bytesPerLine * header[kHeight]) {
        return std::nullopt;
    }
    // In X, byte order 0 is LSBFirst and 1 is MSBFirst.
    const bool mostSignificantFirst = header[kByteOrder] != 0;
    image.pixels_.reserve(width * header[kHeight]);
    for (std::size_t y = 0; y < header[kHeight]; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            const std::size_t offset = start + y * bytesPerLine + x * pixelSize;
            // The mask drops the top byte that 32-bit pixels carry.
            image.pixels_.push_back(ReadPixel(data, offset, pixelSize, mostSignificantFirst) & 0xFFFFFF);
        }
    }
    return image;
}

}  // namespace host::win::testing
