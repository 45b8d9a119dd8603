/*
 * Tests the BMP decoder by building bitmap files byte by byte in memory and checking either the
 * decoded pixel type, size and bytes or the exact error text. BMPFile holds the fields of a file,
 * and Bytes lays them out in the order its header size calls for. Decode runs a fresh decoder on
 * those bytes into a new Image. Failure builds the full message a failed load is expected to
 * return. Each test starts from the default fields (40-byte header, one plane, 24 bits, no
 * compression) and changes only what its case needs.
 */
#include "engine/render/ImageFormatDecoderBMP.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "engine/render/tests/DecoderTestSupport.h"

namespace kol {
namespace {

using testing::DecodeBytes;
using testing::Put16;
using testing::Put32;

using RGB = std::array<uint8_t, 3>;

// The parts of a bitmap file, written in the layout of its header size.
struct BMPFile {
    // Only 12, 40, 56 and 108 get their own layouts in Bytes. Any other size is written like a
    // 40-byte header padded with zeros to that size, as the 124-byte failure case uses.
    uint32_t headerSize = 40;
    int32_t width = 0;
    int32_t height = 0;  // negative: rows stored top row first
    uint16_t planes = 1;
    uint16_t bitsPerPixel = 24;
    uint32_t compression = 0;
    // Red, green, blue and alpha: inside 56- and 108-byte headers; after a
    // 40-byte header (three of them) when the compression is 3.
    std::vector<uint32_t> masks;
    std::vector<RGB> palette;  // written blue, green, red (and a fourth byte)
    // Rows in file order without padding; each but the last is padded to 4 bytes.
    std::vector<std::vector<uint8_t>> rows;
    uint32_t gapBeforePixels = 0;
    std::optional<uint32_t> pixelOffset;  // computed unless given
    const char* magic = "BM";

    // Builds the info header, masks, palette and gap first so their total length is known, then
    // puts the 14-byte file header in front with a pixel offset of 14 plus that length.
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> info;
        Put32(info, headerSize);
        // A 12-byte header holds width and height in 16 bits each and has no compression or mask
        // fields.
        if (headerSize == 12) {
            Put16(info, static_cast<uint16_t>(width));
            Put16(info, static_cast<uint16_t>(height));
        } else {
            Put32(info, static_cast<uint32_t>(width));
            Put32(info, static_cast<uint32_t>(height));
        }
        Put16(info, planes);
        Put16(info, bitsPerPixel);
        if (headerSize != 12) {
            Put32(info, compression);
            // Five zero fields complete the 40-byte layout: 4 + 4 + 4 + 2 + 2 + 4 + 20 = 40.
            for (int i = 0; i < 5; ++i) {
                Put32(info, 0);
            }
        }
        // Masks beyond those given are written as zero, so a list of three masks leaves the alpha
        // mask clear.
        if (headerSize == 56 || headerSize == 108) {
            for (size_t i = 0; i < 4; ++i) {
                Put32(info, i < masks.size() ? masks[i] : 0);
            }
        }
        // Pads a 108-byte header from its 56 written bytes up to full size. For 12, 40 and 56 the
        // written length already matches.
        info.resize(headerSize, 0);
        // Every given mask is written here, not just three, and the computed pixel offset grows
        // with them.
        if (headerSize == 40 && compression == 3) {
            for (uint32_t mask : masks) {
                Put32(info, mask);
            }
        }
        for (const RGB& entry : palette) {
            info.insert(info.end(), {entry[2], entry[1], entry[0]});
            // Palette entries after a 12-byte header are three bytes long; otherwise they are
            // four.
            if (headerSize != 12) {
                info.push_back(0);
            }
        }
        info.resize(info.size() + gapBeforePixels, 0);

        std::vector<uint8_t> file = {static_cast<uint8_t>(magic[0]), static_cast<uint8_t>(magic[1])};
        Put32(file, 0);  // file size, not read
        Put32(file, 0);  // reserved
        // A given pixelOffset replaces the computed one, so a file can point into its own headers.
        Put32(file, pixelOffset.value_or(static_cast<uint32_t>(14 + info.size())));
        file.insert(file.end(), info.begin(), info.end());
        for (size_t i = 0; i < rows.size(); ++i) {
            file.insert(file.end(), rows[i].begin(), rows[i].end());
            if (i + 1 < rows.size()) {
                // Pads with 0xEE rather than zero, so padding read as pixels would show up in the
                // results. (0 - size) & 3 adds 3 bytes to a 9-byte row (making 12) and 2 to a
                // 6-byte row (making 8). The last row gets none, so each file ends right after its
                // final pixel.
                file.resize(file.size() + ((0 - rows[i].size()) & 3), 0xEE);
            }
        }
        return file;
    }
};

const std::string kName = "gfx/picture.bmp";

// Each Decoded owns a new Image, so a width of 0 and empty pixels after a failure show the decoder
// wrote nothing to it.
struct Decoded {
    std::string error;
    RefCounterPtr<Image> image{new Image};
};

Decoded Decode(const BMPFile& file) {
    impl::ImageFormatDecoderBMP decoder;
    Decoded decoded;
    decoded.error = DecodeBytes(decoder, file.Bytes(), kName, *decoded.image);
    return decoded;
}

// Every expected failure, whether it carries a reason or the unsupported-size text, is wrapped in
// this sentence naming the file.
std::string Failure(const std::string& detail) {
    return "Failed to load image \"" + kName + "\". " + detail + ".";
}

// A 3x2 picture: red, green, blue over white, grey, black; file rows hold blue, green, red.
const std::vector<uint8_t> kTopRow24 = {0, 0, 255, 0, 255, 0, 255, 0, 0};
// The file rows list each pixel blue first. kPicture expects red, green, blue plus a fourth byte
// of 255 per pixel, top row first whatever the file's row order.
const std::vector<uint8_t> kBottomRow24 = {255, 255, 255, 128, 128, 128, 0, 0, 0};
const std::vector<uint8_t> kPicture = {255, 0,   0,   255, 0,   255, 0,   255, 0, 0, 255, 255,
                                       255, 255, 255, 255, 128, 128, 128, 255, 0, 0, 0,   255};

// All eight combinations must decode to the same bytes, type and channel order.
TEST(ImageFormatDecoderBMP, TwentyFourBitFilesOfEveryHeaderSizeAndRowOrder) {
    for (uint32_t headerSize : {12u, 40u, 56u, 108u}) {
        for (bool bottomUp : {true, false}) {
            SCOPED_TRACE(::testing::Message()
                         << "header " << headerSize << (bottomUp ? " bottom-up" : " top-down"));
            BMPFile file;
            file.headerSize = headerSize;
            file.width = 3;
            // A positive height stores the bottom row first, so the rows are then listed bottom
            // before top.
            file.height = bottomUp ? 2 : -2;
            file.rows =
                bottomUp ? std::vector{kBottomRow24, kTopRow24} : std::vector{kTopRow24, kBottomRow24};
            const Decoded decoded = Decode(file);
            ASSERT_EQ(decoded.error, "");
            EXPECT_EQ(decoded.image->GetPixelType(), RGBX8888);
            EXPECT_EQ(decoded.image->GetWidth(), 3);
            EXPECT_EQ(decoded.image->GetHeight(), 2);
            EXPECT_EQ(decoded.image->GetPixelBytes(), kPicture);
            EXPECT_EQ(decoded.image->GetChannelOrder(), ChannelOrderRGB);
        }
    }
}

std::vector<RGB> GreyPalette(int entries) {
    std::vector<RGB> palette;
    for (int i = 0; i < entries; ++i) {
        const uint8_t level = static_cast<uint8_t>(i);
        palette.push_back({level, level, level});
    }
    return palette;
}

// The grey palette maps index i to level i, so the L8 bytes equal the indices, with the top row
// (0, 1, 2) first.
TEST(ImageFormatDecoderBMP, EightBitGreyPaletteGivesL8AndAColourGivesRGBX) {
    BMPFile file;
    file.width = 3;
    file.height = 2;
    file.bitsPerPixel = 8;
    file.palette = GreyPalette(256);
    file.rows = {{7, 200, 255}, {0, 1, 2}};
    Decoded decoded = Decode(file);
    ASSERT_EQ(decoded.error, "");
    EXPECT_EQ(decoded.image->GetPixelType(), L8);
    EXPECT_EQ(decoded.image->GetPixelBytes(), (std::vector<uint8_t>{0, 1, 2, 7, 200, 255}));

    // No pixel uses entry 9, yet one coloured entry in the palette turns the image into RGBX8888,
    // with each grey level copied to all three channels.
    file.palette[9] = {10, 20, 30};
    decoded = Decode(file);
    ASSERT_EQ(decoded.error, "");
    EXPECT_EQ(decoded.image->GetPixelType(), RGBX8888);
    EXPECT_EQ(decoded.image->GetPixelBytes(),
              (std::vector<uint8_t>{0, 0, 0, 255, 1,   1,   1,   255, 2,   2,   2,   255,
                                    7, 7, 7, 255, 200, 200, 200, 255, 255, 255, 255, 255}));
}

TEST(ImageFormatDecoderBMP, FourBitRowsAreReadByNibblesAndPadded) {
    // Five pixels use three bytes and one padding byte per row.
    BMPFile file;
    file.width = 5;
    file.height = -2;
    file.bitsPerPixel = 4;
    file.palette = {{0, 0, 0}, {255, 0, 0}, {0, 0, 255}};
    // Top-down, the first row's nibbles are 1, 2, 0, 1, 2 (red, blue, black, red, blue) and the
    // second's are 2, 1, 0, 0, 1. The final F nibble in each row lies past the width and is not
    // checked against the three-entry palette.
    file.rows = {{0x12, 0x01, 0x2F}, {0x21, 0x00, 0x1F}};
    const Decoded decoded = Decode(file);
    ASSERT_EQ(decoded.error, "");
    ASSERT_EQ(decoded.image->GetPixelType(), RGBX8888);
    const std::vector<uint8_t> expected = {
        255, 0, 0,   255, 0,   0, 255, 255, 0, 0, 0, 255, 255, 0, 0, 255, 0,   0, 255, 255,  //
        0,   0, 255, 255, 255, 0, 0,   255, 0, 0, 0, 255, 0,   0, 0, 255, 255, 0, 0,   255,  //
    };
    EXPECT_EQ(decoded.image->GetPixelBytes(), expected);
}

TEST(ImageFormatDecoderBMP, OneBitFilesBecomeBit1Masks) {
    // Ten pixels: two bytes per row, set bits where the palette entry is not black.
    BMPFile file;
    file.width = 10;
    file.height = 2;
    file.bitsPerPixel = 1;
    file.palette = {{255, 255, 255}, {0, 0, 0}};
    // White is entry 0 and black entry 1, so set bits mark index 0. The top file row 0xA5
    // (10100101) becomes 0x5A, and its pixels 8 and 9 (indices 1, 0) give 0x40. The bottom row
    // 0x0F becomes 0xF0, and its pixels 8 and 9 (0, 1) give 0x80.
    file.rows = {{0x0F, 0x40}, {0xA5, 0x80}};
    const Decoded decoded = Decode(file);
    ASSERT_EQ(decoded.error, "");
    EXPECT_EQ(decoded.image->GetPixelType(), Bit1);
    EXPECT_EQ(decoded.image->GetWidth(), 10);
    // Bottom-up: the second file row is the top row. Bits past the width stay clear.
    EXPECT_EQ(decoded.image->GetPixelBytes(), (std::vector<uint8_t>{0x5A, 0x40, 0xF0, 0x80}));
}

TEST(ImageFormatDecoderBMP, TwelveByteHeaderPalettesUseEveryEntry) {
    struct Case {
        uint16_t bitsPerPixel;
        int entries;
        std::vector<uint8_t> row;
        PixelType type;
        std::vector<uint8_t> pixels;
    };
    // Each row picks the last entry of a full 2^bpp palette of three-byte entries (index 1, 15 or
    // 255), so the whole palette must be read. The one-bit entry (1, 1, 1) is not black, so its
    // bit is set.
    const Case cases[] = {
        {1, 2, {0x80}, Bit1, {0x80}},
        {4, 16, {0xF0}, L8, {15}},
        {8, 256, {255}, L8, {255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bitsPerPixel);
        BMPFile file;
        file.headerSize = 12;
        file.width = 1;
        file.height = 1;
        file.bitsPerPixel = c.bitsPerPixel;
        file.palette = GreyPalette(c.entries);
        file.rows = {c.row};
        const Decoded decoded = Decode(file);
        ASSERT_EQ(decoded.error, "");
        EXPECT_EQ(decoded.image->GetPixelType(), c.type);
        EXPECT_EQ(decoded.image->GetPixelBytes(), c.pixels);
    }
}

TEST(ImageFormatDecoderBMP, SixteenBitFilesLoadOnlyAsFiveSixFiveBitFields) {
    const std::vector<uint32_t> masks565 = {0xF800, 0x7E0, 0x1F};
    // The masks sit after the 40-byte header and inside the 56- and 108-byte ones, and all three
    // placements must load. The pixel bytes come out as stored, with the two bottom-up rows
    // swapped.
    for (uint32_t headerSize : {40u, 56u, 108u}) {
        SCOPED_TRACE(headerSize);
        BMPFile file;
        file.headerSize = headerSize;
        file.width = 1;
        file.height = 2;
        file.bitsPerPixel = 16;
        file.compression = 3;
        file.masks = masks565;
        file.rows = {{0x34, 0x12}, {0x1F, 0xF8}};
        const Decoded decoded = Decode(file);
        ASSERT_EQ(decoded.error, "");
        EXPECT_EQ(decoded.image->GetPixelType(), RGB565);
        EXPECT_EQ(decoded.image->GetPixelBytes(), (std::vector<uint8_t>{0x1F, 0xF8, 0x34, 0x12}));
    }

    // Sixteen bits without bit fields fails with the pixel size in bytes, and this message carries
    // no "Reason:" prefix.
    BMPFile fiveFiveFive;
    fiveFiveFive.width = 1;
    fiveFiveFive.height = 1;
    fiveFiveFive.bitsPerPixel = 16;
    fiveFiveFive.rows = {{0x34, 0x12}};
    const Decoded decoded = Decode(fiveFiveFive);
    EXPECT_EQ(decoded.error, Failure("Unsupported pixel size: 2"));
    EXPECT_EQ(decoded.image->GetWidth(), 0);
}

TEST(ImageFormatDecoderBMP, ThirtyTwoBitLayouts) {
    struct Case {
        const char* what;
        uint32_t headerSize;
        uint32_t compression;
        std::vector<uint32_t> masks;
        std::vector<uint8_t> filePixel;
        PixelType type;
        std::vector<uint8_t> pixel;
    };
    // The 108-byte plain case carries masks yet loads as RGBX8888 with its fourth byte kept.
    // Without an alpha mask, alpha is 255. Ten-bit fields narrow by dropping two low bits: 0x200
    // becomes 128, 0x155 becomes 85 and 4 becomes 1. In the narrow case, 16 << 3 | 16 >> 2 = 132
    // and 32 << 2 | 32 >> 4 = 130.
    const Case cases[] = {
        {"plain: the fourth byte as stored", 40, 0, {}, {30, 20, 10, 99}, RGBX8888, {10, 20, 30, 99}},
        {"standard bit fields with alpha",
         56,
         3,
         {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
         {30, 20, 10, 99},
         RGBA8888,
         {10, 20, 30, 99}},
        {"standard masks with alpha in a plain file",
         108,
         0,
         {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
         {30, 20, 10, 99},
         RGBX8888,
         {10, 20, 30, 99}},
        // 0xA0055404 in 10-10-10-2 fields: red 0x200, green 0x155, blue 4, alpha 2 (widened to 170).
        {"ten-bit fields",
         108,
         3,
         {0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000},
         {0x04, 0x54, 0x05, 0xA0},
         RGBA8888,
         {128, 85, 1, 170}},
        // 0x8410 in 5-6-5 fields: 16, 32, 16 widened by repeating their high bits.
        {"narrow fields", 40, 3, {0xF800, 0x7E0, 0x1F}, {0x10, 0x84, 0, 0}, RGBA8888, {132, 130, 132, 255}},
        // A field whose top bit is bit 7 is taken as it stands, not widened.
        {"field ending at bit 7",
         108,
         3,
         {0xFF000000, 0xFF0000, 0xF0},
         {0xF0, 0, 0x11, 0x22},
         RGBA8888,
         {0x22, 0x11, 0xF0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BMPFile file;
        file.headerSize = c.headerSize;
        file.width = 1;
        file.height = 1;
        file.bitsPerPixel = 32;
        file.compression = c.compression;
        file.masks = c.masks;
        file.rows = {c.filePixel};
        const Decoded decoded = Decode(file);
        ASSERT_EQ(decoded.error, "");
        EXPECT_EQ(decoded.image->GetPixelType(), c.type);
        EXPECT_EQ(decoded.image->GetPixelBytes(), c.pixel);
    }
}

// Five spare bytes sit between the palette and the pixels, and the computed offset counts them.
// The pixel must therefore be read at the offset, not straight after the palette.
TEST(ImageFormatDecoderBMP, PixelDataStartsAtTheOffset) {
    BMPFile file;
    file.width = 1;
    file.height = 1;
    file.bitsPerPixel = 8;
    file.palette = GreyPalette(2);
    file.gapBeforePixels = 5;
    file.rows = {{1}};
    const Decoded decoded = Decode(file);
    ASSERT_EQ(decoded.error, "");
    EXPECT_EQ(decoded.image->GetPixelBytes(), (std::vector<uint8_t>{1}));
}

TEST(ImageFormatDecoderBMP, BadFilesFailWithTheirReasonAndLeaveTheImageUntouched) {
    // A valid 2x2 24-bit file. Each case changes one or two fields of it or of the paletted
    // variant.
    auto base = [] {
        BMPFile file;
        file.width = 2;
        file.height = 2;
        file.rows = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}};
        return file;
    };
    auto paletted = [&] {
        BMPFile file = base();
        file.bitsPerPixel = 8;
        file.palette = GreyPalette(4);
        file.rows = {{0, 1}, {2, 3}};
        return file;
    };
    struct Case {
        const char* what;
        BMPFile file;
        std::string reason;
    };
    std::vector<Case> cases;
    // The file is taken by value, so later edits to the shared variable do not reach cases already
    // added.
    auto add = [&](const char* what, BMPFile file, std::string reason) {
        cases.push_back({what, std::move(file), std::move(reason)});
    };
    BMPFile file = base();
    file.magic = "BA";
    add("magic BA", file, "Corrupt BMP");
    file = base();
    file.headerSize = 124;
    add("124-byte header", file, "BMP type not supported: unknown");
    file = base();
    file.planes = 2;
    add("two planes", file, "bad BMP");
    for (uint32_t compression : {1u, 2u}) {
        file = base();
        file.compression = compression;
        add("run-length compression", file, "BMP type not supported: RLE");
    }
    file = base();
    file.bitsPerPixel = 32;
    file.compression = 3;
    file.masks = {0xFF, 0xFF, 0xFF};
    add("equal bit-field masks", file, "bad BMP");
    file = base();
    file.bitsPerPixel = 32;
    file.compression = 4;
    add("other compression of a 32-bit file", file, "bad BMP");
    file = base();
    // A 108-byte header with compression 0 and all-zero masks is rejected, while the same header
    // with standard masks loads in ThirtyTwoBitLayouts.
    file.headerSize = 108;
    file.bitsPerPixel = 32;
    file.rows = {{1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}};
    add("32-bit file without masks", file, "Corrupt BMP");
    file = base();
    file.width = -2;
    add("negative width", file, "Corrupt BMP");
    file = paletted();
    file.palette.clear();
    add("no palette", file, "Corrupt BMP");
    file = paletted();
    file.rows = {{0, 1}, {2, 4}};
    add("palette index beyond the palette", file, "Corrupt BMP");
    file = paletted();
    file.bitsPerPixel = 1;
    file.palette.resize(1);
    // 0x40 puts index 1 in the second pixel, which lies inside the width, against a one-entry
    // palette.
    file.rows = {{0x40}, {0}};
    add("one-bit index beyond the palette", file, "Corrupt BMP");
    file = paletted();
    file.bitsPerPixel = 2;
    add("two bits per pixel", file, "Corrupt BMP");
    file = base();
    file.bitsPerPixel = 48;
    add("48 bits per pixel", file, "Corrupt BMP");
    file = base();
    // 40 lies before 14 + 40, the end of the headers.
    file.pixelOffset = 40;
    add("pixel offset inside the header", file, "Corrupt BMP");
    file = base();
    file.rows.back().pop_back();
    add("cut off in the last row", file, "Error reading stream \"" + kName + "\". Unexpected end of stream.");
    file = base();
    // Neither size case holds more than two short rows, so the size check must come before the
    // pixel data is read. 2^20 squared is 2^40 pixels.
    file.width = 1 << 20;
    file.height = 1 << 20;
    add("more pixels than allowed", file, "Image is too large");
    file = paletted();
    file.bitsPerPixel = 1;
    // 20000 x 20000 = 400,000,000 pixels, which fail on their unpacked size even though Bit1
    // output packs eight to a byte.
    file.width = 20000;
    file.height = 20000;
    add("one-bit file whose unpacked copy is larger than allowed", file, "Image is too large");
    file = base();
    // 4000 x 4000 passes the size check, so the short data ends in the stream error instead.
    file.width = 4000;
    file.height = 4000;
    add("more pixels than the file holds", file,
        "Error reading stream \"" + kName + "\". Unexpected end of stream.");

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Decoded decoded = Decode(c.file);
        // Reasons are prefixed with "Reason: ", unlike the unsupported-size message.
        EXPECT_EQ(decoded.error, Failure("Reason: " + c.reason));
        EXPECT_EQ(decoded.image->GetWidth(), 0);
        EXPECT_TRUE(decoded.image->GetPixelBytes().empty());
    }
}

TEST(ImageFormatDecoderBMP, FileEndingInTheHeaderFailsWithTheStreamText) {
    // These five bytes end inside the 14-byte file header.
    const std::vector<uint8_t> bytes = {'B', 'M', 0, 0, 0};
    impl::ImageFormatDecoderBMP decoder;
    Image image;
    EXPECT_EQ(DecodeBytes(decoder, bytes, kName, image),
              Failure("Reason: Error reading stream \"" + kName + "\". Unexpected end of stream."));
}

TEST(ImageFormatDecoderBMP, AcceptsOnlyItsExtension) {
    impl::ImageFormatDecoderBMP decoder;
    // Extension matching is case-sensitive: only the lower-case "bmp" is accepted.
    EXPECT_TRUE(decoder.CanDecode("bmp"));
    EXPECT_FALSE(decoder.CanDecode("BMP"));
    EXPECT_FALSE(decoder.CanDecode("png"));
    EXPECT_FALSE(decoder.CanDecode(""));
}

}  // namespace
}  // namespace kol
