/*
 * Tests the PGF decoder on files that libpgf itself encodes in memory, then changes single header
 * bytes at fixed offsets to reach each refusal path. PGFFile turns a layout and raw pixels into
 * file bytes. DecodeBytes runs the decoder and gives an empty string on success or the error
 * message on failure, and the tests compare that text whole. The offsets assume the eight-byte
 * pre-header of a version 6 file (magic and version, then a 32-bit header size), followed by
 * width, height, level count, quality, bits per pixel and channels. A last test covers
 * PGFInputStream, the adapter that feeds libpgf from an engine stream.
 */
#include "engine/render/ImageFormatDecoderPGF.h"

#include <gtest/gtest.h>
#include <libpgf/PGFimage.h>

#include <cstring>

#include "engine/render/PGFInputStream.h"
#include "engine/render/tests/DecoderTestSupport.h"

namespace kol {
namespace {

using testing::DecodeBytes;

// libpgf leaks the channel buffers of images too small for a wavelet level, so
// the fixtures are 16 pixels wide and high.
struct PGFFile {
    int width = 16;
    int height = 16;
    int bitsPerPixel = 24;
    int channels = 3;
    // The mode is a libpgf image mode constant. It goes into the header as given, together with
    // channels and bitsPerPixel, so tests can build layouts that the decoder must refuse.
    int mode = ImageModeRGBColor;
    std::string userData;

    // Encodes pixels given in libpgf's own channel order (blue first for colour), losslessly.
    std::vector<uint8_t> Bytes(std::vector<uint8_t> pixels) const {
        CPGFImage pgf;
        PGFHeader header;
        header.width = static_cast<UINT32>(width);
        header.height = static_cast<UINT32>(height);
        header.bpp = static_cast<UINT8>(bitsPerPixel);
        header.channels = static_cast<UINT8>(channels);
        header.mode = static_cast<UINT8>(mode);
        // Quality 0 is what makes the encoding lossless, so decoded bytes can be compared exactly.
        header.quality = 0;
        pgf.SetHeader(header, 0, reinterpret_cast<const UINT8*>(userData.data()),
                      static_cast<UINT32>(userData.size()));
        // The row stride is width times bytes per pixel, e.g. 16 * 24 / 8 = 48 bytes for colour,
        // so pixels must hold height such rows with no padding.
        pgf.ImportBitmap(width * bitsPerPixel / 8, pixels.data(), static_cast<BYTE>(bitsPerPixel));
        CPGFMemoryStream stream(1 << 16);
        pgf.Write(&stream);
        const UINT8* begin = stream.GetBuffer();
        // Only the bytes up to the stream position are returned, so the result is exactly what
        // Write produced.
        return std::vector<uint8_t>(begin, begin + stream.GetPos());
    }
};

const std::string kName = "gfx/photo.pgf";

// Byte i is (i * 13 + 7) mod 256, e.g. 7, 20, 33. Because 13 is odd, any 256 consecutive bytes all
// differ, so a misplaced channel or pixel shows up in the comparison.
std::vector<uint8_t> Numbered(size_t count) {
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<uint8_t>(i * 13 + 7);
    }
    return bytes;
}

TEST(ImageFormatDecoderPGF, GreyColourAndAlphaImages) {
    struct Case {
        int bitsPerPixel;
        int channels;
        int mode;
        PixelType type;
        // Channel i of the decoded pixel comes from channel order[i] of libpgf's pixel.
        std::vector<int> order;
    };
    const Case cases[] = {
        {8, 1, ImageModeGrayScale, L8, {0}},
        {24, 3, ImageModeRGBColor, RGB888, {2, 1, 0}},
        {32, 4, ImageModeRGBA, RGBA8888, {2, 1, 0, 3}},
    };
    impl::ImageFormatDecoderPGF decoder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bitsPerPixel);
        const PGFFile file{16, 16, c.bitsPerPixel, c.channels, c.mode, ""};
        const std::vector<uint8_t> native = Numbered(16 * 16 * c.channels);
        Image image;
        ASSERT_EQ(DecodeBytes(decoder, file.Bytes(native), kName, image), "");
        EXPECT_EQ(image.GetPixelType(), c.type);
        EXPECT_EQ(image.GetWidth(), 16);
        EXPECT_EQ(image.GetHeight(), 16);
        std::vector<uint8_t> expected;
        // For each pixel, the expected bytes take libpgf's channels in the case's order. For a
        // colour pixel with native bytes 7, 20, 33, the decoder must give 33, 20, 7.
        for (size_t pixel = 0; pixel < 16 * 16; ++pixel) {
            for (int channel : c.order) {
                expected.push_back(native[pixel * c.channels + channel]);
            }
        }
        EXPECT_EQ(image.GetPixelBytes(), expected);
    }
}

TEST(ImageFormatDecoderPGF, OtherChannelLayoutsAreRefused) {
    struct Case {
        const char* what;
        PGFFile file;
        std::string error;
    };
    const Case cases[] = {
        {"one 16-bit grey channel", {16, 16, 16, 1, ImageModeGray16, ""}, "channels: 1, bpp: 16"},
        {"three 16-bit channels", {16, 16, 48, 3, ImageModeRGB48, ""}, "channels: 3, bpp: 48"},
        {"CMYK", {16, 16, 32, 4, ImageModeCMYKColor, ""}, "channels: 4, bpp: 32"},
        {"indexed colours", {16, 16, 8, 1, ImageModeIndexedColor, ""}, "channels: 1, bpp: 8"},
        // libpgf would leave every pixel of a duotone image at zero.
        {"two 8-bit channels", {16, 16, 16, 2, ImageModeDuotone, ""}, "channels: 2, bpp: 16"},
    };
    impl::ImageFormatDecoderPGF decoder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image image;
        // Every case is filled with the byte 9. The byte count is width times height times bytes
        // per pixel, e.g. 16 * 16 * 48 / 8 = 1536 for three 16-bit channels.
        const size_t bytes = static_cast<size_t>(c.file.width * c.file.height * c.file.bitsPerPixel / 8);
        EXPECT_EQ(DecodeBytes(decoder, c.file.Bytes(std::vector<uint8_t>(bytes, 9)), kName, image),
                  "Failed to load image \"" + kName + "\". Unsupported image format, " + c.error + ".");
        // A width of 0 shows that a refused file leaves the image untouched.
        EXPECT_EQ(image.GetWidth(), 0);
    }
}

TEST(ImageFormatDecoderPGF, LibraryErrorsGiveTheirCode) {
    impl::ImageFormatDecoderPGF decoder;
    Image image;
    // Metadata would have to be skipped by positioning the stream, which is not offered.
    const PGFFile withUserData{16, 16, 24, 3, ImageModeRGBColor, "camera"};
    // The expected -111 is the code that PGFInputStream's positioning refusal carries, as its own
    // test below checks.
    EXPECT_EQ(DecodeBytes(decoder, withUserData.Bytes(Numbered(16 * 16 * 3)), kName, image),
              "Failed to load PGF image: " + kName + ". Error: -111.");

    std::vector<uint8_t> notPGF = {'P', 'N', 'G', 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                   0,   0,   0,   0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The bytes have the wrong magic. Only the message prefix is checked, so the test does not fix
    // which libpgf code is reported.
    EXPECT_EQ(DecodeBytes(decoder, notPGF, kName, image)
                  .rfind("Failed to load PGF image: " + kName + ". Error: ", 0),
              0u);
}

TEST(ImageFormatDecoderPGF, EngineStreamErrorsBecomeCode222) {
    class FailingStream : public InputStream {
    public:
        std::string GetName() const override { return kName; }
        uint32_t GetSize() override { return 100; }
        uint32_t GetPosition() override { return 0; }
        // Every read throws an engine Exception. The decoder must turn it into the fixed code -222
        // in its message rather than let it pass through.
        uint32_t Read(void*, uint32_t) override { throw Exception("disk error"); }
    } stream;
    impl::ImageFormatDecoderPGF decoder;
    Image image;
    try {
        decoder.Decode(stream, image, {});
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.GetMessage(), "Failed to load PGF image: " + kName + ". Error: -222.");
    }
}

TEST(ImageFormatDecoderPGF, HeaderAskingForTooManyPixelsIsRefusedBeforeLibpgfReadsIt) {
    const PGFFile file{16, 16, 8, 1, ImageModeGrayScale, ""};
    // 65536 squared is 2^32 pixels and 0x80000000 squared is 2^62. The file still holds only 16 x
    // 16 pixels of data, so this refusal must come from the header alone.
    for (uint32_t side : {65536u, 0x80000000u}) {
        std::vector<uint8_t> bytes = file.Bytes(Numbered(16 * 16));
        // Width and height follow the eight bytes of the pre-header.
        std::memcpy(&bytes[8], &side, 4);
        std::memcpy(&bytes[12], &side, 4);
        impl::ImageFormatDecoderPGF decoder;
        Image image;
        EXPECT_EQ(DecodeBytes(decoder, bytes, kName, image),
                  "Failed to load PGF image: " + kName + ". Error: Image is too large.");
    }
}

TEST(ImageFormatDecoderPGF, PixelCountWhoseByteCountWrapsAroundIsTooLarge) {
    struct Case {
        uint32_t width;
        uint32_t height;
    };
    // Four channels of four bytes each: 2^30 x 2^30 pixels are 2^64 bytes, and one more row is 2^34.
    const Case cases[] = {{1u << 30, 1u << 30}, {1u << 30, (1u << 30) + 1}};
    const PGFFile file{16, 16, 32, 4, ImageModeRGBA, ""};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        std::vector<uint8_t> bytes = file.Bytes(Numbered(16 * 16 * 4));
        // The encoded data stays that of a 16 x 16 image; only the header's width and height
        // change.
        std::memcpy(&bytes[8], &c.width, 4);
        std::memcpy(&bytes[12], &c.height, 4);
        impl::ImageFormatDecoderPGF decoder;
        Image image;
        EXPECT_EQ(DecodeBytes(decoder, bytes, kName, image),
                  "Failed to load PGF image: " + kName + ". Error: Image is too large.");
    }
}

TEST(ImageFormatDecoderPGF, HeadersLibpgfCannotHandleAreRefusedBeforeItReadsThem) {
    const PGFFile file{16, 16, 8, 1, ImageModeGrayScale, ""};
    std::vector<uint8_t> bytes = file.Bytes(Numbered(16 * 16));
    // Bits per pixel and channels follow width, height, level count and quality.
    bytes[18] = 0x41;
    bytes[19] = 0x41;
    impl::ImageFormatDecoderPGF decoder;
    Image image;
    EXPECT_EQ(DecodeBytes(decoder, bytes, kName, image),
              "Failed to load image \"" + kName + "\". Unsupported image format, channels: 65, bpp: 65.");
}

TEST(ImageFormatDecoderPGF, HeaderSizeMustFitTheHeaderAndTheFile) {
    struct Case {
        uint32_t headerSize;
        int error;
    };
    // A header size of 8 is smaller than the 16-byte header and gives FormatCannotRead. 0x7FFFFFFF
    // runs far past the end of the file and gives MissingData.
    const Case cases[] = {{8, FormatCannotRead}, {0x7FFFFFFF, MissingData}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headerSize);
        const PGFFile file{16, 16, 8, 1, ImageModeGrayScale, ""};
        std::vector<uint8_t> bytes = file.Bytes(Numbered(16 * 16));
        // The header size follows the magic and the version byte.
        std::memcpy(&bytes[4], &c.headerSize, 4);
        impl::ImageFormatDecoderPGF decoder;
        Image image;
        EXPECT_EQ(DecodeBytes(decoder, bytes, kName, image),
                  "Failed to load PGF image: " + kName + ". Error: " + std::to_string(c.error) + ".");
    }
}

TEST(ImageFormatDecoderPGF, ImageTooSmallForItsLevelsIsRefused) {
    struct Case {
        const char* what;
        uint32_t height;
        uint8_t levels;
    };
    // A 16 pixels wide image halved five times would have no pixel left.
    const Case cases[] = {{"no rows", 0, 1}, {"five levels", 16, 5}, {"31 levels", 0x7FFFFFFF, 31}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PGFFile file{16, 16, 8, 1, ImageModeGrayScale, ""};
        std::vector<uint8_t> bytes = file.Bytes(Numbered(16 * 16));
        // The height follows the width; the level count follows the height.
        std::memcpy(&bytes[12], &c.height, 4);
        bytes[16] = c.levels;
        impl::ImageFormatDecoderPGF decoder;
        Image image;
        EXPECT_EQ(DecodeBytes(decoder, bytes, kName, image),
                  "Failed to load PGF image: " + kName + ". Error: " + std::to_string(ImageTooSmall) + ".");
    }
}

TEST(ImageFormatDecoderPGF, HeaderCutShortIsMissingData) {
    const PGFFile file{16, 16, 8, 1, ImageModeGrayScale, ""};
    std::vector<uint8_t> bytes = file.Bytes(Numbered(16 * 16));
    // Seventeen bytes end just after the level count at offset 16, well inside the header, which
    // runs to offset 24.
    bytes.resize(17);
    impl::ImageFormatDecoderPGF decoder;
    Image image;
    EXPECT_EQ(DecodeBytes(decoder, bytes, kName, image),
              "Failed to load PGF image: " + kName + ". Error: " + std::to_string(MissingData) + ".");
}

// The same file as a decoder before version 6 wrote it: the header size in 16
// bits, so that the header begins two bytes earlier.
std::vector<uint8_t> WithShortHeaderSize(std::vector<uint8_t> bytes) {
    // Clearing the Version6 flag makes the header size a 16-bit field. Removing bytes 6 and 7
    // shortens that field to two bytes and shifts every later field down by two.
    bytes[3] &= static_cast<uint8_t>(~Version6);
    bytes.erase(bytes.begin() + 6, bytes.begin() + 8);
    return bytes;
}

TEST(ImageFormatDecoderPGF, OlderFilesWithASixteenBitHeaderSizeAreCheckedAtTheirOwnOffsets) {
    const PGFFile file{16, 16, 8, 1, ImageModeGrayScale, ""};
    const std::vector<uint8_t> pixels = Numbered(16 * 16);
    const std::vector<uint8_t> older = WithShortHeaderSize(file.Bytes(pixels));
    impl::ImageFormatDecoderPGF decoder;
    Image image;
    // A full decode first shows that the shortened file is still valid, so the failure below comes
    // from the size check alone.
    ASSERT_EQ(DecodeBytes(decoder, older, kName, image), "");
    EXPECT_EQ(image.GetWidth(), 16);
    EXPECT_EQ(image.GetPixelBytes(), pixels);

    // Width and height follow the six bytes of the pre-header: 50000 x 50000 in a 30-byte file.
    std::vector<uint8_t> huge = older;
    const uint32_t side = 50000;
    std::memcpy(&huge[6], &side, 4);
    std::memcpy(&huge[10], &side, 4);
    // 50000 x 50000 is 2,500,000,000 pixels. The file is cut to 30 bytes, so the refusal cannot
    // depend on libpgf running out of data.
    huge.resize(30);
    EXPECT_EQ(DecodeBytes(decoder, huge, kName, image),
              "Failed to load PGF image: " + kName + ". Error: Image is too large.");
}

// Where the encoded levels of a file that the library wrote begin: after the
// pre-header, the header and one length per level.
size_t EncodedDataStart(const std::vector<uint8_t>& bytes) {
    // Byte 16 is the level count, and each level adds a four-byte length. With 2 levels, for
    // example, the data begins at 8 + 16 + 8 = 32.
    return 8 + 16 + 4 * size_t{bytes[16]};
}

TEST(ImageFormatDecoderPGF, DataShorterThanTheHeaderPromisesIsRefusedBeforeLibpgfReadsIt) {
    const PGFFile file{16, 16, 8, 1, ImageModeGrayScale, ""};
    const std::vector<uint8_t> whole = file.Bytes(Numbered(16 * 16));
    std::vector<uint8_t> cut = whole;
    cut.pop_back();
    // Without wavelet levels the samples follow the header, four bytes each.
    std::vector<uint8_t> noLevels = whole;
    noLevels[16] = 0;
    // With no levels the data is 16 * 16 four-byte samples, 1024 bytes from offset 24, and the
    // file is cut one byte short of that.
    noLevels.resize(EncodedDataStart(noLevels) + 16 * 16 * 4 - 1);
    for (const std::vector<uint8_t>& bytes : {cut, noLevels}) {
        SCOPED_TRACE(bytes.size());
        MemoryInputStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()), kName);
        impl::ImageFormatDecoderPGF decoder;
        Image image;
        try {
            decoder.Decode(stream, image, {});
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.GetMessage(),
                      "Failed to load PGF image: " + kName + ". Error: " + std::to_string(MissingData) + ".");
        }
        // The position equals the data start. So the decoder compared the promised length with the
        // stream size after reading the level lengths and before reading any encoded byte.
        EXPECT_EQ(stream.GetPosition(), EncodedDataStart(bytes));
    }
}

TEST(ImageFormatDecoderPGF, APictureBeyondTheCallersLimitIsRefused) {
    const PGFFile file{16, 16, 8, 1, ImageModeGrayScale, ""};
    const std::vector<uint8_t> bytes = file.Bytes(Numbered(16 * 16));
    impl::ImageFormatDecoderPGF decoder;
    Image image;
    EXPECT_EQ(DecodeBytes(decoder, bytes, kName, image, {16, 16}), "");
    // The limit is inclusive: 16 x 16 fits {16, 16}, but one less in either width or height
    // refuses the image.
    for (const ImageSizeLimit limit : {ImageSizeLimit{15, 16}, ImageSizeLimit{16, 15}}) {
        EXPECT_EQ(DecodeBytes(decoder, bytes, kName, image, limit),
                  "Failed to load PGF image: " + kName + ". Error: Image is too large.");
    }
}

TEST(PGFInputStream, HandsOutLookedAheadBytesFirstAndRefusesPositioning) {
    const std::vector<uint8_t> data = Numbered(10);
    MemoryInputStream stream(data.data(), 10, "a.pgf");
    impl::PGFInputStream input(stream);
    // LookAhead returns bytes from the start without moving the position, as the GetPos of 0 below
    // confirms.
    EXPECT_EQ(input.LookAhead(4), std::vector<uint8_t>(data.begin(), data.begin() + 4));
    // A longer look keeps the bytes of the first and reads the rest.
    EXPECT_EQ(input.LookAhead(6), std::vector<uint8_t>(data.begin(), data.begin() + 6));
    EXPECT_EQ(input.GetPos(), 0u);
    uint8_t buffer[20];
    int count = 3;
    // Read takes the count by pointer and writes back how many bytes it delivered. These first
    // three come from the looked-ahead bytes.
    input.Read(&count, buffer);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(input.GetPos(), 3u);
    count = 20;
    // Asking for 20 with 7 left delivers 7 and sets count to 7, without an exception, and the
    // stream stays valid.
    input.Read(&count, buffer);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 7), std::vector<uint8_t>(data.begin() + 3, data.end()));
    EXPECT_EQ(input.GetPos(), 10u);
    EXPECT_TRUE(input.IsValid());

    // Both SetPos and Write throw IOException with error -111. This seek refusal is the code that
    // files carrying metadata report.
    for (auto refused : {+[](impl::PGFInputStream& s) { s.SetPos(FSFromStart, 0); },
                         +[](impl::PGFInputStream& s) {
                             int n = 1;
                             uint8_t byte = 0;
                             s.Write(&n, &byte);
                         }}) {
        try {
            refused(input);
            ADD_FAILURE() << "no exception";
        } catch (const IOException& e) {
            EXPECT_EQ(e.error, -111);
        }
    }
}

TEST(ImageFormatDecoderPGF, AcceptsOnlyItsExtension) {
    impl::ImageFormatDecoderPGF decoder;
    EXPECT_TRUE(decoder.CanDecode("pgf"));
    // Matching is case-sensitive, so "PGF" is refused.
    EXPECT_FALSE(decoder.CanDecode("PGF"));
    EXPECT_FALSE(decoder.CanDecode("png"));
}

}  // namespace
}  // namespace kol
