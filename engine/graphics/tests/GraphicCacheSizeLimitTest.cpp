/*
 * Checks a graphic cache over a device whose textures are at most 64 pixels a side. Whole pictures
 * are refused when one of their frames would not fit. A rectangle cut from a wider picture is
 * still served.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/graphics/GraphicCache.h"
#include "engine/graphics/tests/GraphicCacheTestSupport.h"
#include "engine/render/Texture.h"

namespace kol {
namespace {

using testing::ThrownMessage;

// A device whose textures have sides of up to 64 pixels.
testing::RecordingDevice SmallTextureDevice() {
    testing::RecordingDevice device;
    // Every case below is set against this limit: a side or a frame width of 65 is over it.
    device.maxTextureSize = 64;
    return device;
}

class GraphicCacheSizeLimitTest : public GraphicCacheTest {
protected:
    GraphicCacheSizeLimitTest() : GraphicCacheTest(SmallTextureDevice()) {}
};

// The refusal is the decoder's, given for the size the file declares, so the
// pixels are never decoded.
TEST_F(GraphicCacheSizeLimitTest, APictureWhoseFramesTheDeviceCannotHoldIsRefusedBeforeDecoding) {
    const struct {
        int width;
        int height;
        uint32_t frames;
        bool refused;
    } cases[] = {
        {64, 64, 1, false}, {65, 64, 1, true}, {64, 65, 1, true},
        {129, 8, 2, false}, {130, 8, 2, true},  // 129 pixels make two frames of 64 and one of 1
    };
    for (const auto& c : cases) {
        const std::string name = "frames" + std::to_string(c.width) + "x" + std::to_string(c.height);
        SCOPED_TRACE(name);
        WriteImage(name, EncodeOpaqueBmp(c.width, c.height));
        CachedTexture texture;
        const std::string message =
            ThrownMessage([&] { texture = cache->GetTexture(0, Gfx(name), c.frames); });
        if (c.refused) {
            EXPECT_THAT(message, ::testing::EndsWith(name + ".bmp\". Reason: Image is too large."));
        } else {
            EXPECT_EQ(message, "(nothing thrown)");
            ASSERT_TRUE(texture);
            // Frames split the width by integer division, so 129 over 2 frames gives 64, which
            // fits, while 130 gives 65 and is refused.
            EXPECT_EQ(texture.texture->GetPieceSize(0).width, c.width / static_cast<int>(c.frames));
        }
    }
}

TEST_F(GraphicCacheSizeLimitTest, ARectangleIsTakenFromAPictureLargerThanTheDevice) {
    WriteImage("wide", EncodeOpaqueBmp(200, 16));
    // Only the 50 columns from 100 to 150 go into the texture, so the picture's width of 200 never
    // meets the limit of 64.
    const CachedTexture texture = cache->GetTextureRect(0, Gfx("wide"), {100, 0, 150, 16});
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture.texture->GetPieceSize(0), (IntSize{50, 16}));
}

}  // namespace
}  // namespace kol
