/*
 * Loads and writes PNG files with stb_image and compares pictures pixel by pixel in red, green and
 * blue. ExpectReferencePicture checks that the buffer matches the size, rewrites the reference
 * when asked, and otherwise loads it as three channels and compares with a tolerance.
 */
#include "engine/core/base/testing/ReferencePicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/base/testing/ContinuousIntegration.h"

// stb_image's functions stay private to this file, so that test programs that compile their own copy
// link too.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace kol::testing {

namespace {

// The pixels that differ beyond a threshold: how many, and the first in reading order.
struct Difference {
    int pixels = 0;
    int firstX = 0;
    int firstY = 0;
};

Difference Compare(const Picture& picture, const Picture& reference, int threshold) {
    Difference difference;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // For example, (10,20,30) against (12,20,25) gives 5, which counts when the threshold
            // is 4.
            if (ChannelDistance(picture.At(x, y), reference.At(x, y)) <= threshold) {
                continue;
            }
            // The post-increment records only the first differing pixel.
            if (difference.pixels++ == 0) {
                difference.firstX = x;
                difference.firstY = y;
            }
        }
    }
    return difference;
}

}  // namespace

Picture ReadPng(const std::string& path, int channels) {
    int width = 0;
    int height = 0;
    int stored = 0;
    // stb converts to the requested channel count; stored, the file's own count, is not used.
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &stored, channels);
    if (pixels == nullptr) {
        return {};
    }
    // Sized by the requested channels, which is what stb returns.
    const size_t size =
        static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels);
    Picture picture{width, height, channels, std::vector<uint8_t>(pixels, pixels + size)};
    // The pixels are copied into the vector first, so the stb buffer can be freed.
    stbi_image_free(pixels);
    return picture;
}

bool WritePng(const std::string& path, const Picture& picture) {
    // Rows are packed, so the stride is width times channels.
    return stbi_write_png(path.c_str(), picture.width, picture.height, picture.channels,
                          picture.pixels.data(), picture.width * picture.channels) != 0;
}

int ChannelDistance(const uint8_t* a, const uint8_t* b) {
    int distance = 0;
    // Only the first three channels are compared, so alpha never counts.
    for (int c = 0; c < 3; ++c) {
        // The bytes promote to int, so a negative difference is fine before abs.
        distance = std::max(distance, std::abs(a[c] - b[c]));
    }
    return distance;
}

void ExpectPictureMatches(const Picture& picture, const Picture& reference, const std::string& name,
                          const PictureTolerance& tolerance) {
    // Compare indexes the reference with the picture's coordinates, so the sizes are asserted
    // equal first.
    ASSERT_EQ(reference.width, picture.width) << name;
    ASSERT_EQ(reference.height, picture.height) << name;
    const Difference difference = Compare(picture, reference, tolerance.channelDistance);
    EXPECT_LE(difference.pixels, tolerance.differingPixels)
        << name << ": " << difference.pixels << " pixels differ by more than " << tolerance.channelDistance
        << ", the first at (" << difference.firstX << ", " << difference.firstY << ")";
}

void ExpectReferencePicture(const std::string& path, const Picture& picture,
                            const PictureTolerance& tolerance) {
    ASSERT_EQ(picture.pixels.size(), static_cast<size_t>(picture.width) *
                                         static_cast<size_t>(picture.height) *
                                         static_cast<size_t>(picture.channels));
    if (IsReferenceRewriteRequested()) {
        ASSERT_TRUE(WritePng(path, picture)) << path;
        // GTEST_SKIP returns here, so no comparison follows a rewrite.
        GTEST_SKIP() << "rewrote " << path;
    }
    // Read as three channels whatever the file holds; the picture may still have four, since At
    // uses each picture's own count.
    const Picture reference = ReadPng(path, 3);
    // Empty means the file is missing or unreadable.
    ASSERT_FALSE(reference.pixels.empty())
        << "no reference picture " << path << "; make it with KOL_UPDATE_GOLDEN=1";
    ExpectPictureMatches(picture, reference, path, tolerance);
}

}  // namespace kol::testing
