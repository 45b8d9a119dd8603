/*
 * Checks how ImageLoader turns a named byte stream into an Image, and how the image resource
 * functions build on it. Small PNG and BMP files are encoded in memory with stb_image_write and a
 * PVR file is assembled field by field. Each is wrapped in a MemoryInputStream whose name selects
 * the decoder and gives the image its name. LoadImageResource and TryLoadImageResource are driven
 * by a map-backed fake source and by a ResourceRepository over a data folder, covering decoding,
 * absence and decoding errors.
 */
#include "engine/render/ImageLoader.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <map>
#include <regex>

#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/core/io/MemoryInputStream.h"
#include "engine/core/io/testing/DataFolder.h"
#include "engine/core/resources/ResourceRepository.h"
#include "engine/render/tests/DecoderTestSupport.h"

namespace kol {
namespace {

using testing::Put32;

// Write callback for the stbi_write_*_to_func functions. The context is the output vector, and
// each call appends its chunk, so the writer's successive calls build one file in order.
void AppendToVector(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(context);
    bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

// A 2x1 grey PNG.
std::vector<uint8_t> GreyPNG() {
    // Two one-channel pixels, and the last argument is the row stride in bytes. Decoded, this
    // gives the 2x1 L8 image whose bytes {10, 20} the resource tests compare against.
    const uint8_t pixels[] = {10, 20};
    std::vector<uint8_t> file;
    stbi_write_png_to_func(AppendToVector, &file, 2, 1, 1, pixels, 2);
    return file;
}

// A 1x1 RGBA4444 PVR texture.
std::vector<uint8_t> TinyPVR() {
    std::vector<uint8_t> file;
    // Eleven 32-bit header fields come first, then the four-character tag, one more field and the
    // data. The single RGBA4444 pixel takes exactly two bytes.
    for (uint32_t field : {52u, 1u, 1u, 0u, 16u, 2u, 16u, 0u, 0u, 0u, 0u}) {
        Put32(file, field);
    }
    file.insert(file.end(), {'P', 'V', 'R', '!'});
    Put32(file, 1);
    file.insert(file.end(), {0x34, 0x12});
    return file;
}

// A 2x1 RGB BMP.
std::vector<uint8_t> TinyBMP() {
    const uint8_t pixels[] = {1, 2, 3, 4, 5, 6};
    std::vector<uint8_t> file;
    stbi_write_bmp_to_func(AppendToVector, &file, 2, 1, 3, pixels);
    return file;
}

class ImageLoaderTest : public ::testing::Test {
protected:
    // Decodes the bytes under the stream name with the process-wide loader.
    RefCounterPtr<Image> Load(const std::vector<uint8_t>& bytes, const std::string& name,
                              const ImageSizeLimit& limit = {}) {
        MemoryInputStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()), name);
        // LoadImage fills the caller's Image in place, and the counted pointer lets the tests keep
        // it after Load returns.
        RefCounterPtr<Image> image(new Image);
        ImageLoader::GetInstance()->LoadImage(stream, *image, limit);
        return image;
    }
};

// The extension after the last dot of the last path component, with either separator, is lowered
// before the lookup. So .PNG and .PVR are found, and the dot in set.v2 is not taken as an
// extension. Names with no extension, like .jpeg names, still reach a decoder that reads these PNG
// bytes. The image name is the last component with its case kept.
TEST_F(ImageLoaderTest, ChoosesTheDecoderByTheLowerCaseExtensionOfTheFileName) {
    struct Case {
        std::vector<uint8_t> bytes;
        std::string streamName;
        std::string imageName;
        PixelType type;
    };
    const Case cases[] = {
        {GreyPNG(), "gfx/menu/button.png", "button.png", L8},
        {GreyPNG(), "gfx/menu/button.PNG", "button.PNG", L8},
        {GreyPNG(), "C:\\data\\Button.Jpeg", "Button.Jpeg", L8},
        {GreyPNG(), "gfx/menu/button", "button", L8},
        {GreyPNG(), "gfx/set.v2/button", "button", L8},
        {GreyPNG(), "gfx\\set.v2\\button", "button", L8},
        {TinyPVR(), "gfx/texture.PVR", "texture.PVR", RGBA4444},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.streamName);
        const RefCounterPtr<Image> image = Load(c.bytes, c.streamName);
        EXPECT_EQ(image->GetPixelType(), c.type);
        EXPECT_EQ(image->GetName(), c.imageName);
        // Only the PVR case is 1 pixel wide; every L8 case is the 2x1 PNG.
        EXPECT_EQ(image->GetWidth(), c.type == L8 ? 2 : 1);
    }
}

// The decoder is chosen by the lowered extension, but the refusal quotes it as written, so TGA
// stays upper case in the message.
TEST_F(ImageLoaderTest, UnknownExtensionsAreQuotedAsWritten) {
    for (const char* extension : {"gif", "TGA"}) {
        try {
            Load(GreyPNG(), std::string("gfx/picture.") + extension);
            ADD_FAILURE() << "no exception for " << extension;
        } catch (const Exception& e) {
            EXPECT_EQ(e.GetMessage(), std::string("No decoder for image format \"") + extension + "\".");
        }
    }
}

TEST_F(ImageLoaderTest, DecoderErrorsPropagate) {
    try {
        // Two bytes are too short for a BMP. The decoder's reason follows the full stream name,
        // not the shortened image name.
        Load({'B', 'A'}, "gfx/broken.bmp");
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.GetMessage(), "Failed to load image \"gfx/broken.bmp\". Reason: Corrupt BMP.");
    }
}

// Each file is decoded once without a limit to learn its size, then with a limit of exactly that
// size, which must pass. Then one pixel less in width or in height must throw. The PVR decoder
// words its refusal differently from the PNG and BMP ones.
TEST_F(ImageLoaderTest, EveryDecoderRefusesAPictureBeyondTheLimitWithItsOwnText) {
    struct Case {
        std::vector<uint8_t> bytes;
        std::string name;
        std::string refusal;
    };
    const Case cases[] = {
        {GreyPNG(), "gfx/a.png", "Failed to load image \"gfx/a.png\". Reason: Image is too large."},
        {TinyBMP(), "gfx/a.bmp", "Failed to load image \"gfx/a.bmp\". Reason: Image is too large."},
        {TinyPVR(), "gfx/a.pvr", "Failed to load PVR image: gfx/a.pvr. Error: Image is too large."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RefCounterPtr<Image> image = Load(c.bytes, c.name);
        // For the 2x1 PNG this is {2, 1}, so the refused limits are {1, 1} and {2, 0}. A size
        // equal to the limit is accepted.
        const ImageSizeLimit exact{image->GetWidth(), image->GetHeight()};
        EXPECT_EQ(Load(c.bytes, c.name, exact)->GetWidth(), exact.maxWidth);
        for (const ImageSizeLimit limit : {ImageSizeLimit{exact.maxWidth - 1, exact.maxHeight},
                                           ImageSizeLimit{exact.maxWidth, exact.maxHeight - 1}}) {
            try {
                Load(c.bytes, c.name, limit);
                ADD_FAILURE() << "no exception";
            } catch (const Exception& e) {
                EXPECT_EQ(e.GetMessage(), c.refusal);
            }
        }
    }
}

TEST_F(ImageLoaderTest, LogsEachImageAndTheTotalTimeAtTheEnd) {
    kol::testing::CapturingLogBackend log;
    {
        // This is a local loader rather than the shared instance, so leaving the block destroys
        // it. That writes the total-time entry, the second of the two expected.
        ImageLoader loader;
        const std::vector<uint8_t> bytes = GreyPNG();
        MemoryInputStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()), "gfx/a/b.png");
        Image image;
        loader.LoadImage(stream, image);
    }
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].channel, "kol1-debug");
    EXPECT_EQ(entries[0].severity, LogSeverityInfo);
    EXPECT_EQ(entries[0].message, "Image loaded: b.png");
    EXPECT_EQ(entries[1].severity, LogSeverityInfo);
    // Two significant digits in general notation.
    EXPECT_TRUE(std::regex_match(
        entries[1].message,
        std::regex(R"(ImageLoader loading time: (0|0\.0*[1-9][0-9]?|[1-9](\.[0-9])?(e-[0-9]+)?) s\.)")))
        << entries[1].message;
}

// An image resource source over files held in memory.
class FakeImageResourceSource : public ImageResourceSource {
public:
    std::map<std::string, std::vector<uint8_t>> files;

    // Returns false and leaves the stream alone when the path is absent. Otherwise it hands out a
    // new stream over the stored bytes, named by the path so the loader can pick the decoder.
    bool TryOpenResource(const ResourceLocator& locator, RefCounterPtr<InputStream>& stream) override {
        const auto found = files.find(locator.GetPath());
        if (found == files.end()) {
            return false;
        }
        const std::vector<uint8_t>& bytes = found->second;
        stream =
            MakeRef<MemoryInputStream>(bytes.data(), static_cast<uint32_t>(bytes.size()), locator.GetPath());
        return true;
    }
};

TEST(ImageResource, PresentResourceIsDecoded) {
    FakeImageResourceSource source;
    source.files["gfx/menu/button.png"] = GreyPNG();
    RefCounterPtr<Image> image;
    bool placeholderUsed = true;
    LoadImageResource(source, image, ResourceLocator("gfx/menu/button.png"), &placeholderUsed);
    ASSERT_TRUE(image);
    EXPECT_FALSE(placeholderUsed);
    EXPECT_EQ(image->GetPixelBytes(), (std::vector<uint8_t>{10, 20}));
    EXPECT_EQ(image->GetName(), "button.png");

    // A second load yields a distinct Image with the same bytes, so loaded images are not shared
    // between calls.
    RefCounterPtr<Image> tried;
    EXPECT_TRUE(TryLoadImageResource(source, ResourceLocator("gfx/menu/button.png"), tried));
    ASSERT_TRUE(tried);
    EXPECT_NE(tried.Get(), image.Get());
    EXPECT_EQ(tried->GetPixelBytes(), image->GetPixelBytes());
}

// gfx/Plain.PNG must be found under the lower-case gfx/plain.png, and packed.png inside gfx.pak as
// gfx/packed.png. A name in neither place makes TryLoadImageResource return false.
TEST(ImageResource, RepositoryOpensImagesFromPlainFilesAndPackages) {
    kol::testing::DataFolder data;
    const std::vector<uint8_t> png = GreyPNG();
    const std::string pngText(png.begin(), png.end());
    data.WriteGameData("gfx/Plain.PNG", pngText);
    data.WritePackage("gfx.pak", {{"packed.png", pngText}});
    RefCounterPtr<ResourceRepository> repository = MakeRef<ResourceRepository>(data.Root());

    for (const char* name : {"gfx/plain.png", "gfx/packed.png"}) {
        RefCounterPtr<Image> image;
        bool placeholderUsed = true;
        LoadImageResource(*repository, image, ResourceLocator(name), &placeholderUsed);
        EXPECT_FALSE(placeholderUsed) << name;
        EXPECT_EQ(image->GetPixelBytes(), (std::vector<uint8_t>{10, 20})) << name;
    }
    RefCounterPtr<Image> missing;
    EXPECT_FALSE(TryLoadImageResource(*repository, ResourceLocator("gfx/none.png"), missing));
}

// Absence is not remembered. Each attempt builds a fresh 100x100 L8 placeholder, sets the flag and
// logs the error again, giving two entries for two attempts.
TEST(ImageResource, AbsentResourceGivesThePlaceholderAndAnErrorEveryTime) {
    FakeImageResourceSource source;
    kol::testing::CapturingLogBackend log;
    for (int attempt = 0; attempt < 2; ++attempt) {
        RefCounterPtr<Image> image;
        bool placeholderUsed = false;
        LoadImageResource(source, image, ResourceLocator("gfx/missing.png"), &placeholderUsed);
        EXPECT_TRUE(placeholderUsed);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetPixelType(), L8);
        ASSERT_EQ(image->GetWidth(), 100);
        ASSERT_EQ(image->GetHeight(), 100);
    }
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 2u);
    for (const auto& entry : entries) {
        EXPECT_EQ(entry.severity, LogSeverityError);
        EXPECT_EQ(entry.message, "Absent image: gfx/missing.png");
    }
}

// (70, 30) lies on x + y = 100 and is lit, while (98, 1) and (1, 98) sum to 99 and stay dark. (50,
// 49) and (49, 50) beside the centre also stay dark.
TEST(ImageResource, PlaceholderIsAWhiteFrameWithACrossOnBlack) {
    FakeImageResourceSource source;
    RefCounterPtr<Image> image;
    LoadImageResource(source, image, ResourceLocator("gfx/missing.png"));
    ASSERT_TRUE(image);
    auto at = [&](int x, int y) { return *image->GetPixelAddress(x, y); };
    struct Lit {
        int x;
        int y;
        uint8_t value;
    };
    const Lit pixels[] = {
        {0, 0, 255},   {99, 0, 255},  {0, 99, 255}, {99, 99, 255}, {50, 0, 255},  {0, 37, 255},
        {99, 63, 255}, {12, 99, 255}, {1, 1, 255},  {50, 50, 255}, {98, 98, 255}, {2, 98, 255},
        {98, 2, 255},  {70, 30, 255}, {1, 2, 0},    {50, 49, 0},   {49, 50, 0},   {1, 98, 0},
        {98, 1, 0},    {70, 31, 0},   {70, 29, 0},  {5, 60, 0},
    };
    for (const Lit& p : pixels) {
        EXPECT_EQ(at(p.x, p.y), p.value) << p.x << ", " << p.y;
    }
    // The frame (396 pixels), the diagonal inside it (98) and the other diagonal
    // x + y = 100 inside it, less the centre they share (96).
    size_t lit = 0;
    for (uint8_t value : image->GetPixelBytes()) {
        ASSERT_TRUE(value == 0 || value == 255);
        lit += value == 255 ? 1 : 0;
    }
    EXPECT_EQ(lit, 590u);
}

// On absence the pointer is left untouched, so an image already held survives.
TEST(ImageResource, TryLoadLeavesTheImageWhenTheResourceIsAbsent) {
    FakeImageResourceSource source;
    RefCounterPtr<Image> image(new Image(L8, 1, 1));
    Image* const before = image.Get();
    EXPECT_FALSE(TryLoadImageResource(source, ResourceLocator("gfx/missing.png"), image));
    EXPECT_EQ(image.Get(), before);
}

// The placeholder covers only absence: bytes that fail to decode make both functions throw.
TEST(ImageResource, DecodingErrorsAreThrown) {
    FakeImageResourceSource source;
    source.files["gfx/broken.pvr"] = {1, 2, 3};
    RefCounterPtr<Image> image;
    EXPECT_THROW(LoadImageResource(source, image, ResourceLocator("gfx/broken.pvr")), Exception);
    EXPECT_THROW(TryLoadImageResource(source, ResourceLocator("gfx/broken.pvr"), image), Exception);
}

}  // namespace
}  // namespace kol
