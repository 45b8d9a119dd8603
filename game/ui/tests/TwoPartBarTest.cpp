#include "game/ui/TwoPartBar.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/graphics/SpriteBase.h"
#include "engine/ui/TImage.h"
#include "engine/ui/testing/TObjectTestBed.h"
#include "engine/ui/testing/TestArt.h"

namespace Ombrion {
namespace {

using kol::IntRect;
using kol::RefCounterPtr;

// The rectangle of a frame of the size that shows the first pixels along the direction.
IntRect ShownPixels(int width, int height, int direction, int pixels) {
    switch (direction) {
        case kol::kFillLeftRight:
            return {0, 0, pixels, height};
        case kol::kFillRightLeft:
            return {width - pixels, 0, width, height};
        case kol::kFillTopBottom:
            return {0, 0, width, pixels};
        default:
            return {0, height - pixels, width, height};
    }
}

std::string Describe(const IntRect& rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + " " + std::to_string(rect.right) +
           "," + std::to_string(rect.bottom);
}

// Two images of the same size, a bar's first and second part.
class TwoPartBarTest : public ::testing::Test {
protected:
    void MakeBar(int width, int height) {
        // A picture of each size: the graphic cache keeps what it loaded once.
        const std::string source = "gfx/bar" + std::to_string(width) + "x" + std::to_string(height);
        kol::testing::WriteDataPicture(bed.GetEnvironment().GetData(), source,
                                       kol::testing::MakeFilledPicture(width, height, {40, 120, 200, 255}));
        bed.WriteProjectSettings("<Screens><Bar><TImage><First><Source>" + source +
                                 "</Source></First><Second><Source>" + source +
                                 "</Source></Second></TImage></Bar></Screens>");
        first = kol::MakeRef<kol::TImage>(bed.GetScreen(),
                                          kol::GetSettings("project/Screens/Bar/TImage/First"), nullptr);
        second = kol::MakeRef<kol::TImage>(bed.GetScreen(),
                                           kol::GetSettings("project/Screens/Bar/TImage/Second"), nullptr);
    }

    kol::testing::TObjectTestBed bed;
    RefCounterPtr<kol::TImage> first;
    RefCounterPtr<kol::TImage> second;
};

// The pixels of each part worked out by hand: the fill and the first part's
// share (1 - part / whole) each to the nearest pixel, the second part the
// rest of the fill. -1 means the image is hidden.
TEST_F(TwoPartBarTest, ThePartsMeetOnOnePixelEdgeInEveryDirection) {
    const struct {
        int width;
        int height;
        int direction;
        float fill;
        float part;
        float whole;
        int firstPixels;
        int secondPixels;
    } cases[] = {
        // The whole bar is the second part.
        {100, 37, kol::kFillLeftRight, 0.5f, 60.0f, 60.0f, -1, 50},
        {100, 37, kol::kFillBottomTop, 0.5f, 60.0f, 60.0f, -1, 19},
        // A full bar: the first part is the last fifth.
        {100, 37, kol::kFillRightLeft, 1.0f, 80.0f, 100.0f, 100, 80},
        {100, 37, kol::kFillTopBottom, 1.0f, 80.0f, 100.0f, 37, 30},
        // Half full: 19 pixels, of which 7 first part.
        {100, 37, kol::kFillTopBottom, 0.5f, 80.0f, 100.0f, 19, 12},
        {100, 37, kol::kFillBottomTop, 0.5f, 80.0f, 100.0f, 19, 12},
        // Below the first part's share only the first part shows.
        {100, 37, kol::kFillBottomTop, 0.15f, 80.0f, 100.0f, 6, -1},
        {100, 37, kol::kFillLeftRight, 0.2f, 80.0f, 100.0f, 20, -1},
        // A tall bar low, its first part a tenth.
        {48, 320, kol::kFillBottomTop, 0.2f, 90.0f, 100.0f, 64, 32},
        {48, 320, kol::kFillLeftRight, 0.9f, 90.0f, 100.0f, 43, 38},
        // Shares that are no whole pixel: a third of 48 is 16, 0.333 of it 15.98.
        {48, 320, kol::kFillLeftRight, 0.333f, 2.0f, 3.0f, 16, -1},
        {48, 320, kol::kFillRightLeft, 0.7f, 2.0f, 3.0f, 34, 18},
        {320, 48, kol::kFillRightLeft, 0.57f, 43.0f, 100.0f, 182, -1},
        {320, 48, kol::kFillLeftRight, 0.58f, 43.0f, 100.0f, 186, 4},
        // Fills outside 0..1 are held at the ends.
        {320, 48, kol::kFillLeftRight, 1.5f, 43.0f, 100.0f, 320, 138},
        {320, 48, kol::kFillBottomTop, -0.5f, 43.0f, 100.0f, 0, -1},
        {320, 48, kol::kFillBottomTop, -0.5f, 5.0f, 5.0f, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " direction " +
                     std::to_string(c.direction) + " fill " + std::to_string(c.fill) + " part " +
                     std::to_string(c.part) + "/" + std::to_string(c.whole));
        MakeBar(c.width, c.height);
        SetTwoPartBar(*first, *second, c.direction, c.fill, c.part, c.whole);
        EXPECT_EQ(first->IsEnabled(), c.firstPixels >= 0);
        EXPECT_EQ(second->IsEnabled(), c.secondPixels >= 0);
        if (c.firstPixels >= 0) {
            const IntRect expected = ShownPixels(c.width, c.height, c.direction, c.firstPixels);
            EXPECT_EQ(Describe(first->GetSprite()->GetSourceRect()), Describe(expected));
        }
        if (c.secondPixels >= 0) {
            const IntRect expected = ShownPixels(c.width, c.height, c.direction, c.secondPixels);
            EXPECT_EQ(Describe(second->GetSprite()->GetSourceRect()), Describe(expected));
        }
    }
}

// A goal of 0 leaves nothing to share: the bar is all second part, filled as
// far as it is asked, and no share is ever NaN.
TEST_F(TwoPartBarTest, AWholeOfZeroShowsTheSecondPartAlone) {
    for (const float part : {0.0f, 5.0f, -5.0f}) {
        for (const float whole : {0.0f, -1.0f}) {
            SCOPED_TRACE(std::to_string(part) + "/" + std::to_string(whole));
            MakeBar(48, 320);
            SetTwoPartBar(*first, *second, kol::kFillBottomTop, 1.0f, part, whole);
            EXPECT_FALSE(first->IsEnabled());
            ASSERT_TRUE(second->IsEnabled());
            EXPECT_EQ(Describe(second->GetSprite()->GetSourceRect()), Describe(IntRect{0, 0, 48, 320}));
        }
    }
}

TEST_F(TwoPartBarTest, AFillThatIsNoNumberShowsAnEmptyBar) {
    MakeBar(48, 320);
    SetTwoPartBar(*first, *second, kol::kFillBottomTop, std::numeric_limits<float>::quiet_NaN(), 90.0f,
                  100.0f);
    EXPECT_TRUE(first->IsEnabled());
    EXPECT_FALSE(second->IsEnabled());
    EXPECT_EQ(Describe(first->GetSprite()->GetSourceRect()), Describe(IntRect{0, 320, 48, 320}));
}

}  // namespace
}  // namespace Ombrion
