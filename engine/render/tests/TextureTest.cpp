/*
 * Tests textures made through a RecordingRenderer, which keeps each texture's device images and
 * uploads so the tests can check what reached the device. The fixture owns a TestWindow and a
 * renderer built for one RecordingDevice; the derived fixtures change a single device setting,
 * such as power-of-two sizes or blue-green-red channel order. Textures come from the renderer's
 * graphic factory, and Recorded looks through one to its recording. The cases cover splitting into
 * pieces, trimming, size rounding, Update and read-back bounds, channel swapping, memory
 * accounting with its log lines, threads, and the leak report a renderer writes when it is
 * destroyed.
 */
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/platform/testing/TestWindow.h"
#include "engine/render/testing/RecordingRenderer.h"
#include "engine/render/testing/RecordingTexture.h"

namespace kol {
namespace {

using testing::CapturingLogBackend;
using testing::RecordingDevice;
using testing::RecordingRenderer;
using testing::RecordingTexture;
using testing::TestWindow;
using testing::ThrownMessage;

// An image whose every byte is its own index plus one, so that copies show where they came from.
RefCounterPtr<Image> MakeNumberedImage(PixelType type, int width, int height) {
    RefCounterPtr<Image> image(new Image(type, width, height));
    std::vector<uint8_t>& bytes = image->GetPixelBytes();
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The cast wraps to 0 after 255 bytes, but the images used here have at most 16 bytes, so
        // every byte is distinct and none is zero.
        bytes[i] = static_cast<uint8_t>(i + 1);
    }
    image->SetName("numbers.png");
    return image;
}

RefCounterPtr<Image> MakeOpaqueImage(int width, int height) {
    RefCounterPtr<Image> image(new Image(RGBA8888, width, height));
    // Every byte is 0xFF, so alpha is full everywhere and no border can be trimmed.
    std::fill(image->GetPixelBytes().begin(), image->GetPixelBytes().end(), 0xFF);
    image->SetName("opaque.png");
    return image;
}

class TextureTest : public ::testing::Test {
protected:
    // The default device gives the plain case; derived fixtures pass a device with one field set.
    explicit TextureTest(const RecordingDevice& device = {})
        : renderer(MakeRef<RecordingRenderer>(window, device)) {}

    GraphicFactory& Factory() { return renderer->GetGraphicFactory(); }

    // Wraps the out-parameter form of the factory call so that a test can use the texture in one
    // expression.
    RefCounterPtr<Texture> FromRect(int flags, const RefCounterPtr<Image>& image, const IntRect& rect) {
        RefCounterPtr<Texture> texture;
        Factory().CreateTextureFromRect(flags, image, rect, texture);
        return texture;
    }

    // The cast holds only for textures made by this fixture's recording renderer.
    static const RecordingTexture& Recorded(const RefCounterPtr<Texture>& texture) {
        return static_cast<const RecordingTexture&>(*texture);
    }

    // Declared before renderer, so the window already exists when the constructor passes it to the
    // renderer.
    RefCounterPtr<TestWindow> window = MakeRef<TestWindow>();
    RefCounterPtr<RecordingRenderer> renderer;
};

class PowerOfTwoTextureTest : public TextureTest {
protected:
    PowerOfTwoTextureTest() : TextureTest(RecordingDevice{.nonPowerOfTwoAllowed = false}) {}
};

// A device that keeps textures in blue-green-red order, as Direct3D does.
class BlueGreenRedTextureTest : public TextureTest {
protected:
    BlueGreenRedTextureTest() : TextureTest(RecordingDevice{.textureChannelOrder = ChannelOrderBGR}) {}
};

TEST_F(TextureTest, FramesBecomePieces) {
    RefCounterPtr<Texture> texture;
    Factory().CreateTexture(0, MakeOpaqueImage(100, 20), 3, texture);
    // ASSERT stops the test here, so the loop never reads a piece that is not there.
    ASSERT_EQ(texture->GetPieceCount(), 4);
    // 100 pixels in frames of 3 give three pieces of 33 and a leftover piece of 1; the expected
    // device widths are each of these rounded up to an even number.
    const int widths[] = {33, 33, 33, 1};
    const int textureWidths[] = {34, 34, 34, 2};
    for (int piece = 0; piece < 4; ++piece) {
        SCOPED_TRACE(piece);
        EXPECT_EQ(texture->GetPieceSize(piece), (IntSize{widths[piece], 20}));
        EXPECT_EQ(texture->GetPieceTexCoords(piece), (IntRect{0, 0, widths[piece], 20}));
        EXPECT_EQ(texture->GetPieceTextureSize(piece), (IntSize{textureWidths[piece], 20}));
        const TexturePieceGeometry geometry = texture->GetPieceGeometry(piece);
        EXPECT_EQ(geometry.texCoords, texture->GetPieceTexCoords(piece));
        EXPECT_EQ(geometry.area, texture->GetPieceSize(piece));
        EXPECT_EQ(geometry.textureSize, texture->GetPieceTextureSize(piece));
    }
    // An index outside the pieces gives empty values rather than failing.
    EXPECT_EQ(texture->GetPieceSize(4), IntSize{});
    EXPECT_EQ(texture->GetPieceSize(-1), IntSize{});
    for (const int outside : {4, -1}) {
        const TexturePieceGeometry geometry = texture->GetPieceGeometry(outside);
        EXPECT_EQ(geometry.texCoords, IntRect{}) << outside;
        EXPECT_EQ(geometry.area, IntSize{}) << outside;
        EXPECT_EQ(geometry.textureSize, IntSize{}) << outside;
    }
    // The texture takes its name from the source image.
    EXPECT_EQ(texture->GetName(), "opaque.png");
}

TEST_F(PowerOfTwoTextureTest, TrimsTheTransparentBorderOfARectangle) {
    RefCounterPtr<Image> image(new Image(RGBA8888, 30, 20));
    // Only the 20x10 block at x 5..24 and y 7..16 gets alpha 255; the rest stays transparent, and
    // red records the column.
    for (int y = 7; y < 17; ++y) {
        for (int x = 5; x < 25; ++x) {
            image->GetPixelAddress(x, y)[0] = static_cast<uint8_t>(x);
            image->GetPixelAddress(x, y)[3] = 255;
        }
    }
    const RefCounterPtr<Texture> texture = FromRect(0, image, {0, 0, 30, 20});
    EXPECT_EQ(texture->GetPieceSize(0), (IntSize{20, 10}));
    // -5 and -7 are the kept block's offset negated, and 25 and 13 are the image's 30x20 less that
    // offset.
    EXPECT_EQ(texture->GetPieceTexCoords(0), (IntRect{-5, -7, 25, 13}));
    // On a power-of-two device the 20x10 piece is stored in a 32x16 texture.
    EXPECT_EQ(texture->GetPieceTextureSize(0), (IntSize{32, 16}));
    const Image& device = Recorded(texture).GetDeviceImage(0);
    // The device image starts at the first kept column, x = 5, and its pixel (19, 9) is column 24,
    // the last one kept.
    EXPECT_EQ(device.GetPixelAddress(0, 0)[0], 5);
    EXPECT_EQ(device.GetPixelAddress(19, 9)[0], 24);
}

TEST_F(TextureTest, RoundsTheDeviceTextureForCompression) {
    // Without compression 13 rounds to 14; with kTextureCompress the same image rounds to 16.
    EXPECT_EQ(FromRect(0, MakeOpaqueImage(13, 13), {0, 0, 13, 13})->GetPieceTextureSize(0),
              (IntSize{14, 14}));
    EXPECT_EQ(FromRect(kTextureCompress, MakeOpaqueImage(13, 13), {0, 0, 13, 13})->GetPieceTextureSize(0),
              (IntSize{16, 16}));
}

TEST_F(PowerOfTwoTextureTest, AnEmptyTextureKeepsOnlyTheReadableFlag) {
    RefCounterPtr<Texture> texture;
    // The requested compression is dropped, readable is kept, and on this device 100x60 grows to
    // 128x64.
    Factory().CreateEmptyTexture(kTextureCompress | kTextureReadable, {100, 60}, RGBA4444, texture);
    EXPECT_EQ(texture->GetPieceTextureSize(0), (IntSize{128, 64}));
    EXPECT_EQ(texture->GetPieceSize(0), (IntSize{100, 60}));
    EXPECT_EQ(texture->GetFlags(), kTextureReadable);
    // Starting from another type shows that GetPixelType overwrote it.
    PixelType type = RGBA8888;
    EXPECT_TRUE(texture->GetPixelType(type));
    EXPECT_EQ(type, RGBA4444);
    // Memory is counted over the 128x64 device size at 2 bytes per RGBA4444 pixel, not over the
    // 100x60 area.
    EXPECT_EQ(texture->GetInfo().memorySize, 128 * 64 * 2);
}

TEST_F(TextureTest, TheDeviceRefusesTexturesLargerThanItAllows) {
    RefCounterPtr<Texture> texture;
    const RefCounterPtr<Image> image = MakeOpaqueImage(4000, 2);
    EXPECT_EQ(ThrownMessage([&] {
                  Factory().CreateTextureFromRect(0, image, {0, 0, 4000, 2}, texture);
              }),
              "Texture is larger than the device allows: 4000x2.");
    // A refused texture leaves nothing in the renderer's account.
    EXPECT_EQ(renderer->GetTextureMemory(), 0);
}

TEST_F(TextureTest, UpdateWritesIntoThePieceArea) {
    RefCounterPtr<Texture> texture;
    Factory().CreateEmptyTexture(0, {6, 4}, L8, texture);
    const RefCounterPtr<Image> patch = MakeNumberedImage(L8, 2, 2);
    // The 2x2 patch with bytes 1..4 goes to x = 3, y = 1 of the 6x4 area, so it fills columns 3
    // and 4 of rows 1 and 2, as traced below.
    ASSERT_TRUE(texture->Update(0, *patch, 3, 1));
    const Image& device = Recorded(texture).GetDeviceImage(0);
    const std::vector<uint8_t> expected = {
        0, 0, 0, 0, 0, 0,  //
        0, 0, 0, 1, 2, 0,  //
        0, 0, 0, 3, 4, 0,  //
        0, 0, 0, 0, 0, 0,  //
    };
    EXPECT_EQ(device.GetPixelBytes(), expected);
}

TEST_F(TextureTest, UpdateRefusesWhatDoesNotFit) {
    struct Case {
        const char* what;
        int piece;
        PixelType type;
        int width;
        int height;
        int x;
        int y;
    };
    // Each case is refused against the 6x4 area: x = 5 with width 2 reaches column 7, y = 3 with
    // height 2 reaches row 5, and INT32_MAX plus the width cannot be added in an int without
    // overflowing.
    const Case cases[] = {
        {"no such piece", 1, L8, 1, 1, 0, 0},
        {"negative piece", -1, L8, 1, 1, 0, 0},
        {"other pixel type", 0, LA88, 1, 1, 0, 0},
        {"left of the area", 0, L8, 1, 1, -1, 0},
        {"above the area", 0, L8, 1, 1, 0, -1},
        {"past the right edge", 0, L8, 2, 1, 5, 0},
        {"past the bottom edge", 0, L8, 1, 2, 0, 3},
        {"a point near the int limit", 0, L8, 1, 1, INT32_MAX, 0},
    };
    RefCounterPtr<Texture> texture;
    Factory().CreateEmptyTexture(0, {6, 4}, L8, texture);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RefCounterPtr<Image> patch = MakeNumberedImage(c.type, c.width, c.height);
        EXPECT_FALSE(texture->Update(c.piece, *patch, c.x, c.y));
    }
    // None of the refused updates reached the device.
    EXPECT_TRUE(Recorded(texture).GetUploads().empty());
}

TEST_F(BlueGreenRedTextureTest, UpdateSwapsIntoScratchAndLeavesTheCallersImage) {
    for (PixelType type : {RGBA8888, RGB888, RGBA4444}) {
        SCOPED_TRACE(type);
        RefCounterPtr<Texture> texture;
        Factory().CreateEmptyTexture(0, {2, 2}, type, texture);
        const RefCounterPtr<Image> image = MakeNumberedImage(type, 2, 2);
        const std::vector<uint8_t> original = image->GetPixelBytes();
        // Twice, so that a swap in place would show as a change or a swap undone.
        ASSERT_TRUE(texture->Update(0, *image, 0, 0));
        ASSERT_TRUE(texture->Update(0, *image, 0, 0));
        EXPECT_EQ(image->GetPixelBytes(), original);
        EXPECT_EQ(image->GetChannelOrder(), ChannelOrderRGB);
        // Because red and blue differ in a numbered image, the swapped device bytes differ from
        // the caller's.
        EXPECT_NE(Recorded(texture).GetDeviceImage(0).GetPixelBytes(), original);
        RefCounterPtr<Image> readBack;
        ASSERT_TRUE(texture->GetTextureImage(0, readBack, {}));
        // Reading back swaps again, so the caller gets the bytes in the order they were given.
        EXPECT_EQ(readBack->GetPixelBytes(), original);
    }
}

TEST_F(BlueGreenRedTextureTest, StoresTheFirstRedAsTheThirdByte) {
    RefCounterPtr<Image> image(new Image(RGBA8888, 2, 2));
    image->GetPixelAddress(0, 0)[0] = 200;
    image->GetPixelAddress(0, 0)[3] = 255;
    const RefCounterPtr<Texture> texture = FromRect(kTextureKeepWholeRect, image, {0, 0, 2, 2});
    const uint8_t* stored = Recorded(texture).GetDeviceImage(0).GetPixelAddress(0, 0);
    // Red 200 from byte 0 is stored in byte 2, and byte 0 takes the blue, which was never set.
    EXPECT_EQ(stored[0], 0);
    EXPECT_EQ(stored[2], 200);
    // The source image is left in red-green-blue order.
    EXPECT_EQ(image->GetPixelAddress(0, 0)[0], 200);
}

TEST_F(TextureTest, GetTextureImageReadsTheClippedArea) {
    const RefCounterPtr<Image> image = MakeNumberedImage(L8, 4, 3);
    const RefCounterPtr<Texture> texture = FromRect(0, image, {0, 0, 4, 3});
    RefCounterPtr<Image> whole;
    ASSERT_TRUE(texture->GetTextureImage(0, whole, {}));
    EXPECT_EQ(whole->GetPixelBytes(), image->GetPixelBytes());
    RefCounterPtr<Image> clipped;
    // The 4x3 image holds bytes 1..12 row by row; clipped to the image, the area keeps columns
    // 2..3 of rows 1..2, which are 7, 8, 11 and 12.
    ASSERT_TRUE(texture->GetTextureImage(0, clipped, {2, 1, 9, 9}));
    EXPECT_EQ(clipped->GetWidth(), 2);
    EXPECT_EQ(clipped->GetPixelBytes(), (std::vector<uint8_t>{7, 8, 11, 12}));
    RefCounterPtr<Image> none;
    // An area starting at x = 5 lies wholly right of the 4-pixel width, so nothing is read.
    EXPECT_FALSE(texture->GetTextureImage(0, none, {5, 0, 9, 9}));
    EXPECT_FALSE(texture->GetTextureImage(1, none, {}));
    // The failed reads leave the pointer null.
    EXPECT_FALSE(none);
}

TEST_F(TextureTest, TheAccountFollowsLiveTexturesAndLogsEachOne) {
    CapturingLogBackend log;
    RefCounterPtr<Texture> first;
    Factory().CreateTexture(0, MakeOpaqueImage(64, 32), 2, first);
    // 64x32 in 2 frames gives two 32x32 pieces at 4 bytes a pixel: 2 * 32 * 32 * 4 = 8192.
    const int64_t firstBytes = 2 * 32 * 32 * 4;
    EXPECT_EQ(first->GetInfo().memorySize, firstBytes);
    EXPECT_EQ(renderer->GetTextureMemory(), firstBytes);
    RefCounterPtr<Texture> second;
    Factory().CreateEmptyTexture(0, {16, 16}, L8, second);
    EXPECT_EQ(renderer->GetTextureMemory(), firstBytes + 256);
    first.Reset();
    EXPECT_EQ(renderer->GetTextureMemory(), 256);
    // The peak keeps the 8192 + 256 = 8448 bytes that were live together, even after the first
    // texture is freed.
    EXPECT_EQ(renderer->GetPeakTextureMemory(), firstBytes + 256);
    second.Reset();
    EXPECT_EQ(renderer->GetTextureMemory(), 0);

    const std::vector<CapturingLogBackend::Entry> entries = log.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].severity, LogSeverityInfo);
    EXPECT_EQ(entries[0].message,
              "Texture created opaque.png: 8192 bytes, pixel size: 4(4) [(32x32),(32x32)]");
    // The empty texture has no image name, so the name in its line is blank.
    EXPECT_EQ(entries[1].message, "Texture created : 256 bytes, pixel size: 1(1) [(16x16)]");
}

TEST_F(TextureTest, AnAccountNeverGoesNegative) {
    RefCounterPtr<Texture> texture;
    Factory().CreateEmptyTexture(0, {16, 16}, L8, texture);
    // The second unregister would take the account below zero; it stays at 0 instead.
    renderer->UnregisterTexture(*texture);
    renderer->UnregisterTexture(*texture);
    EXPECT_EQ(renderer->GetTextureMemory(), 0);
    renderer->RegisterTexture(*texture);
    // The second register of the same texture is not counted again, so the account is 256 and not
    // 512.
    renderer->RegisterTexture(*texture);
    EXPECT_EQ(renderer->GetTextureMemory(), 256);
    texture.Reset();
    // Destroying the texture takes its bytes off the account.
    EXPECT_EQ(renderer->GetTextureMemory(), 0);
}

// The graphic cache's loader thread makes textures while the main thread draws.
TEST_F(TextureTest, TexturesComeAndGoOnSeveralThreads) {
    std::vector<std::thread> threads;
    // Four threads each create and free 50 textures, one at a time, at the same time as one
    // another.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this] {
            for (int i = 0; i < 50; ++i) {
                RefCounterPtr<Texture> texture;
                Factory().CreateEmptyTexture(0, {16, 16}, L8, texture);
                // The thread's own texture is live here, so the account holds at least its 256
                // bytes.
                EXPECT_GE(renderer->GetTextureMemory(), 256);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(renderer->GetTextureMemory(), 0);
    EXPECT_GE(renderer->GetPeakTextureMemory(), 256);
    // At most one texture per thread is live at a time, so the peak cannot pass 4 * 256.
    EXPECT_LE(renderer->GetPeakTextureMemory(), 4 * 256);
}

// Textures keep their renderer alive, so a renderer ends with textures only
// when it holds one it does not own: the report names it once.
TEST(RendererTextureReport, NamesTheTexturesLeftAtDestruction) {
    CapturingLogBackend log;
    RefCounterPtr<TestWindow> window = MakeRef<TestWindow>();
    RefCounterPtr<RecordingRenderer> owner = MakeRef<RecordingRenderer>(window);
    RefCounterPtr<Texture> texture;
    // 512 * 512 * 4 bytes = 1048576, exactly the 1 MB named in the report.
    owner->GetGraphicFactory().CreateEmptyTexture(0, {512, 512}, RGBA8888, texture);
    RefCounterPtr<RecordingRenderer> other = MakeRef<RecordingRenderer>(window);
    // The second renderer counts the texture without owning it, so destroying that renderer finds
    // it still live.
    other->RegisterTexture(*texture);
    other.Reset();

    std::vector<std::string> errors;
    std::vector<std::string> infos;
    for (const CapturingLogBackend::Entry& entry : log.Entries()) {
        (entry.severity == LogSeverityError ? errors : infos).push_back(entry.message);
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "Not all textures were destroyed! Texture memory leaks: 1.000000 MB (\"\" 1048576 bytes)");
    // The peak line is the last info line the destroyed renderer writes.
    EXPECT_EQ(infos.back(), "Peak texture memory usage: 1.000000 MB");

    texture.Reset();
    owner.Reset();
    size_t errorCount = 0;
    for (const CapturingLogBackend::Entry& entry : log.Entries()) {
        errorCount += entry.severity == LogSeverityError ? 1 : 0;
    }
    // Freeing the texture before its owner leaves the owner nothing to report, so the single error
    // remains the only one.
    EXPECT_EQ(errorCount, 1u);
}

}  // namespace
}  // namespace kol
