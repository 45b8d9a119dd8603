/*
 * Tests the vertex-layout helpers, the quad index fill, the default primitive state, and the rule
 * that decides whether two primitive states may share one draw. The batching test starts from two
 * default-constructed states and changes one field in the second, so each case checks exactly one
 * field.
 */
#include "engine/render/PrimitiveState.h"

#include <gtest/gtest.h>

#include <vector>

namespace kol {
namespace {

// By these expectations position takes 12 bytes (the colour offset below starts after it), texture
// coordinates take 8 and a normal 12. Colour plus the second coordinate set make up the rest of
// the 32. An empty mask gives 0.
TEST(GetVertexSize, SumsThePresentFields) {
    EXPECT_EQ(GetVertexSize(kVertexPosition | kVertexTexCoords0), 20);  // 9
    EXPECT_EQ(GetVertexSize(kVertexPosition | kVertexColor | kVertexTexCoords0 | kVertexTexCoords1),
              32);  // 27
    EXPECT_EQ(GetVertexSize(kVertexPosition | kVertexNormal), 24);
    EXPECT_EQ(GetVertexSize(0), 0);
}

TEST(GetVertexColorOffset, FollowsThePosition) {
    EXPECT_EQ(GetVertexColorOffset(kVertexPosition | kVertexColor | kVertexTexCoords0), 12);
    // When no position is present, colour comes first, so its offset is 0.
    EXPECT_EQ(GetVertexColorOffset(kVertexColor), 0);
    // A layout without colour reports -1 instead of an offset.
    EXPECT_EQ(GetVertexColorOffset(kVertexPosition | kVertexTexCoords0), -1);
}

TEST(FillQuadIndices, WritesTwoTrianglesPerQuad) {
    // The buffer needs six indices per quad, so two quads take 12.
    std::vector<uint16_t> indices(12);
    FillQuadIndices(indices.data(), 2);
    // Quad q uses vertices 4q to 4q+3 in the pattern 3,1,0 and 3,1,2. For q = 1 that gives 7,5,4
    // and 7,5,6.
    EXPECT_EQ(indices, (std::vector<uint16_t>{3, 1, 0, 3, 1, 2, 7, 5, 4, 7, 5, 6}));
}

TEST(InitPrimitiveRenderState, SetsTheDefaults) {
    PrimitiveState state;
    // These fields are first set away from their defaults, so the checks below prove that
    // InitPrimitiveRenderState overwrites them.
    state.blendOperation = kBlendOff;
    state.color = {1, 2, 3, 4};
    state.scaleX = 3.0f;
    InitPrimitiveRenderState(0, state);
    EXPECT_EQ(state.blendOperation, kBlendAdd);
    EXPECT_EQ(state.sourceFactor, BlendSourceAlpha);
    EXPECT_EQ(state.destinationFactor, BlendOneMinusSourceAlpha);
    EXPECT_EQ(state.interpolation, 0);
    EXPECT_EQ(state.color, Color{});
    EXPECT_EQ(state.scaleX, 1.0f);
    EXPECT_EQ(state.textureBlend, 0.5f);
    // Texture 0 is cleared as well, so a state reused after init holds no texture.
    EXPECT_FALSE(state.texture0);
}

TEST(PrimitiveState, IsBatchCompatibleComparesWhatOneDrawShares) {
    struct Case {
        const char* what;
        void (*change)(PrimitiveState&);
        bool compatible;
    };
    // Blend setup, interpolation, colour mode, colour and piece 0 must match for one draw. Piece
    // 1, texture blend, scale and rotation may differ. The interpolation and colour cases count as
    // changes only because the default-constructed values differ from the ones they set.
    const Case cases[] = {
        {"blend operation", [](PrimitiveState& s) { s.blendOperation = kBlendSubtract; }, false},
        {"source factor", [](PrimitiveState& s) { s.sourceFactor = BlendOne; }, false},
        {"destination factor", [](PrimitiveState& s) { s.destinationFactor = BlendOne; }, false},
        {"interpolation", [](PrimitiveState& s) { s.interpolation = 0; }, false},
        {"colour mode", [](PrimitiveState& s) { s.colorMode = kColorAdd; }, false},
        {"colour alpha", [](PrimitiveState& s) { s.color.alpha = 254; }, false},
        {"colour blue", [](PrimitiveState& s) { s.color.blue = 0; }, false},
        {"piece 0", [](PrimitiveState& s) { s.piece0 = 1; }, false},
        {"piece 1", [](PrimitiveState& s) { s.piece1 = 1; }, true},
        {"texture blend", [](PrimitiveState& s) { s.textureBlend = 0.25f; }, true},
        {"scale", [](PrimitiveState& s) { s.scaleX = 2.0f; }, true},
        {"rotation", [](PrimitiveState& s) { s.rotation = 10.0f; }, true},
    };
    for (const Case& c : cases) {
        // Names the field in any failure from this iteration.
        SCOPED_TRACE(c.what);
        PrimitiveState a;
        PrimitiveState b;
        c.change(b);
        EXPECT_EQ(PrimitiveState::IsBatchCompatible(a, b), c.compatible);
    }
}

}  // namespace
}  // namespace kol
