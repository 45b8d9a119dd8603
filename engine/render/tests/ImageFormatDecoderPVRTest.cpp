/*
 * Tests the PVR decoder on files that PVRFile lays out field by field: thirteen 32-bit words in a
 * 52-byte header, ending with the tag and a surface count, then raw data. The decoder is expected
 * to read only the header size, height, width, the low byte of the flags word as the format code,
 * the alpha mask and the tag. Fields marked as not read hold unrelated values. Cases check each
 * format's pixel type and byte count, and the exact error text of each refusal.
 */
#include "engine/render/ImageFormatDecoderPVR.h"

#include <gtest/gtest.h>

#include "engine/render/tests/DecoderTestSupport.h"

namespace kol {
namespace {

using testing::DecodeBytes;
using testing::Put32;

struct PVRFile {
    uint32_t headerSize = 52;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t formatCode = 5;
    uint32_t alphaMask = 0;
    const char* tag = "PVR!";
    std::vector<uint8_t> data;

    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> file;
        Put32(file, headerSize);
        // Height is written before width, so swapped sizes would show in the non-square cases.
        Put32(file, static_cast<uint32_t>(height));
        Put32(file, static_cast<uint32_t>(width));
        Put32(file, 3);                         // mip-map count, not read
        // OR-ing in 0x00018000 sets bits above the low byte, so the decoder must mask the flags
        // word to find the format code.
        Put32(file, formatCode | 0x00018000u);  // flags above the format byte, not read
        Put32(file, 12345);                     // data size, not read
        for (int i = 0; i < 4; ++i) {
            Put32(file, 0xFFFFFFFF);  // bits per pixel and colour masks, not read
        }
        Put32(file, alphaMask);
        file.insert(file.end(), tag, tag + 4);
        Put32(file, 1);  // surface count, not read
        file.insert(file.end(), data.begin(), data.end());
        return file;
    }
};

const std::string kName = "gfx/texture.pvr";

// Byte i is (i * 3 + 1) mod 256. Because 3 is odd, any 256 consecutive bytes all differ.
std::vector<uint8_t> Numbered(size_t count) {
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<uint8_t>(i * 3 + 1);
    }
    return bytes;
}

TEST(ImageFormatDecoderPVR, FormatCodesAndTheirDataSizes) {
    struct Case {
        uint32_t formatCode;
        uint32_t alphaMask;
        int width;
        int height;
        PixelType type;
        size_t dataSize;
    };
    // Each data size is width times height at the format's rate. For example, RGBA8888 at 3 x 2 is
    // 24 bytes, PVRTC 4-bit at 16 x 8 is 64, and DXT1 at 8 x 4 is two 8-byte blocks, 16. A
    // non-zero alpha mask selects the RGBA PVRTC type.
    const Case cases[] = {
        {5, 0, 3, 2, RGBA8888, 24},        {16, 0, 3, 2, RGBA4444, 12},    {21, 0, 3, 2, RGB888, 18},
        {24, 0, 16, 8, PVRTC2RGB, 32},     {24, 1, 16, 8, PVRTC2RGBA, 32}, {25, 0, 8, 8, PVRTC4RGB, 32},
        {25, 0xFF, 16, 8, PVRTC4RGBA, 64}, {32, 0, 8, 4, DXT1, 16},        {34, 0, 8, 4, DXT3, 32},
        {36, 0, 4, 8, DXT5, 32},           {124, 0, 16, 2, Bit1, 4},
    };
    impl::ImageFormatDecoderPVR decoder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formatCode);
        PVRFile file;
        file.formatCode = c.formatCode;
        file.alphaMask = c.alphaMask;
        file.width = c.width;
        file.height = c.height;
        // Further bytes (mip-maps, more surfaces) are not read.
        file.data = Numbered(c.dataSize + 10);
        Image image;
        ASSERT_EQ(DecodeBytes(decoder, file.Bytes(), kName, image), "");
        EXPECT_EQ(image.GetPixelType(), c.type);
        EXPECT_EQ(image.GetWidth(), c.width);
        EXPECT_EQ(image.GetHeight(), c.height);
        EXPECT_EQ(image.GetPixelBytes(), Numbered(c.dataSize));
        // Pixel types ordered up to RGB565 must report RGB channel order; all others are ordered
        // by their type.
        EXPECT_EQ(image.GetChannelOrder(), c.type <= RGB565 ? ChannelOrderRGB : ChannelOrderByPixelType);
    }
}

TEST(ImageFormatDecoderPVR, NegativeSizesCountAsZero) {
    PVRFile file;
    file.width = -4;
    file.height = 2;
    impl::ImageFormatDecoderPVR decoder;
    Image image;
    // A negative width counts as zero, which gives an empty image without error even though no
    // data follows.
    ASSERT_EQ(DecodeBytes(decoder, file.Bytes(), kName, image), "");
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_EQ(image.GetHeight(), 2);
    EXPECT_TRUE(image.GetPixelBytes().empty());
}

TEST(ImageFormatDecoderPVR, BadFilesFailWithTheirError) {
    const std::string endOfStream = "Error reading stream \"" + kName + "\". Unexpected end of stream.";
    struct Case {
        const char* what;
        PVRFile file;
        std::string error;
    };
    auto file = [](uint32_t formatCode, int width, int height, size_t dataSize) {
        PVRFile pvr;
        pvr.formatCode = formatCode;
        pvr.width = width;
        pvr.height = height;
        pvr.data.resize(dataSize);
        return pvr;
    };
    // 4 x 4 RGBA8888 needs 64 bytes, so 63 runs out. 4096 x 4096 passes the size cap, but its data
    // runs past the file. 65536 x 65536 fails the cap before any data is read.
    std::vector<Case> cases = {
        {"header size", file(5, 1, 1, 4), "Invalid header size."},
        {"tag", file(5, 1, 1, 4), "Invalid header tag."},
        {"format", file(7, 1, 1, 4), "Unsupported format: 7"},
        {"DXT1 width 30", file(32, 30, 4, 64),
         "Incorrect width or height - not multiple of block dimension."},
        {"PVRTC 2-bit width 12", file(24, 12, 8, 64),
         "Incorrect width or height - not multiple of block dimension."},
        {"PVRTC 4-bit 12 wide", file(25, 12, 8, 48),
         "PVRTC width and height must be powers of two of at least two blocks."},
        {"PVRTC 4-bit one block", file(25, 4, 4, 32),
         "PVRTC width and height must be powers of two of at least two blocks."},
        {"PVRTC 2-bit 8 high, 8 wide", file(24, 8, 8, 32),
         "PVRTC width and height must be powers of two of at least two blocks."},
        {"data cut off", file(5, 4, 4, 63), endOfStream},
        {"larger than the file", file(5, 4096, 4096, 64), endOfStream},
        {"larger than allowed", file(5, 65536, 65536, 64), "Image is too large"},
    };
    // These two cases get their fault after construction, which is why the list is a mutable
    // vector.
    cases[0].file.headerSize = 44;
    cases[1].file.tag = "PVR?";
    impl::ImageFormatDecoderPVR decoder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image image;
        EXPECT_EQ(DecodeBytes(decoder, c.file.Bytes(), kName, image),
                  "Failed to load PVR image: " + kName + ". Error: " + c.error + ".");
    }

    Image image;
    // Five bytes end inside the header, so the stream's own end-of-stream text appears nested
    // inside the decoder's message.
    EXPECT_EQ(DecodeBytes(decoder, {52, 0, 0, 0, 1}, kName, image),
              "Failed to load PVR image: " + kName + ". Error: " + endOfStream + ".");
}

TEST(ImageFormatDecoderPVR, AcceptsOnlyItsExtension) {
    impl::ImageFormatDecoderPVR decoder;
    EXPECT_TRUE(decoder.CanDecode("pvr"));
    // Matching is case-sensitive.
    EXPECT_FALSE(decoder.CanDecode("PVR"));
    EXPECT_FALSE(decoder.CanDecode("bmp"));
}

}  // namespace
}  // namespace kol
