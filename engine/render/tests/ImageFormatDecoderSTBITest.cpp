/*
 * Tests the stb_image decoder on PNG and JPEG files written in memory by stb_image_write, some of
 * them patched at known offsets. WritePNG and WriteJPEG collect the writer's output through
 * AppendToVector and flag a failed write. DecodeBytes gives an empty string on success or the
 * error message. Cases cover channel counts, stb_image's own failure reasons, size limits applied
 * before compressed data is decoded, JPEG segment parsing, and which formats and extensions are
 * accepted.
 */
#include "engine/render/ImageFormatDecoderSTBI.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include "engine/render/tests/DecoderTestSupport.h"

namespace kol {
namespace {

using testing::DecodeBytes;

// Output callback for the stb writers. The context is the std::vector that each chunk is appended
// to, in call order.
void AppendToVector(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(context);
    const auto* begin = static_cast<const uint8_t*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
}

std::vector<uint8_t> WritePNG(int width, int height, int channels, const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> file;
    // The stride is width times channels, so pixels must hold tightly packed rows.
    EXPECT_NE(stbi_write_png_to_func(AppendToVector, &file, width, height, channels, pixels.data(),
                                     width * channels),
              0);
    return file;
}

std::vector<uint8_t> WriteJPEG(int width, int height, int channels, const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> file;
    EXPECT_NE(stbi_write_jpg_to_func(AppendToVector, &file, width, height, channels, pixels.data(), 100), 0);
    return file;
}

// Byte i is (i * 11 + 5) mod 256. Because 11 is odd, any 256 consecutive bytes all differ.
std::vector<uint8_t> Numbered(size_t count) {
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<uint8_t>(i * 11 + 5);
    }
    return bytes;
}

TEST(ImageFormatDecoderSTBI, PNGKeepsItsChannels) {
    struct Case {
        int channels;
        PixelType type;
    };
    const Case cases[] = {{1, L8}, {2, LA88}, {3, RGB888}, {4, RGBA8888}};
    impl::ImageFormatDecoderSTBI decoder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channels);
        // PNG is lossless, so the 3 x 2 pixels must come back exactly, with the channel count the
        // file stored.
        const std::vector<uint8_t> pixels = Numbered(3 * 2 * c.channels);
        Image image;
        ASSERT_EQ(DecodeBytes(decoder, WritePNG(3, 2, c.channels, pixels), "gfx/a.png", image), "");
        EXPECT_EQ(image.GetPixelType(), c.type);
        EXPECT_EQ(image.GetWidth(), 3);
        EXPECT_EQ(image.GetHeight(), 2);
        EXPECT_EQ(image.GetPixelBytes(), pixels);
    }
}

TEST(ImageFormatDecoderSTBI, JPEGGivesRGB) {
    impl::ImageFormatDecoderSTBI decoder;
    const std::vector<uint8_t> pixels(8 * 8 * 3, 200);
    Image image;
    ASSERT_EQ(DecodeBytes(decoder, WriteJPEG(8, 8, 3, pixels), "gfx/a.jpg", image), "");
    EXPECT_EQ(image.GetPixelType(), RGB888);
    EXPECT_EQ(image.GetWidth(), 8);
    ASSERT_EQ(image.GetPixelBytes().size(), pixels.size());
    for (uint8_t byte : image.GetPixelBytes()) {
        // JPEG is lossy even at quality 100, so each byte may differ from 200 by up to 2.
        ASSERT_NEAR(byte, 200, 2);
    }
}

TEST(ImageFormatDecoderSTBI, FailuresGiveStbImagesReason) {
    impl::ImageFormatDecoderSTBI decoder;
    Image image;
    EXPECT_EQ(DecodeBytes(decoder, {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}, "gfx/a.png",
                          image),
              "Failed to load image \"gfx/a.png\". Reason: unknown image type.");

    std::vector<uint8_t> cut = WritePNG(4, 4, 3, Numbered(48));
    cut.resize(cut.size() - 20);
    // Only the message prefix is checked, so the reason stb_image gives for a truncated PNG is not
    // fixed.
    EXPECT_EQ(DecodeBytes(decoder, cut, "gfx/cut.png", image)
                  .rfind("Failed to load image \"gfx/cut.png\". Reason: ", 0),
              0u);
    // The failed decode leaves the image width at 0.
    EXPECT_EQ(image.GetWidth(), 0);
}

TEST(ImageFormatDecoderSTBI, HeaderAskingForTooManyPixelsIsRefusedBeforeDecoding) {
    std::vector<uint8_t> file = WritePNG(1, 1, 4, {1, 2, 3, 4});
    // The width and height of the header chunk, big-endian: 10000 x 10000, four channels,
    // within what stb_image itself accepts.
    for (size_t offset : {16u, 20u}) {
        file[offset] = 0;
        file[offset + 1] = 0;
        file[offset + 2] = 0x27;
        file[offset + 3] = 0x10;
    }
    impl::ImageFormatDecoderSTBI decoder;
    Image image;
    EXPECT_EQ(DecodeBytes(decoder, file, "gfx/huge.png", image),
              "Failed to load image \"gfx/huge.png\". Reason: Image is too large.");
}

TEST(ImageFormatDecoderSTBI, APictureBeyondTheCallersLimitIsRefusedBeforeItsDataIsDecoded) {
    std::vector<uint8_t> png = WritePNG(8, 6, 3, Numbered(8 * 6 * 3));
    // The compressed data follows the signature, the header chunk and the data chunk's length
    // and type; its first two bytes are the zlib header.
    ASSERT_EQ(std::string(png.begin() + 37, png.begin() + 41), "IDAT");
    // Breaking the zlib header makes any attempt to inflate fail with "bad zlib header", as the
    // next assertion shows. A "too large" message under a limit therefore shows that the check ran
    // before decoding.
    png[41] = 0xFF;
    png[42] = 0xFF;
    const std::vector<uint8_t> jpeg = WriteJPEG(8, 6, 3, std::vector<uint8_t>(8 * 6 * 3, 100));
    impl::ImageFormatDecoderSTBI decoder;
    Image image;
    ASSERT_EQ(DecodeBytes(decoder, png, "gfx/a.png", image),
              "Failed to load image \"gfx/a.png\". Reason: bad zlib header.");
    // The limit is inclusive: 8 x 6 fits {8, 6}, and one less in either dimension refuses.
    ASSERT_EQ(DecodeBytes(decoder, jpeg, "gfx/a.jpg", image, {8, 6}), "");
    for (const ImageSizeLimit limit : {ImageSizeLimit{7, 6}, ImageSizeLimit{8, 5}}) {
        EXPECT_EQ(DecodeBytes(decoder, png, "gfx/a.png", image, limit),
                  "Failed to load image \"gfx/a.png\". Reason: Image is too large.");
        EXPECT_EQ(DecodeBytes(decoder, jpeg, "gfx/a.jpg", image, limit),
                  "Failed to load image \"gfx/a.jpg\". Reason: Image is too large.");
    }
}

// The offset of the first Huffman table segment's length field.
size_t FindHuffmanTableSegment(const std::vector<uint8_t>& jpeg) {
    // This is a plain scan for FF C4 that does not walk segments, so it matches the first such
    // pair anywhere. The tests use it only on unmodified writer output.
    for (size_t i = 0; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC4) {
            return i + 2;
        }
    }
    ADD_FAILURE() << "no Huffman table";
    // Returns 0 after recording a failure when no table is found.
    return 0;
}

TEST(ImageFormatDecoderSTBI, JPEGHuffmanTableOfMoreThan256CodesIsRefused) {
    std::vector<uint8_t> file = WriteJPEG(8, 8, 3, std::vector<uint8_t>(8 * 8 * 3, 90));
    // Length (2 bytes) and table class (1 byte), then the code counts of lengths 1 to 16.
    const size_t counts = FindHuffmanTableSegment(file) + 3;
    for (size_t i = 0; i < 16; ++i) {
        // Sixteen counts of 17 total 272 codes, more than the 256 that a table may hold.
        file[counts + i] = 17;
    }
    impl::ImageFormatDecoderSTBI decoder;
    Image image;
    EXPECT_EQ(DecodeBytes(decoder, file, "gfx/a.jpg", image),
              "Failed to load image \"gfx/a.jpg\". Reason: bad DHT header.");
}

TEST(ImageFormatDecoderSTBI, MarkerBytesInsideOtherSegmentsAreNoTables) {
    std::vector<uint8_t> file = WriteJPEG(8, 8, 3, std::vector<uint8_t>(8 * 8 * 3, 90));
    // An application segment after the start marker whose data looks like a huge table.
    std::vector<uint8_t> segment = {0xFF, 0xE1, 0x00, 24, 0xFF, 0xC4, 0x00, 0x13, 0x00};
    segment.resize(2 + 24, 0xFF);
    // The segment goes right after the two-byte start marker. The decode still succeeds, so the
    // decoder steps over whole segments by their lengths instead of scanning for markers.
    file.insert(file.begin() + 2, segment.begin(), segment.end());
    impl::ImageFormatDecoderSTBI decoder;
    Image image;
    ASSERT_EQ(DecodeBytes(decoder, file, "gfx/a.jpg", image), "");
    EXPECT_EQ(image.GetWidth(), 8);
}

TEST(ImageFormatDecoderSTBI, PNGChunkLongerThanTheFileIsRefusedBeforeAllocating) {
    std::vector<uint8_t> file = WritePNG(4, 4, 3, Numbered(48));
    // The image data chunk follows the signature (8 bytes) and the header chunk (25 bytes).
    ASSERT_EQ(std::string(file.begin() + 37, file.begin() + 41), "IDAT");
    // Bytes 33 to 36 are the data chunk's big-endian length, set here to 0x3FFFFFFF, about 1 GiB
    // and far past the end of the file.
    file[33] = 0x3F;
    file[34] = 0xFF;
    file[35] = 0xFF;
    file[36] = 0xFF;
    impl::ImageFormatDecoderSTBI decoder;
    Image image;
    EXPECT_EQ(DecodeBytes(decoder, file, "gfx/a.png", image),
              "Failed to load image \"gfx/a.png\". Reason: outofdata.");
}

TEST(ImageFormatDecoderSTBI, ReadsNoFormatButPNGAndJPEG) {
    std::vector<uint8_t> bitmap;
    const uint8_t pixels[] = {1, 2, 3, 4, 5, 6};
    stbi_write_bmp_to_func(AppendToVector, &bitmap, 2, 1, 3, pixels);
    impl::ImageFormatDecoderSTBI decoder;
    Image image;
    // A BMP is refused as an unknown type even under a name with no extension, which CanDecode
    // accepts.
    EXPECT_EQ(DecodeBytes(decoder, bitmap, "gfx/picture", image),
              "Failed to load image \"gfx/picture\". Reason: unknown image type.");
}

TEST(ImageFormatDecoderSTBI, AcceptsPNGJPEGAndNoExtension) {
    impl::ImageFormatDecoderSTBI decoder;
    // An empty extension is accepted, as are both "jpg" and "jpeg"; matching is case-sensitive.
    for (const char* extension : {"png", "jpg", "jpeg", ""}) {
        EXPECT_TRUE(decoder.CanDecode(extension)) << extension;
    }
    for (const char* extension : {"PNG", "bmp", "gif", "pgf"}) {
        EXPECT_FALSE(decoder.CanDecode(extension)) << extension;
    }
}

}  // namespace
}  // namespace kol
