/*
 * Exercises Sprite against the GraphicsTest fixture, which builds sprites and textures over a
 * recording renderer and hands back the recorded device draws through FlushDraws, with
 * ReadVertices decoding their vertex bytes. The tests cover how a frame position picks a piece of
 * a texture strip, how source rects, trimmed atlas entries and replaced textures shape the local
 * quad and texture coordinates, and how placement, scale and rotation feed the bounds, culling and
 * render state. Further tests check that sprites of one state share a batched draw, that a blended
 * draw flushes the batch before its own draw, when the shared batcher is registered and released,
 * and how opaque masks follow the current frame.
 */
#include "engine/graphics/Sprite.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/graphics/tests/GraphicsTestSupport.h"
#include "engine/render/testing/RecordingTexture.h"

namespace kol {
namespace {

using SpriteTest = GraphicsTest;

// A 40-wide strip cut into 4 frames: positions wrap modulo the piece count (7.5 - 4 = 3.5, -0.5 +
// 4 = 3.5, -8 + 8 = 0) and the frame index is the truncated position, mirrored in the render
// state's piece0.
TEST_F(SpriteTest, FramePositionWrapsIntoTheStrip) {
    const RefCounterPtr<Sprite> sprite = MakeSprite(40, 10, 4);
    const struct {
        float position;
        float stored;
        int frame;
    } cases[] = {{7.5f, 3.5f, 3}, {-0.5f, 3.5f, 3}, {1.25f, 1.25f, 1},
                 {4.0f, 0.0f, 0}, {-8.0f, 0.0f, 0}, {-0.00001f, 3.99999f, 3}};
    for (const auto& c : cases) {
        sprite->SetFramePosition(c.position);
        EXPECT_FLOAT_EQ(sprite->GetFramePosition(), c.stored) << c.position;
        EXPECT_EQ(sprite->GetFrameIndex(), c.frame) << c.position;
        EXPECT_EQ(sprite->GetRenderState().piece0, c.frame) << c.position;
    }
    // In float, -1e-9 + 4 rounds to exactly 4.0, so the stored position must still be kept below
    // the piece count or the index would leave the strip.
    sprite->SetFramePosition(-1e-9f);  // rounds to the strip's length itself
    EXPECT_LT(sprite->GetFramePosition(), 4.0f);
    EXPECT_EQ(sprite->GetFrameIndex(), 3);
}

// Width, height and the default source rect are those of one 10-pixel frame, not of the 40-pixel
// strip; position 2.5 draws piece 2 with the sprite's own texture.
TEST_F(SpriteTest, EachFrameShowsItsOwnPieceOfTheStrip) {
    const RefCounterPtr<Sprite> sprite = MakeSprite(40, 10, 4);
    EXPECT_EQ(sprite->GetWidth(), 10);
    EXPECT_EQ(sprite->GetHeight(), 10);
    EXPECT_EQ(sprite->GetSourceRect(), (IntRect{0, 0, 10, 10}));
    sprite->SetFramePosition(2.5f);
    sprite->Draw();
    const auto& draws = FlushDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].state.piece0, 2);
    EXPECT_EQ(draws[0].texture0, sprite->GetTexture().Get());
}

// 100 pixels in three frames make pieces of 33, 33, 33 and 1 pixels, in device
// textures 34, 34, 34 and 2 wide: the last piece holds less than the frame.
TEST_F(SpriteTest, EachFrameIsClippedToWhatItsOwnPieceHolds) {
    // The 20 x 20 source rect fits the 33-wide frames but not the 1-pixel last piece, so piece 3
    // clips the quad to 1 pixel, half of its 2-wide device texture. Frames 3 and 0 alternate so
    // that a clip left behind by an earlier frame would show.
    const RefCounterPtr<Sprite> sprite = MakeSprite(100, 20, 3);
    sprite->SetSourceRect({0, 0, 20, 20});
    const struct {
        float position;
        FloatRect quad;
        FloatRect texCoords;
    } cases[] = {{3, {0, 0, 1, 20}, {0, 0, 0.5f, 1}},
                 {0, {0, 0, 20, 20}, {0, 0, 20.0f / 34, 1}},
                 {3, {0, 0, 1, 20}, {0, 0, 0.5f, 1}},
                 {1, {0, 0, 20, 20}, {0, 0, 20.0f / 34, 1}}};
    for (const auto& c : cases) {
        sprite->SetFramePosition(c.position);
        EXPECT_EQ(sprite->GetLocalQuad(), c.quad) << c.position;
        EXPECT_EQ(sprite->GetTexCoords(), c.texCoords) << c.position;
    }
    // Changing the source rect while on the narrow piece still clips to that piece; back on frame
    // 0, a 33-wide rect fills 33 of the 34 device pixels.
    sprite->SetFramePosition(3);
    sprite->SetSourceRect({0, 0, 33, 20});
    EXPECT_EQ(sprite->GetLocalQuad(), (FloatRect{0, 0, 1, 20}));
    sprite->SetFramePosition(0);
    EXPECT_EQ(sprite->GetTexCoords(), (FloatRect{0, 0, 33.0f / 34, 1}));
}

// Each call moves the position by the product of its second and third arguments (0.5 x 1.0, then
// 2.0 x 0.5); finished is false after reaching 1.5 and true after reaching 2.0, and a null
// finished pointer is accepted.
TEST_F(SpriteTest, AdvanceCountsFromTheFirstFrameAndReportsAPassedStrip) {
    const RefCounterPtr<Sprite> sprite = MakeSprite(40, 10, 4);
    sprite->SetFramePosition(1);
    bool finished = true;
    AdvanceSpriteFrame(*sprite, &finished, 0.5f, 1.0f, 2);  // e = 3 + 0.5
    EXPECT_FLOAT_EQ(sprite->GetFramePosition(), 1.5f);
    EXPECT_FALSE(finished);
    AdvanceSpriteFrame(*sprite, &finished, 0.5f, 1.0f, 2);  // e = 3.5 + 0.5
    EXPECT_TRUE(finished);
    EXPECT_FLOAT_EQ(sprite->GetFramePosition(), 2.0f);
    AdvanceSpriteFrame(*sprite, nullptr, 2.0f, 0.5f, 2);
    EXPECT_FLOAT_EQ(sprite->GetFramePosition(), 3.0f);
}

// A 30 x 20 sprite at (100, 50) goes out as five floats per vertex (x, y, z, u, v), in the order
// left-bottom, left-top, right-top, right-bottom; y grows downward, so the bottom is at 70, with v
// = 1 there.
TEST_F(SpriteTest, QuadGoesToTheBatcherLeftBottomFirstInTwentyByteVertices) {
    const RefCounterPtr<Sprite> sprite = MakeSprite(30, 20);
    sprite->GetPlacement().positions[0] = {100, 50};
    sprite->Draw();
    const auto& draws = FlushDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].primitiveRenderer->GetVertexSize(), 20);
    EXPECT_EQ(draws[0].primitiveRenderer->GetVertexFormat(), kSpriteVertexFormat);
    const std::vector<SpriteVertex> vertices = ReadVertices(draws[0]);
    ASSERT_EQ(vertices.size(), 4u);
    const SpriteVertex expected[4] = {
        {100, 70, 0, 0, 1}, {100, 50, 0, 0, 0}, {130, 50, 0, 1, 0}, {130, 70, 0, 1, 1}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(vertices[i].x, expected[i].x) << i;
        EXPECT_EQ(vertices[i].y, expected[i].y) << i;
        EXPECT_EQ(vertices[i].z, 0.0f) << i;
        EXPECT_EQ(vertices[i].u, expected[i].u) << i;
        EXPECT_EQ(vertices[i].v, expected[i].v) << i;
    }
}

TEST_F(SpriteTest, TexCoordsAreRelativeToTheDeviceTexture) {
    // Power-of-two sides only: the 30 x 20 piece sits in a 32 x 32 device texture.
    testing::RecordingDevice device;
    device.nonPowerOfTwoAllowed = false;
    // The renderer is replaced before MakeSprite so the sprite is built on the device that refuses
    // non-power-of-two sides.
    renderer = MakeRef<testing::RecordingRenderer>(window, device);
    const RefCounterPtr<Sprite> sprite = MakeSprite(30, 20);
    EXPECT_EQ(sprite->GetTexCoords(), (FloatRect{0, 0, 30.0f / 32, 20.0f / 32}));
}

TEST_F(SpriteTest, TrimmedEntryDrawsOnlyItsRegionInsideTheWholeFrame) {
    // An atlas page with a 10 x 8 entry at (20, 4) whose untrimmed image is 16 x 12
    // with 2 columns cut at the left and 3 rows at the top.
    const RefCounterPtr<Texture> page = MakeTexture(64, 32);
    // The third argument is the drawn region on the page, the fourth the whole untrimmed frame in
    // page coordinates; the region's offset inside the frame is (20 - 18, 4 - 1) = (2, 3).
    const RefCounterPtr<Sprite> sprite =
        MakeRef<Sprite>(renderer, page, IntRect{20, 4, 30, 12}, IntRect{18, 1, 34, 13});
    EXPECT_EQ(sprite->GetWidth(), 16);
    EXPECT_EQ(sprite->GetHeight(), 12);
    // The quad sits at the trim offset inside the 16 x 12 frame, the texture coordinates are
    // relative to the whole 64 x 32 page, and the unscaled bounds cover the whole frame.
    EXPECT_EQ(sprite->GetLocalQuad(), (FloatRect{2, 3, 12, 11}));
    EXPECT_EQ(sprite->GetTexCoords(), (FloatRect{20.0f / 64, 4.0f / 32, 30.0f / 64, 12.0f / 32}));
    EXPECT_EQ(sprite->GetBounds(false), (FloatRect{0, 0, 16, 12}));

    sprite->GetPlacement().positions[0] = {100, 100};
    sprite->Draw();
    const std::vector<SpriteVertex> vertices = ReadVertices(FlushDraws().at(0));
    // Left-top and right-bottom vertices are the position plus the quad's corners: (100 + 2, 100 +
    // 3) and (100 + 12, 100 + 11).
    EXPECT_EQ(vertices[1].x, 102.0f);
    EXPECT_EQ(vertices[1].y, 103.0f);
    EXPECT_EQ(vertices[3].x, 112.0f);
    EXPECT_EQ(vertices[3].y, 111.0f);
}

TEST_F(SpriteTest, SourceRectClipsTheQuadAndItsTexCoords) {
    const RefCounterPtr<Sprite> sprite = MakeSprite(100, 50);
    // The rect is clamped to the 100 x 50 frame, so its bottom of 200 becomes 50; texture
    // coordinates are 10/100, 5/50 and 60/100.
    sprite->SetSourceRect({10, 5, 60, 200});
    EXPECT_EQ(sprite->GetLocalQuad(), (FloatRect{10, 5, 60, 50}));
    EXPECT_EQ(sprite->GetTexCoords(), (FloatRect{0.1f, 0.1f, 0.6f, 1.0f}));
    // A rect wholly right of the frame leaves a quad of zero width.
    sprite->SetSourceRect({200, 0, 300, 10});  // nothing of the frame
    EXPECT_EQ(sprite->GetLocalQuad().left, sprite->GetLocalQuad().right);
    sprite->SetSourceRect({10, 5, 60, 200});  // back to the first, as a text's glyphs alternate
    EXPECT_EQ(sprite->GetLocalQuad(), (FloatRect{10, 5, 60, 50}));
    EXPECT_EQ(sprite->GetTexCoords(), (FloatRect{0.1f, 0.1f, 0.6f, 1.0f}));
}

// A picture that names the language is swapped for the new language's
// picture, which may be larger or smaller than the one it replaces.
TEST_F(SpriteTest, ANewFrameSourceShowsTheNewPictureWholeAtItsOwnSize) {
    // Each case starts on the last frame and swaps in a texture with the same frame count; the
    // frame width becomes the new width over the count, e.g. 80 / 4 = 20, and the frame position
    // carries over.
    const struct {
        IntSize before;
        IntSize after;
        int frames;
    } cases[] = {
        {{2, 2}, {4, 4}, 1},
        {{4, 4}, {2, 2}, 1},
        {{30, 10}, {60, 12}, 1},
        {{40, 10}, {80, 20}, 4},
    };
    for (const auto& c : cases) {
        const RefCounterPtr<Sprite> sprite = MakeSprite(c.before.width, c.before.height, c.frames);
        sprite->SetFramePosition(static_cast<float>(c.frames - 1));
        const RefCounterPtr<Texture> replacement = MakeTexture(c.after.width, c.after.height, c.frames);
        sprite->SetFrameSource(replacement);

        const float width = static_cast<float>(c.after.width / c.frames);
        const float height = static_cast<float>(c.after.height);
        EXPECT_EQ(sprite->GetWidth(), c.after.width / c.frames) << c.after.width;
        EXPECT_EQ(sprite->GetSourceRect(), (IntRect{0, 0, c.after.width / c.frames, c.after.height}));
        sprite->GetPlacement().positions[0] = {100, 50};
        sprite->Draw();
        auto& draws = FlushDraws();
        ASSERT_EQ(draws.size(), 1u) << c.after.width;
        EXPECT_EQ(draws[0].texture0, replacement.Get());
        EXPECT_EQ(draws[0].state.piece0, c.frames - 1);
        const std::vector<SpriteVertex> vertices = ReadVertices(draws[0]);
        ASSERT_EQ(vertices.size(), 4u);
        // Left-top and right-bottom corners: the whole frame at its own size,
        // with the texture coordinates of a sprite made for the new picture.
        const RefCounterPtr<Sprite> fresh = MakeRef<Sprite>(renderer, replacement);
        fresh->SetFramePosition(static_cast<float>(c.frames - 1));
        EXPECT_EQ(sprite->GetLocalQuad(), (FloatRect{0, 0, width, height})) << c.after.width;
        EXPECT_EQ(sprite->GetTexCoords(), fresh->GetTexCoords()) << c.after.width;
        if (c.frames == 1) {
            EXPECT_EQ(sprite->GetTexCoords(), (FloatRect{0, 0, 1, 1})) << c.after.width;
        }
        EXPECT_EQ(vertices[1].x, 100.0f) << c.after.width;
        EXPECT_EQ(vertices[1].y, 50.0f) << c.after.width;
        EXPECT_EQ(vertices[3].x, 100.0f + width) << c.after.width;
        EXPECT_EQ(vertices[3].y, 50.0f + height) << c.after.width;
        EXPECT_EQ(vertices[1].u, fresh->GetTexCoords().left) << c.after.width;
        EXPECT_EQ(vertices[1].v, fresh->GetTexCoords().top) << c.after.width;
        EXPECT_EQ(vertices[3].u, fresh->GetTexCoords().right) << c.after.width;
        EXPECT_EQ(vertices[3].v, fresh->GetTexCoords().bottom) << c.after.width;
        draws.clear();
    }
}

// The visible extent along the direction is trunc(a * size) + trunc(b * size): 0.1 x 40 twice
// gives 4 + 4 = 8 rows, and 0.019 x 100 twice gives 1 + 1 = 2 columns. Right-left and bottom-top
// keep the far end, and the unknown direction 9 leaves the whole frame.
TEST_F(SpriteTest, VisiblePartFollowsTheFillDirection) {
    const RefCounterPtr<Sprite> sprite = MakeSprite(100, 40);
    const struct {
        int direction;
        float a;
        float b;
        IntRect expected;
    } cases[] = {
        {kFillLeftRight, 0.0f, 0.5f, {0, 0, 50, 40}},
        {kFillRightLeft, 0.0f, 0.25f, {75, 0, 100, 40}},
        {kFillTopBottom, 0.1f, 0.1f, {0, 0, 100, 8}},
        {kFillBottomTop, 0.0f, 0.25f, {0, 30, 100, 40}},
        {kFillLeftRight, 0.019f, 0.019f, {0, 0, 2, 40}},  // each product truncated separately
        {9, 0.5f, 0.5f, {0, 0, 100, 40}},
    };
    for (const auto& c : cases) {
        Sprite::SetVisiblePart(*sprite, c.direction, c.a, c.b);
        EXPECT_EQ(sprite->GetSourceRect(), c.expected) << c.direction;
    }
    EXPECT_EQ(ParseFillDirection("rightleft"), kFillRightLeft);
    EXPECT_EQ(ParseFillDirection("topbottom"), kFillTopBottom);
    EXPECT_EQ(ParseFillDirection("bottomtop"), kFillBottomTop);
    // Only the three exact lower-case names parse; anything else, even "leftright" or the empty
    // string, yields left-right.
    for (const char* other : {"", "leftright", "RightLeft", "up"}) {
        EXPECT_EQ(ParseFillDirection(other), kFillLeftRight) << other;
    }
}

// GetBounds extends the 20 x 10 size by the scale's sign alone: scale 2 gives right 50 + 20, scale
// 0 a zero height, and scale -3 a right edge of 50 - 20 = 30. GetScaledBounds uses the magnitudes:
// 50 + 3 x 20 = 110 and 50 + 2 x 10 = 70.
TEST_F(SpriteTest, BoundsUseTheSignOfTheScaleAndScaledBoundsItsMagnitude) {
    const RefCounterPtr<Sprite> sprite = MakeSprite(20, 10);
    sprite->GetPlacement().positions[0] = {50, 50};
    sprite->SetScale(2, 0, 0);
    EXPECT_EQ(sprite->GetBounds(false), (FloatRect{50, 50, 70, 50}));
    sprite->SetScale(-3, 2, 0);
    EXPECT_EQ(sprite->GetBounds(false), (FloatRect{50, 50, 30, 60}));
    EXPECT_EQ(sprite->GetScaledBounds(false), (FloatRect{50, 50, 110, 70}));
}

// A sprite far outside the world is culled only when it counts as untransformed; a rotation and
// scale within 0.0005 of none still count, while a real rotation, a mirror or a zero scale draw
// regardless of position.
TEST_F(SpriteTest, OnlyUntransformedSpritesOutsideTheVisibleWorldAreCulled) {
    const struct {
        const char* name;
        float rotation;
        FloatPoint scale;
        bool drawn;
    } cases[] = {
        {"plain", 0, {1, 1}, false},   {"near one", 0.0005f, {1.0005f, 1}, false},
        {"rotated", 10, {1, 1}, true}, {"mirrored", 0, {-1, 1}, true},
        {"flat", 0, {1, 0}, true},
    };
    for (const auto& c : cases) {
        renderer->draws.clear();
        const RefCounterPtr<Sprite> sprite = MakeSprite(20, 20);
        sprite->GetPlacement().positions[0] = {5000, -3000};
        sprite->SetRotation(c.rotation, 0);
        sprite->SetScale(c.scale.x, c.scale.y, 1);
        sprite->Draw();
        EXPECT_EQ(FlushDraws().size(), c.drawn ? 1u : 0u) << c.name;
        // The depth stamp is set whether or not the sprite is culled.
        EXPECT_NE(sprite->GetDepth(), DrawStamp{}) << c.name;  // a culled sprite is stamped too
    }
}

TEST_F(SpriteTest, ScaledSpriteIsCulledByItsScaledBounds) {
    const RefCounterPtr<Sprite> sprite = MakeSprite(20, 20);
    // The 20-wide sprite at x = -50 ends at -30, wholly left of the world.
    sprite->GetPlacement().positions[0] = {-50, 0};
    sprite->Draw();
    EXPECT_EQ(FlushDraws().size(), 0u);
    sprite->SetScale(3, 1, 0);  // now 60 wide, reaching x = 10
    sprite->Draw();
    EXPECT_EQ(FlushDraws().size(), 1u);
}

// Drawing takes a shortcut for the bounds at a combined scale of exactly (1, 1);
// whatever the placement and scale, a sprite is drawn exactly when its scaled
// bounds meet the visible world (0, 0, 800, 600).
TEST_F(SpriteTest, CullingAgreesWithTheScaledBoundsAtTheEdgesOfTheWorld) {
    // Edges sit a fraction on each side of where a 20- or 21-pixel sprite starts or stops meeting
    // the world, so rounding in either the culling shortcut or the scaled bounds would disagree
    // here.
    const float edges[] = {-30.6f, -20.5f, -20.4f, -20.0f, -19.5f, -10.0f, 0.0f,
                           599.5f, 600.0f, 799.4f, 799.5f, 800.0f, 800.2f, 805.0f};
    const FloatPoint centres[] = {{0, 0}, {0.5f, 0.5f}, {1, 1}};
    const FloatPoint scales[] = {{1, 1}, {1.0005f, 1}, {1, 0.9995f}, {0.5f, 0.5f}, {2, 1}};
    int drawn = 0;
    int culled = 0;
    for (const IntSize size : {IntSize{20, 20}, IntSize{21, 13}}) {
        const RefCounterPtr<Sprite> sprite = MakeSprite(size.width, size.height);
        for (const bool integerPositions : {true, false}) {
            for (const FloatPoint& centre : centres) {
                for (const FloatPoint& scale : scales) {
                    for (const float edge : edges) {
                        for (const FloatPoint position : {FloatPoint{edge, 300}, FloatPoint{400, edge}}) {
                            ObjectPlacement& placement = sprite->GetPlacement();
                            placement.integerPositions = integerPositions;
                            placement.center = centre;
                            placement.positions[0] = position;
                            sprite->SetScale(scale.x, scale.y, 0);
                            renderer->draws.clear();
                            sprite->Draw();
                            // GetScaledBounds(true) is the reference; ASSERT stops at the first
                            // disagreement so the message shows its full setup.
                            const bool expected =
                                IntersectRects(sprite->GetScaledBounds(true), {0, 0, 800, 600});
                            ASSERT_EQ(FlushDraws().size(), expected ? 1u : 0u)
                                << size.width << "x" << size.height << " at (" << position.x << ", "
                                << position.y << ") centre (" << centre.x << ", " << centre.y << ") scale ("
                                << scale.x << ", " << scale.y << ") integer " << integerPositions;
                            ++(expected ? drawn : culled);
                        }
                    }
                }
            }
        }
    }
    // Both counts above 100 show the edges really produce drawn and culled cases.
    EXPECT_GT(drawn, 100);
    EXPECT_GT(culled, 100);
}

// The placement centre (0.5, 0.5) moves the 20 x 10 sprite's corner to (90, 95), and the rotation
// centre (0, 1) is a fraction of the size from that corner: (90 + 0 x 20, 95 + 1 x 10) = (90,
// 105); the scale centre stays at the position itself.
TEST_F(SpriteTest, ScaleAndRotationCentresComeFromThePlacement) {
    const RefCounterPtr<Sprite> sprite = MakeSprite(20, 10);
    sprite->GetPlacement().positions[0] = {100, 100};
    sprite->GetPlacement().center = {0.5f, 0.5f};
    sprite->SetRotationCenter(0, 1);
    sprite->SetRotation(90, 0);
    sprite->Draw();
    const auto& draws = FlushDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].state.scaleCenterX, 100.0f);
    EXPECT_EQ(draws[0].state.scaleCenterY, 100.0f);
    EXPECT_EQ(draws[0].state.rotationCenterX, 90.0f);
    EXPECT_EQ(draws[0].state.rotationCenterY, 105.0f);
    EXPECT_EQ(draws[0].state.rotation, 90.0f);
}

TEST_F(SpriteTest, SpritesOfOneStateShareOneDeviceDraw) {
    const RefCounterPtr<Texture> page = MakeTexture(64, 64);
    const RefCounterPtr<Sprite> first = MakeRef<Sprite>(renderer, page, IntRect{0, 0, 8, 8});
    // The copy has the same texture and state, so both quads land in one device draw of 8
    // vertices, four per sprite.
    const RefCounterPtr<Sprite> second = MakeRef<Sprite>(*first);
    first->Draw();
    second->Draw();
    const auto& draws = FlushDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].count, 8);
    // Depth sequences grow in draw order.
    EXPECT_LT(first->GetDepth().sequence, second->GetDepth().sequence);
}

// The pending sprite leaves a quad in the batch, which the blended draw must send out before its
// own.
TEST_F(SpriteTest, BlendedDrawMixesTheReceiversFrameIntoTheDrawnQuad) {
    const RefCounterPtr<Sprite> pending = MakeSprite(8, 8);
    const RefCounterPtr<Sprite> drawn = MakeSprite(20, 10);
    const RefCounterPtr<Sprite> receiver = MakeSprite(40, 10, 2);
    receiver->SetFramePosition(1);
    drawn->GetPlacement().positions[0] = {100, 200};
    drawn->SetColor({255, 255, 255, 255}, kColorModulate);
    drawn->SetAlpha(0.5f, 0);

    pending->Draw();
    receiver->DrawBlended(*drawn, 0.25f);
    const auto& draws = FlushDraws();
    ASSERT_EQ(draws.size(), 2u);  // the batch goes first
    EXPECT_EQ(draws[0].primitiveRenderer->GetVertexSize(), 20);
    const testing::RecordedDraw& blended = draws[1];
    // A blended vertex is 32 bytes: three position floats, four colour bytes at offset 12, then
    // the drawn sprite's and the receiver's (u, v) from offset 16; 4 vertices make 128 bytes.
    EXPECT_EQ(blended.primitiveRenderer->GetVertexSize(), 32);
    EXPECT_EQ(blended.primitiveRenderer->GetVertexFormat(), kBlendedSpriteVertexFormat);
    EXPECT_EQ(blended.texture0, drawn->GetTexture().Get());
    EXPECT_EQ(blended.texture1, receiver->GetTexture().Get());
    // Texture 1 is the receiver's, on its frame 1, mixed in at the weight passed to DrawBlended.
    EXPECT_EQ(blended.state.piece1, 1);
    EXPECT_EQ(blended.state.textureBlend, 0.25f);
    // Alpha 0.5 of 255 lands in the state as 127, while the vertex colour keeps alpha 255.
    EXPECT_EQ(blended.state.color.alpha, 127);
    ASSERT_EQ(blended.vertices.size(), 128u);
    float left_bottom[9];
    std::memcpy(left_bottom, blended.vertices.data(), 12);
    std::memcpy(left_bottom + 3, blended.vertices.data() + 16, 16);
    // Left-bottom vertex: (100, 200 + 10, 0), then drawn (u, v) = (0, 1) and receiver (u, v) = (0,
    // 1) relative to its own piece.
    const float expected[7] = {100, 210, 0, 0, 1, 0, 1};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(left_bottom[i], expected[i]) << i;
    }
    uint8_t color[4];
    std::memcpy(color, blended.vertices.data() + 12, 4);
    EXPECT_EQ(color[3], 255);
    // The second texture slot is emptied again, and the draw is the drawn sprite's.
    EXPECT_FALSE(drawn->GetRenderState().texture1);
    EXPECT_GT(drawn->GetDepth().sequence, pending->GetDepth().sequence);
    // Only the drawn sprite is stamped; the receiver keeps an empty stamp.
    EXPECT_EQ(receiver->GetDepth(), DrawStamp{});
}

// The batcher appears under its format key with the first sprite, is shared by later ones, and
// disappears together with the blend renderer once the last sprite is released.
TEST_F(SpriteTest, TheSharedBatcherLivesAsLongAsASpriteOfTheRenderer) {
    const NamedObjectRegistry& names = *renderer->GetNamedObjects();
    const std::string key = SharedPrimitiveBatcher::GetKey(kSpriteVertexFormat);
    EXPECT_EQ(names.Find<PrimitiveBatcher>(key), nullptr);
    RefCounterPtr<Sprite> first = MakeSprite(8, 8);
    PrimitiveBatcher* batcher = names.Find<PrimitiveBatcher>(key);
    ASSERT_NE(batcher, nullptr);
    RefCounterPtr<Sprite> second = MakeSprite(8, 8);
    EXPECT_EQ(names.Find<PrimitiveBatcher>(key), batcher);
    EXPECT_NE(names.Find<PrimitiveRenderer>(SharedSpriteBlendRenderer::kKey), nullptr);
    first = nullptr;
    EXPECT_EQ(names.Find<PrimitiveBatcher>(key), batcher);
    second = nullptr;
    EXPECT_EQ(names.Find<PrimitiveBatcher>(key), nullptr);
    EXPECT_EQ(names.Find<PrimitiveRenderer>(SharedSpriteBlendRenderer::kKey), nullptr);
}

TEST_F(SpriteTest, OpaqueMaskIsTheMaskOfTheCurrentFrame) {
    // A 10 x 2 image cut into frames 3 wide gives pieces of 3, 3, 3 and 1 columns, so pixel (4, 1)
    // is frame 1's pixel (1, 1).
    RefCounterPtr<Image> image(new Image(RGBA8888, 10, 2));
    image->GetPixelAddress(4, 1)[3] = 255;  // frame 1 of 3 (frames 3 wide), pixel (1, 1)
    RefCounterPtr<Texture> texture;
    renderer->GetGraphicFactory().CreateTexture(kTextureHitMask, image, 3, texture);
    const RefCounterPtr<Sprite> sprite = MakeRef<Sprite>(renderer, texture);
    RefCounterPtr<ImageMask> mask;
    // Without a texture mask there is no opaque mask to return.
    EXPECT_FALSE(sprite->GetOpaqueMask(mask));

    sprite->SetTextureMask(MakeRef<TextureMask>(image, 3));
    ASSERT_TRUE(sprite->GetOpaqueMask(mask));
    EXPECT_FALSE(mask->IsOpaque(1, 1));
    sprite->SetFramePosition(1);
    ASSERT_TRUE(sprite->GetOpaqueMask(mask));
    EXPECT_TRUE(mask->IsOpaque(1, 1));
    // The narrow fourth piece of the strip has no mask; out stays as it was.
    sprite->SetFramePosition(3);
    EXPECT_EQ(texture->GetPieceCount(), 4);
    EXPECT_FALSE(sprite->GetOpaqueMask(mask));
    EXPECT_TRUE(mask->IsOpaque(1, 1));
}

}  // namespace
}  // namespace kol
