/*
 * Builds the scene that the renderer picture tests draw. The scene uses a sprite image made in
 * code, a DXT1 stripe image, a texture render target and the quads that show them. DrawTestScene
 * creates the primitive renderer, textures and target, fills the target first, then draws the
 * window's part. Every quad goes through DrawQuad in the same four-vertex slot. Other helpers give
 * paths to reference pictures under KOL_TEST_DATA_DIR.
 */
#include "engine/render/tests/TestScene.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/GraphicFactory.h"
#include "engine/render/Image.h"
#include "engine/render/PrimitiveRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/testing/QuadVertices.h"

namespace kol::testing {
namespace {

// A 16x16 DXT1 image of 4x4 blocks that alternate red-green and blue-white stripes.
RefCounterPtr<Image> MakeDxt1() {
    RefCounterPtr<Image> image = MakeRef<Image>(DXT1, 16, 16);
    std::vector<uint8_t>& bytes = image->GetPixelBytes();
    // The pixel bytes are rebuilt as 16 blocks of 8 bytes each, four blocks per row of the 16x16
    // image.
    bytes.clear();
    for (int block = 0; block < 16; ++block) {
        // block + block / 4 has the parity of row plus column in the 4x4 grid, so the two stripe
        // pairs alternate like a checkerboard. Blocks 0 and 5 are even, and blocks 1 and 4 are
        // odd.
        const bool even = (block + block / 4) % 2 == 0;
        const uint16_t color0 = even ? 0xF800 : 0x001F;
        const uint16_t color1 = even ? 0x07E0 : 0xFFFF;
        // Each 16-bit colour is stored low byte first.
        bytes.insert(bytes.end(), {static_cast<uint8_t>(color0), static_cast<uint8_t>(color0 >> 8),
                                   static_cast<uint8_t>(color1), static_cast<uint8_t>(color1 >> 8)});
        // Rows of indices 0, 0, 1, 1: the upper half colour 0, the lower half colour 1.
        bytes.insert(bytes.end(), {0x00, 0x00, 0x55, 0x55});
    }
    image->SetName("stripes.dxt");
    return image;
}

}  // namespace

RefCounterPtr<Image> MakeSceneSprite() {
    RefCounterPtr<Image> image = MakeRef<Image>(RGBA8888, 64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            uint8_t* pixel = image->GetPixelAddress(x, y);
            pixel[0] = 255;
            // The second channel rises by 4 per column, from 0 to 252. The alpha falls by 3 per
            // row, from 255 down to 66 on row 63.
            pixel[1] = static_cast<uint8_t>(x * 4);
            pixel[2] = 0;
            pixel[3] = static_cast<uint8_t>(255 - y * 3);
        }
    }
    image->SetName("sprite");
    return image;
}

PrimitiveState Plain(const RefCounterPtr<Texture>& texture) {
    PrimitiveState state;
    InitPrimitiveRenderState(1, state);
    state.texture0 = texture;
    return state;
}

void DrawQuad(PrimitiveRenderer& quads, const std::array<TexturedVertex, 4>& quad,
              const PrimitiveState& state) {
    // Every quad locks the same four vertices from index 0, so a primitive renderer created for
    // four vertices is enough. Each quad is drawn before the next one overwrites them.
    uint8_t* vertices = quads.LockVertices(0, 4, false);
    // A failed ASSERT_NE returns from this function, so nothing is copied through a null pointer.
    ASSERT_NE(vertices, nullptr);
    std::memcpy(vertices, quad.data(), sizeof(quad));
    // The vertices are converted in place with the state and RGBA colour order while still locked.
    quads.PrepareVertices(vertices, 4, state, kColorOrderRGBA);
    quads.UnlockVertices();
    quads.DrawPrimitives(0, 4, state);
}

void DrawIntoTestTarget(Renderer& renderer, PrimitiveRenderer& quads,
                        const RefCounterPtr<RenderTarget>& target) {
    renderer.SetRenderTarget(target);
    renderer.Clear({255, 255, 0, 255});
    DrawQuad(quads, MakeQuad(8, 8, 24, 20, {255, 0, 255, 255}), Plain());
    // Presenting here finishes the target's content before the window becomes the target again.
    renderer.Present();
    renderer.SetRenderTarget(nullptr);
}

void DrawTargetContent(PrimitiveRenderer& quads, TextureRenderTarget& target) {
    Texture& texture = target.GetTexture();
    const IntSize size = texture.GetPieceSize(0);
    const IntSize device = texture.GetPieceTextureSize(0);
    auto quad = MakeQuad(176, 112, 176 + 48, 112 + 40);
    for (TexturedVertex& vertex : quad) {
        // The device texture may be larger than the used piece, so texture coordinates are scaled
        // to the used part. For a 48x40 piece in a 64x64 texture, u runs to 0.75 and v to 0.625.
        vertex.u *= static_cast<float>(size.width) / static_cast<float>(device.width);
        vertex.v *= static_cast<float>(size.height) / static_cast<float>(device.height);
    }
    DrawQuad(quads, quad, Plain(RefCounterPtr<Texture>(&texture)));
}

RefCounterPtr<WorldProjection> MakeScaledTestSceneProjection() {
    return MakeRef<WorldProjection>(FloatRect{0.0f, 0.0f, static_cast<float>(kTestSceneMode.width),
                                              static_cast<float>(kTestSceneMode.height)});
}

void DrawTestScene(Renderer& renderer, const RefCounterPtr<WorldProjection>& projection) {
    GraphicFactory& factory = renderer.GetGraphicFactory();
    RefCounterPtr<PrimitiveRenderer> quads;
    factory.CreatePrimitiveRenderer(4, sizeof(TexturedVertex), kTexturedVertexFormat, quads);
    RefCounterPtr<Texture> sprite;
    RefCounterPtr<Texture> stripes;
    RefCounterPtr<RenderTarget> target;
    factory.CreateTexture(0, MakeSceneSprite(), 1, sprite);
    factory.CreateTexture(0, MakeDxt1(), 1, stripes);
    factory.CreateRenderTarget(false, {48, 40}, target);

    // A failed ASSERT_TRUE returns from DrawTestScene before anything is drawn.
    ASSERT_TRUE(renderer.BeginFrame());
    // The target is filled before the projection is set, so its content is drawn without the
    // scene's projection.
    DrawIntoTestTarget(renderer, *quads, target);

    // A null projection selects the renderer's default. The previous projection is restored after
    // the window's part is drawn.
    const RefCounterPtr<WorldProjection> previous = renderer.SetWorldProjection(projection);
    renderer.Clear({64, 64, 64, 255});
    DrawQuad(*quads, MakeQuad(16, 16, 144, 112, {0, 0, 255, 255}), Plain());
    PrimitiveState rotated = Plain(sprite);
    // The sprite turns by 30 about (96, 80), which is the centre of its quad from (64, 48) to
    // (128, 112).
    rotated.rotation = 30.0f;
    rotated.rotationCenterX = 96.0f;
    rotated.rotationCenterY = 80.0f;
    DrawQuad(*quads, MakeQuad(64, 48, 128, 112), rotated);
    DrawQuad(*quads, MakeQuad(176, 16, 240, 80), Plain(stripes));
    // The static_cast relies on CreateRenderTarget having produced a texture render target.
    DrawTargetContent(*quads, static_cast<TextureRenderTarget&>(*target));
    renderer.SetWorldProjection(previous);
    renderer.EndFrame();
}

std::string ReferencePicturePath(const std::string& name) {
    // Joins KOL_TEST_DATA_DIR and the name with a slash.
    return std::string(KOL_TEST_DATA_DIR) + "/" + name;
}

Picture LoadReferencePicture(const std::string& name) {
    return ReadPng(ReferencePicturePath(name), 3);
}

}  // namespace kol::testing
