/*
 * Checks a test's RGB picture byte for byte against a PNG reference on disk, or rewrites that PNG
 * when KOL_UPDATE_GOLDEN is "1". stb_image reads the reference and stb_image_write writes it.
 */
#include "engine/render/testing/ReferencePicture.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <stb/stb_image.h>

// stb_image_write's functions stay private to this file, so that test programs
// that compile their own copy link too.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace kol::testing {

namespace {

// Only the exact value "1" turns on rewriting; an unset, empty or other value leaves the
// comparison on.
bool UpdateRequested() {
    const char* value = std::getenv("KOL_UPDATE_GOLDEN");
    return value != nullptr && std::string(value) == "1";
}

}  // namespace

void ExpectReferencePicture(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
    ASSERT_EQ(rgb.size(), static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    // GTEST_SKIP returns from this function, so a freshly written reference is never compared with
    // itself.
    if (UpdateRequested()) {
        ASSERT_NE(stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3), 0) << path;
        GTEST_SKIP() << "rewrote " << path;
    }
    int storedWidth = 0;
    int storedHeight = 0;
    int channels = 0;
    // The last argument asks stb to deliver three bytes a pixel whatever the file stores, so
    // expected has the same layout as rgb.
    unsigned char* stored = stbi_load(path.c_str(), &storedWidth, &storedHeight, &channels, 3);
    ASSERT_NE(stored, nullptr) << "no reference picture " << path << "; make it with KOL_UPDATE_GOLDEN=1";
    const std::vector<uint8_t> expected(stored, stored + static_cast<size_t>(storedWidth) * storedHeight * 3);
    stbi_image_free(stored);
    // The sizes are checked before the loop, so expected holds as many bytes as rgb when the loop
    // indexes both.
    ASSERT_EQ(storedWidth, width) << path;
    ASSERT_EQ(storedHeight, height) << path;
    for (size_t i = 0; i < rgb.size(); ++i) {
        if (rgb[i] != expected[i]) {
            // Byte i belongs to pixel i / 3, which lies at row pixel / width and column pixel %
            // width. With width 10, byte 65 is pixel 21 at (1, 2). FAIL returns, so only the first
            // difference is reported.
            const size_t pixel = i / 3;
            FAIL() << path << " differs first at (" << pixel % static_cast<size_t>(width) << ", "
                   << pixel / static_cast<size_t>(width) << ")";
        }
    }
}

}  // namespace kol::testing
