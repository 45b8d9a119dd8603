/*
 * Tests the PNG helpers and ExpectReferencePicture, which compares a picture against a reference
 * file that the fixture writes as a 4 x 3 gradient before each test. Each comparison runs inside
 * ReportedResults, so the test reads the results it produced instead of failing. The fixture sets
 * KOL_UPDATE_GOLDEN and CI to nullptr, so the runner's shell does not decide whether the reference
 * is rewritten or refused. Two tests then set those variables on purpose.
 */
#include "engine/core/base/testing/ReferencePicture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/ReportedResults.h"
#include "engine/core/base/testing/ScopedEnvironment.h"
#include "engine/core/base/testing/TemporaryFolder.h"

namespace kol::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::TestPartResult;

// A 4 x 3 picture of distinct pixels.
Picture MakeGradient(int channels) {
    // Pixels start empty and are appended with x inside y, so the buffer is row-major with
    // `channels` bytes per pixel. For example, pixel (2, 1) becomes 120, 80, 13, since 10 + 2 + 1
    // = 13. Alpha x * y is added only for 4 channels; any other count gets three bytes per pixel.
    Picture picture{4, 3, channels, {}};
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            picture.pixels.insert(picture.pixels.end(),
                                  {static_cast<uint8_t>(60 * x), static_cast<uint8_t>(80 * y),
                                   static_cast<uint8_t>(10 + x + y)});
            if (channels == 4) {
                picture.pixels.push_back(static_cast<uint8_t>(x * y));
            }
        }
    }
    return picture;
}

void SetPixel(Picture& picture, int x, int y, std::initializer_list<uint8_t> rgb) {
    // The byte offset is (y * width + x) * channels, so (2, 1) in a 4-wide RGBA picture starts at
    // (1 * 4 + 2) * 4 = 24. Only the given bytes are copied, so three values leave alpha alone.
    // Nothing checks that x and y lie inside the picture.
    std::copy(rgb.begin(), rgb.end(), picture.pixels.begin() + (y * picture.width + x) * picture.channels);
}

class ReferencePictureTest : public ::testing::Test {
protected:
    ReferencePictureTest() {
        environment_.Set("KOL_UPDATE_GOLDEN", nullptr);
        environment_.Set("CI", nullptr);
        // The reference is always 3-channel, so the 4-channel comparisons below depend on alpha
        // being ignored.
        EXPECT_TRUE(WritePng(path_, MakeGradient(3)));
    }

    std::vector<TestPartResult> Compare(const Picture& picture, const PictureTolerance& tolerance = {}) {
        // An empty result vector means the picture matched the reference.
        return ReportedResults([&] { ExpectReferencePicture(path_, picture, tolerance); });
    }

    TemporaryFolder folder_;
    // Declared after folder_ because its initializer uses folder_, and members are initialized in
    // declaration order.
    const std::string path_ = folder_.File("reference.png");
    ScopedEnvironment environment_;
};

TEST_F(ReferencePictureTest, APngIsReadBackAsWritten) {
    const Picture rgba = MakeGradient(4);
    ASSERT_TRUE(WritePng(folder_.File("rgba.png"), rgba));
    const Picture read = ReadPng(folder_.File("rgba.png"), 4);
    EXPECT_EQ(read.width, 4);
    EXPECT_EQ(read.height, 3);
    EXPECT_EQ(read.pixels, rgba.pixels);
    EXPECT_TRUE(ReadPng(folder_.File("none.png"), 3).pixels.empty());
}

TEST_F(ReferencePictureTest, AnEqualPictureMatchesWhateverItsAlpha) {
    EXPECT_TRUE(Compare(MakeGradient(3)).empty());
    EXPECT_TRUE(Compare(MakeGradient(4)).empty());
}

TEST_F(ReferencePictureTest, ADifferenceNamesTheCountAndTheFirstPixel) {
    Picture picture = MakeGradient(4);
    // Two pixels now differ. The message reports the count and the first difference in row-major
    // order, which is (2, 1) before (3, 2). "More than 0" is the default tolerance.
    SetPixel(picture, 2, 1, {0, 0, 0});
    SetPixel(picture, 3, 2, {255, 255, 255});
    const auto results = Compare(picture);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].failed());
    EXPECT_THAT(results[0].message(),
                HasSubstr(path_ + ": 2 pixels differ by more than 0, the first at (2, 1)"));
}

TEST_F(ReferencePictureTest, ATolerancePassesSmallAndFewDifferences) {
    Picture picture = MakeGradient(3);
    const uint8_t* pixel = picture.At(1, 1);
    // Green at (1, 1) goes from 80 to 88, an 8-step difference. Setting (0, 2) to black moves its
    // green by 160. So {8, 1} passes, with one pixel beyond the distance allowed, while {7, 1}
    // sees two and fails. {8, 0} fails on (0, 2), and a distance of 255 covers every difference.
    SetPixel(picture, 1, 1, {pixel[0], static_cast<uint8_t>(pixel[1] + 8), pixel[2]});
    SetPixel(picture, 0, 2, {0, 0, 0});
    const struct {
        PictureTolerance tolerance;
        bool matches;
    } cases[] = {
        {{0, 0}, false}, {{8, 0}, false}, {{8, 1}, true}, {{7, 1}, false}, {{7, 2}, true}, {{255, 0}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Compare(picture, c.tolerance).empty(), c.matches)
            << c.tolerance.channelDistance << ", " << c.tolerance.differingPixels;
    }
}

TEST_F(ReferencePictureTest, AMissingReferenceOrAnotherSizeFails) {
    // A missing reference is reported as a single failure that tells how to create the file.
    const auto missing =
        ReportedResults([&] { ExpectReferencePicture(folder_.File("none.png"), MakeGradient(3)); });
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_THAT(missing[0].message(), HasSubstr("make it with KOL_UPDATE_GOLDEN=1"));

    // A 1 x 1 picture against the 4 x 3 reference gives exactly one fatal result, and no per-pixel
    // report.
    const Picture smaller{1, 1, 3, {0, 0, 10}};
    const auto resized = Compare(smaller);
    ASSERT_EQ(resized.size(), 1u);
    EXPECT_TRUE(resized[0].fatally_failed());
}

TEST_F(ReferencePictureTest, KolUpdateGoldenRewritesTheReferenceAndSkips) {
    // With updating on and CI unset, the picture replaces the reference, and the result is a skip
    // rather than a pass.
    environment_.Set("KOL_UPDATE_GOLDEN", "1");
    Picture picture = MakeGradient(3);
    SetPixel(picture, 0, 0, {1, 2, 3});
    const auto results = Compare(picture);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].type(), TestPartResult::kSkip);
    EXPECT_EQ(ReadPng(path_, 3).pixels, picture.pixels);
}

TEST_F(ReferencePictureTest, KolUpdateGoldenWithCISetFailsAndKeepsTheReference) {
    environment_.Set("KOL_UPDATE_GOLDEN", "1");
    environment_.Set("CI", "true");
    // The file is read as text first, so the later comparison proves the reference was left
    // byte-for-byte unchanged.
    const std::string before = ReadFileText(path_);
    Picture picture = MakeGradient(3);
    SetPixel(picture, 0, 0, {1, 2, 3});
    const auto results = Compare(picture);
    ASSERT_FALSE(results.empty());
    EXPECT_TRUE(results[0].failed());
    EXPECT_THAT(results[0].message(), HasSubstr("KOL_UPDATE_GOLDEN=1 is refused with CI set"));
    EXPECT_EQ(ReadFileText(path_), before);
}

}  // namespace
}  // namespace kol::testing
