/*
 * Checks the OpenGL back end's decision helpers on plain values: how extension names are matched,
 * which texture target a driver's extensions and compression test results lead to, which internal
 * and transfer formats each pixel type gets, where the viewport lands for a projection's
 * rectangle, and where vertex attributes sit with their rectangle coordinates scaled to texels.
 * Each test runs a table of cases through one helper and compares what it returns with the
 * expected value, naming the case on failure.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/render/GLPrimitiveRenderer.h"
#include "engine/render/GLTextureFormats.h"
#include "engine/render/GLTextureTarget.h"
#include "engine/render/GLViewport.h"
#include "engine/render/PrimitiveState.h"
#include "engine/render/TexturePieces.h"

namespace kol::impl {
namespace {

// Has matches only whole space-separated names: a prefix of a listed name, or a longer name
// starting with one, does not match; leading and doubled spaces are skipped; an empty name and an
// empty set match nothing.
TEST(GLExtensionSetTest, MatchesWholeNamesOnly) {
    const GLExtensionSet extensions(" GL_EXT_texture_compression_s3tc  GL_ARB_multitexture GL_ARB_texture");
    EXPECT_TRUE(extensions.Has("GL_EXT_texture_compression_s3tc"));
    EXPECT_TRUE(extensions.Has("GL_ARB_multitexture"));
    EXPECT_TRUE(extensions.Has("GL_ARB_texture"));
    EXPECT_FALSE(extensions.Has("GL_EXT_texture_compression"));
    EXPECT_FALSE(extensions.Has("GL_ARB_texture_rectangle"));
    EXPECT_FALSE(extensions.Has(""));
    EXPECT_FALSE(GLExtensionSet().Has("GL_ARB_multitexture"));
}

// compressed is the expected target when compressed textures are asked for, plain when they are
// not.
struct TargetCase {
    const char* extensions;
    GLCompressionTestResults tests;
    GLTextureTarget compressed;
    GLTextureTarget plain;
};

TEST(ChooseGLTextureTargetTest, FollowsTheDriversExtensionsAndTests) {
    // Going by the cases, the middle flag allows sides that are not powers of two and the last
    // marks the target as compressed.
    const GLTextureTarget pot2d{GL_TEXTURE_2D, false, false};
    const GLTextureTarget npot2d{GL_TEXTURE_2D, true, false};
    const GLTextureTarget rectangle{GL_TEXTURE_RECTANGLE_ARB, true, false};
    const TargetCase cases[] = {
        {"", {}, pot2d, pot2d},
        {"GL_ARB_texture_rectangle", {}, rectangle, rectangle},
        {"GL_EXT_texture_rectangle", {}, rectangle, rectangle},
        {"GL_NV_texture_rectangle", {}, rectangle, rectangle},
        {"GL_ARB_texture_non_power_of_two GL_ARB_texture_rectangle", {}, npot2d, npot2d},
        // A compression extension keeps compressed textures 2D, even beside rectangles.
        {"GL_ARB_texture_rectangle GL_ARB_texture_compression",
         {true, true},
         {GL_TEXTURE_2D, false, true},
         rectangle},
        {"GL_EXT_texture_compression", {true, false}, {GL_TEXTURE_2D, false, true}, pot2d},
        // Compressed sides other than powers of two need the extension and a passed test.
        {"GL_ARB_texture_compression GL_ARB_texture_non_power_of_two",
         {true, false},
         {GL_TEXTURE_2D, false, true},
         npot2d},
        {"GL_ARB_texture_compression GL_ARB_texture_non_power_of_two",
         {false, true},
         {GL_TEXTURE_2D, true, true},
         npot2d},
        // The s3tc extension is no compression extension of its own.
        {"GL_EXT_texture_compression_s3tc", {true, true}, pot2d, pot2d},
    };
    for (const TargetCase& c : cases) {
        const GLExtensionSet extensions(c.extensions);
        // The first argument asks for a compressed or a plain texture from the same extensions and
        // test results.
        EXPECT_EQ(ChooseGLTextureTarget(true, extensions, c.tests), c.compressed) << c.extensions;
        EXPECT_EQ(ChooseGLTextureTarget(false, extensions, c.tests), c.plain) << c.extensions;
    }
}

TEST(GLTextureFormatsTest, InternalFormatFollowsFlagAndRecord) {
    const GLTextureTarget compressed{GL_TEXTURE_2D, false, true};
    const GLTextureTarget plain{GL_TEXTURE_2D, false, false};
    // Without kTextureCompress a compressed target still gets full quality.
    EXPECT_EQ(ChooseGLFormat(0, compressed), GLFormatChoice::FullQuality);
    EXPECT_EQ(ChooseGLFormat(kTextureCompress, compressed), GLFormatChoice::Compressed);
    // Asking for compression, with readable also set, on a target that is not compressed gives the
    // reduced format.
    EXPECT_EQ(ChooseGLFormat(kTextureCompress | kTextureReadable, plain), GLFormatChoice::Reduced);

    struct Row {
        PixelType type;
        GLenum full, compressed, reduced;
    };
    // Types with no smaller or compressed form keep their format in all three columns, such as L8
    // and RGB565; DXT types keep their own S3TC format; PVRTC4RGBA maps like RGBA8888.
    const Row rows[] = {
        {RGBA8888, GL_RGBA8, GL_COMPRESSED_RGBA, GL_RGBA4},
        {RGBX8888, GL_RGB8, GL_COMPRESSED_RGB, GL_RGB4},
        {RGBA4444, GL_RGBA4, GL_RGBA4, GL_RGBA4},
        {RGB888, GL_RGB8, GL_COMPRESSED_RGB, GL_RGB5},
        {RGB565, GL_RGB5, GL_RGB5, GL_RGB5},
        {LA88, GL_LUMINANCE8_ALPHA8, GL_LUMINANCE4_ALPHA4, GL_LUMINANCE4_ALPHA4},
        {L8, GL_LUMINANCE8, GL_LUMINANCE8, GL_LUMINANCE8},
        {DXT1, GL_COMPRESSED_RGB_S3TC_DXT1_EXT, GL_COMPRESSED_RGB_S3TC_DXT1_EXT,
         GL_COMPRESSED_RGB_S3TC_DXT1_EXT},
        {DXT5, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT,
         GL_COMPRESSED_RGBA_S3TC_DXT5_EXT},
        {PVRTC4RGBA, GL_RGBA8, GL_COMPRESSED_RGBA, GL_RGBA4},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(GetGLInternalFormat(row.type, GLFormatChoice::FullQuality), row.full) << row.type;
        EXPECT_EQ(GetGLInternalFormat(row.type, GLFormatChoice::Compressed), row.compressed) << row.type;
        EXPECT_EQ(GetGLInternalFormat(row.type, GLFormatChoice::Reduced), row.reduced) << row.type;
    }
}

TEST(GLTextureFormatsTest, TransferFormatsAndNativeTypes) {
    EXPECT_EQ(GetGLTransferFormat(RGB565), static_cast<GLenum>(GL_RGB));
    EXPECT_EQ(GetGLTransferType(RGB565), static_cast<GLenum>(GL_UNSIGNED_SHORT_5_6_5));
    EXPECT_EQ(GetGLTransferType(RGBA4444), static_cast<GLenum>(GL_UNSIGNED_SHORT_4_4_4_4));
    EXPECT_EQ(GetGLTransferFormat(LA88), static_cast<GLenum>(GL_LUMINANCE_ALPHA));
    // RGBX8888 is sent as four channels, its fourth byte included.
    EXPECT_EQ(GetGLTransferFormat(RGBX8888), static_cast<GLenum>(GL_RGBA));
    EXPECT_TRUE(IsGLNativePixelType(RGB888, false));
    // DXT3 counts as native only when the second argument is true; PVRTC2RGB and Bit1 do not count
    // in either checked case.
    EXPECT_TRUE(IsGLNativePixelType(DXT3, true));
    EXPECT_FALSE(IsGLNativePixelType(DXT3, false));
    EXPECT_FALSE(IsGLNativePixelType(PVRTC2RGB, true));
    EXPECT_FALSE(IsGLNativePixelType(Bit1, true));
}

TEST(ComputeGLViewportTest, PlacesTheProjectionsRectangle) {
    struct Case {
        const char* name;
        FloatRect rect;
        FloatPoint origin;
        IntSize target;
        IntSize drawable;
        bool flipped;
        GLViewport expected;
    };
    // Worked cases: an origin of 0.25 moves x by 0.25 times 1024 to -256; rows count from the
    // bottom, so a 500-row rectangle at the top of 600 rows starts at y 100; 800 by 600 on 1280 by
    // 1024 scales by 1.6 to 1280 by 960 with 32-row bars; flipped targets keep rows top-down;
    // fractions drop, 0.5 becoming x 0 and the width of 100.2 becoming 100.
    const Case cases[] = {
        {"whole window", {0, 0, 1024, 768}, {}, {1024, 768}, {1024, 768}, false, {0, 0, 1024, 768, false}},
        {"origin moves left",
         {0, 0, 1024, 768},
         {0.25f, 0},
         {1024, 768},
         {1024, 768},
         false,
         {-256, 0, 1024, 768, true}},
        {"letterboxed", {40, 0, 984, 768}, {}, {1024, 768}, {1024, 768}, false, {40, 0, 944, 768, true}},
        {"rows from the bottom",
         {0, 0, 800, 500},
         {},
         {800, 600},
         {800, 600},
         false,
         {0, 100, 800, 500, false}},
        {"stretched over a larger drawable of another shape, between bars",
         {0, 0, 800, 600},
         {},
         {800, 600},
         {1280, 1024},
         false,
         {0, 32, 1280, 960, true}},
        {"letterbox stretched",
         {100, 0, 700, 600},
         {},
         {800, 600},
         {1600, 1200},
         false,
         {200, 0, 1200, 1200, true}},
        {"texture target rows top-down",
         {0, 10, 300, 200},
         {},
         {300, 200},
         {300, 200},
         true,
         {0, 10, 300, 190, true}},
        {"texture target in the corner, clipped to it",
         {0, 0, 48, 40},
         {},
         {48, 40},
         {1280, 1024},
         true,
         {0, 0, 48, 40, true}},
        {"fractions round down",
         {0.5f, 0, 100.7f, 50.2f},
         {},
         {101, 51},
         {101, 51},
         false,
         {0, 1, 100, 50, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ComputeGLViewport(c.rect, c.origin, c.target, c.drawable, c.flipped), c.expected) << c.name;
    }
}

TEST(GLVertexLayoutTest, RectangleCoordinatesBecomeTexels) {
    const int format = kVertexPosition | kVertexColor | kVertexTexCoords0 | kVertexTexCoords1;
    // Position takes 12 bytes at 0, colour 4 at 12 and each coordinate pair 8, so the second pair
    // follows at 24; an absent normal is -1, and a 12-byte normal pushes the first pair to 24.
    const GLVertexLayout layout = GetGLVertexLayout(format);
    EXPECT_EQ(layout.position, 0);
    EXPECT_EQ(layout.normal, -1);
    EXPECT_EQ(layout.color, 12);
    EXPECT_EQ(layout.texCoords0, 16);
    EXPECT_EQ(layout.texCoords1, 24);
    EXPECT_EQ(GetGLVertexLayout(kVertexPosition | kVertexNormal | kVertexTexCoords0).texCoords0, 24);

    const int size = GetVertexSize(format);
    std::vector<uint8_t> vertices(static_cast<size_t>(size * 2));
    // Each row is copied from the first pair's offset, so its last two floats fill the second pair
    // that follows.
    const float coords[2][4] = {{1.0f, 1.0f, 0.5f, 0.5f}, {0.5f, 0.25f, 1.0f, 1.0f}};
    for (int i = 0; i < 2; ++i) {
        std::memcpy(vertices.data() + i * size + layout.texCoords0, coords[i], sizeof(coords[i]));
    }
    // Only the first pair is scaled, by 60 across and 40 down: 0.5 becomes 30 and 0.25 becomes 10.
    ScaleRectangleTexCoords(vertices.data(), 2, size, layout.texCoords0, {60, 40});
    float scaled[2][4];
    for (int i = 0; i < 2; ++i) {
        std::memcpy(scaled[i], vertices.data() + i * size + layout.texCoords0, sizeof(scaled[i]));
    }
    EXPECT_FLOAT_EQ(scaled[0][0], 60.0f);
    EXPECT_FLOAT_EQ(scaled[0][1], 40.0f);
    EXPECT_FLOAT_EQ(scaled[1][0], 30.0f);
    EXPECT_FLOAT_EQ(scaled[1][1], 10.0f);
    // The second texture's coordinates are left alone.
    EXPECT_FLOAT_EQ(scaled[0][2], 0.5f);
    EXPECT_FLOAT_EQ(scaled[1][3], 1.0f);
}

}  // namespace
}  // namespace kol::impl
