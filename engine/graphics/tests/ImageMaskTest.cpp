/*
 * Builds image hit masks and checks which points they report as opaque. ImageBitMask packs one bit
 * per pixel of an image rectangle. TextureMask cuts an image into equal frames and gives each
 * frame such a mask. IsAnyOpaque scans a rectangle through IsOpaque. The control masks test a
 * rectangle or a black-pixel image at an offset. Helpers make RGBA images in which only alpha is
 * set, so each test marks a few pixels opaque and checks where the mask finds them. Refusals are
 * matched by their exact thrown message, and logging by the captured entries.
 */
#include "engine/graphics/ImageMask.h"

#include <gtest/gtest.h>

#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/graphics/TControlMask.h"

namespace kol {
namespace {

using testing::ThrownMessage;

// An RGBA image whose pixels all have the alpha.
RefCounterPtr<Image> MakeAlphaImage(int width, int height, uint8_t alpha = 0) {
    RefCounterPtr<Image> image(new Image(RGBA8888, width, height));
    // Only the fourth byte of each pixel, the alpha of RGBA8888, is written, and the masks built
    // from these images are judged by it.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image->GetPixelAddress(x, y)[3] = alpha;
        }
    }
    return image;
}

void SetAlpha(Image& image, int x, int y, uint8_t alpha) {
    image.GetPixelAddress(x, y)[3] = alpha;
}

TEST(ImageBitMaskTest, PixelsArePackedRowByRowWithoutPadding) {
    const RefCounterPtr<Image> image = MakeAlphaImage(3, 2);
    SetAlpha(*image, 2, 1, 255);
    const RefCounterPtr<ImageBitMask> mask = MakeRef<ImageBitMask>(image, IntRect{0, 0, 3, 2});
    // The bit index is y * width + x with no per-row padding: pixel (2, 1) of a 3-wide image is
    // bit 1 * 3 + 2 = 5, and all six pixels fit in one word.
    ASSERT_EQ(mask->GetBits().size(), 1u);
    EXPECT_EQ(mask->GetBits()[0], 1u << 5);
    EXPECT_TRUE(mask->IsOpaque(2, 1));
    EXPECT_FALSE(mask->IsOpaque(1, 1));

    // Words hold 32 bits: the 33rd pixel of a fully opaque row spills into bit 0 of a second word,
    // so that word is exactly 1.
    const RefCounterPtr<ImageBitMask> wide =
        MakeRef<ImageBitMask>(MakeAlphaImage(33, 1, 255), IntRect{0, 0, 33, 1});
    ASSERT_EQ(wide->GetBits().size(), 2u);
    EXPECT_EQ(wide->GetBits()[1], 1u);
}

TEST(ImageBitMaskTest, AlphaFromTenIsOpaque) {
    const RefCounterPtr<Image> image = MakeAlphaImage(4, 1);
    // 9 and 10 straddle the threshold: alpha 10 and above counts as opaque.
    const uint8_t alphas[4] = {0, 9, 10, 255};
    for (int x = 0; x < 4; ++x) {
        SetAlpha(*image, x, 0, alphas[x]);
    }
    const RefCounterPtr<ImageBitMask> mask = MakeRef<ImageBitMask>(image, IntRect{0, 0, 4, 1});
    const bool expected[4] = {false, false, true, true};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(mask->IsOpaque(x, 0), expected[x]) << int{alphas[x]};
    }
}

TEST(ImageBitMaskTest, LuminanceZeroIsOpaqueInMaskImages) {
    // In an L8 image the single byte is luminance, read inverted: only black (0) is opaque, and
    // even 1 is not.
    RefCounterPtr<Image> image(new Image(L8, 3, 1));
    image->GetPixels()[0] = 0;
    image->GetPixels()[1] = 1;
    image->GetPixels()[2] = 255;
    const RefCounterPtr<ImageBitMask> mask = MakeRef<ImageBitMask>(image, IntRect{0, 0, 3, 1});
    EXPECT_TRUE(mask->IsOpaque(0, 0));
    EXPECT_FALSE(mask->IsOpaque(1, 0));
    EXPECT_FALSE(mask->IsOpaque(2, 0));
}

TEST(ImageBitMaskTest, RectangleBeyondTheImageLeavesThoseBitsClear) {
    const RefCounterPtr<Image> image = MakeAlphaImage(4, 4, 255);
    // Rectangles are {left, top, right, bottom}; the mask takes the rectangle's size, and cells
    // falling outside the 4 x 4 image stay clear.
    const struct {
        IntRect rect;
        int opaqueCount;
    } cases[] = {
        {{2, 2, 6, 6}, 4},    // reaches past the right and bottom
        {{-2, -1, 2, 2}, 4},  // starts before the left and top
        {{5, 0, 8, 4}, 0},    // lies right of the image
        {{0, 0, 0, 4}, 0},    // no columns
        {{3, 3, 1, 1}, 0},    // upside down
    };
    for (const auto& c : cases) {
        const RefCounterPtr<ImageBitMask> mask = MakeRef<ImageBitMask>(image, c.rect);
        int opaque = 0;
        // The scan runs one cell past every edge, so the counts also show that points outside the
        // mask answer not opaque.
        for (int y = -1; y <= mask->GetHeight(); ++y) {
            for (int x = -1; x <= mask->GetWidth(); ++x) {
                opaque += mask->IsOpaque(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(opaque, c.opaqueCount) << c.rect.left << "," << c.rect.top;
    }
    // With the mask starting at (-2, -1), mask point (2, 1) is image pixel (0, 0), the first one
    // inside, while (1, 0) is (-1, -1).
    const RefCounterPtr<ImageBitMask> shifted = MakeRef<ImageBitMask>(image, IntRect{-2, -1, 2, 2});
    EXPECT_FALSE(shifted->IsOpaque(1, 0));
    EXPECT_TRUE(shifted->IsOpaque(2, 1));
}

TEST(ImageBitMaskTest, HugeRectangleIsRefusedBeforeAnythingIsAllocated) {
    const RefCounterPtr<Image> image = MakeAlphaImage(1, 1);
    // A 2000000000 x 2000000000 rectangle would need about 4 x 10^18 bits; it must throw this
    // message rather than build anything.
    EXPECT_EQ(ThrownMessage([&] {
                  ImageBitMask(image, IntRect{0, 0, 2000000000, 2000000000});
              }),
              "Image is too large");
}

// Counts the points it was asked for and answers opaque only at one.
class CountingMask : public ImageMask {
public:
    bool IsOpaque(int x, int y) const override {
        ++asked;
        return x == 3 && y == 2;
    }
    // mutable because IsOpaque is const yet has to count each call.
    mutable int asked = 0;
};

TEST(ImageMaskTest, AnyOpaqueTestsRowByRowUntilTheFirstHit) {
    const RefCounterPtr<CountingMask> mask = MakeRef<CountingMask>();
    // The 4 x 3 rectangle is scanned row by row: rows 0 and 1 take 4 calls each, and row 2 stops
    // at x = 3, the hit, after 4 more, for 12.
    EXPECT_TRUE(mask->IsAnyOpaque({0, 0, 4, 3}));
    EXPECT_EQ(mask->asked, 12);
    mask->asked = 0;
    // Without x = 3 the 3 x 3 rectangle asks all 9 points; the zero-width rectangle after it asks
    // nothing, so the count stays 9.
    EXPECT_FALSE(mask->IsAnyOpaque({0, 0, 3, 3}));
    EXPECT_FALSE(mask->IsAnyOpaque({5, 5, 5, 9}));
    EXPECT_EQ(mask->asked, 9);
}

TEST(TextureMaskTest, FramesAreEqualSlicesAndTheRemainderBelongsToNone) {
    const RefCounterPtr<Image> image = MakeAlphaImage(100, 2);
    SetAlpha(*image, 33, 0, 255);  // frame 1, column 0
    SetAlpha(*image, 99, 1, 255);  // in no frame
    // 100 columns over 3 frames gives frames 33 wide starting at 0, 33 and 66; column 99 is the
    // remainder and belongs to no frame.
    const RefCounterPtr<TextureMask> masks = MakeRef<TextureMask>(image, 3);
    EXPECT_EQ(masks->GetFrameWidth(), 33);
    EXPECT_EQ(masks->GetFrameHeight(), 2);
    ASSERT_EQ(masks->GetFrameCount(), 3);
    EXPECT_FALSE(masks->GetFrameMask(0)->IsAnyOpaque({0, 0, 33, 2}));
    EXPECT_TRUE(masks->GetFrameMask(1)->IsOpaque(0, 0));
    EXPECT_FALSE(masks->GetFrameMask(2)->IsAnyOpaque({0, 0, 33, 2}));
    // Frame indexes outside 0 to count - 1 give a null mask rather than throwing.
    EXPECT_FALSE(masks->GetFrameMask(3));
    EXPECT_FALSE(masks->GetFrameMask(-1));

    // With the rectangle first, frame 0 covers just that rectangle, 10 x 1 here, and image column
    // 33 becomes its column 3.
    const RefCounterPtr<TextureMask> part = MakeRef<TextureMask>(IntRect{30, 0, 40, 1}, image);
    EXPECT_EQ(part->GetFrameWidth(), 10);
    EXPECT_EQ(part->GetFrameHeight(), 1);
    EXPECT_TRUE(part->GetFrameMask(0)->IsOpaque(3, 0));
}

TEST(TextureMaskTest, MasksThatDoNotFitTheirImageAreRefused) {
    testing::CapturingLogBackend log;
    RefCounterPtr<Image> image = MakeAlphaImage(4, 4);
    image->SetName("strip.png");
    EXPECT_EQ(ThrownMessage([&] { TextureMask(image, 0); }),
              "Cannot build the hit mask of \"strip.png\": no frames.");
    EXPECT_EQ(ThrownMessage([&] { TextureMask(image, -2); }),
              "Cannot build the hit mask of \"strip.png\": no frames.");
    EXPECT_EQ(ThrownMessage([&] { TextureMask(image, 5); }),
              "Cannot build the hit mask of \"strip.png\": more frames than columns.");
    // The first three each cross an edge of the 4 x 4 image (right, left, bottom); the last is
    // empty, right equal to left, and gets the same message.
    const IntRect outside[] = {{0, 0, 5, 4}, {-1, 0, 2, 2}, {0, 3, 4, 5}, {2, 2, 2, 3}};
    for (const IntRect& rect : outside) {
        EXPECT_EQ(ThrownMessage([&] { TextureMask(rect, image); }),
                  "Cannot build the hit mask of \"strip.png\": the rectangle does not lie inside the image.")
            << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
    }
}

TEST(TControlMaskTest, RectangleHitsInsideWithExclusiveRightAndBottom) {
    const RefCounterPtr<impl::TControlRectMask> mask = MakeRef<impl::TControlRectMask>(IntRect{2, 3, 5, 7});
    EXPECT_TRUE(mask->HitTest(2, 3));
    EXPECT_TRUE(mask->HitTest(4, 6));
    EXPECT_FALSE(mask->HitTest(5, 6));
    EXPECT_FALSE(mask->HitTest(4, 7));
    EXPECT_FALSE(mask->HitTest(1, 3));
}

TEST(TControlMaskTest, ImageMaskHitsBlackPixelsAtItsOffset) {
    RefCounterPtr<Image> image(new Image(L8, 2, 2));
    std::fill(image->GetPixelBytes().begin(), image->GetPixelBytes().end(), uint8_t{255});
    *image->GetPixelAddress(1, 0) = 0;
    // The image's top-left sits at (10, 20), so the one black pixel, (1, 0), is hit at (11, 20),
    // while the same point without the offset misses.
    const RefCounterPtr<impl::TControlImageMask> mask = MakeRef<impl::TControlImageMask>(10, 20, image);
    EXPECT_TRUE(mask->HitTest(11, 20));
    EXPECT_FALSE(mask->HitTest(10, 20));
    EXPECT_FALSE(mask->HitTest(1, 0));
    EXPECT_FALSE(mask->HitTest(12, 20));
    EXPECT_FALSE(mask->HitTest(11, 19));
}

TEST(TControlMaskTest, ImageMaskOfAnotherFormatIsRefusedAndLogged) {
    testing::CapturingLogBackend log;
    RefCounterPtr<Image> image = MakeAlphaImage(2, 2);
    image->SetName("button_mask.png");
    // An RGBA image is not accepted: the constructor throws and logs exactly one entry at
    // exception severity.
    EXPECT_EQ(ThrownMessage([&] { impl::TControlImageMask(0, 0, image); }),
              "Unsupported button mask pixel format. \"button_mask.png\".");
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].severity, LogSeverityException);
}

}  // namespace
}  // namespace kol
