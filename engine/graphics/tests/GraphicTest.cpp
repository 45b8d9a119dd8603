/*
 * Tests the graphic base types and helpers: GraphicImpl bounds, size loading and shared placement,
 * rectangle intersection, scale snapping and combining, and the render-state capabilities of
 * sprites and of a type built on RenderStateCapabilities. It also covers the neutral dummy and
 * pseudo graphics, compositions, the anchor censor and FillRect. Capabilities are kept per
 * component and combined: scales multiply, rotations add, and alpha scales the colour's alpha
 * byte. Near-neutral scale and rotation are snapped only in the render state, while getters return
 * the raw values. Sprites and the recording renderer come from the GraphicsTest fixture.
 */
#include "engine/graphics/Graphic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/core/io/testing/ParseXml.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/core/resources/testing/CurrentGraphicsSet.h"
#include "engine/graphics/CapableGraphicComposition.h"
#include "engine/graphics/DummyCapableGraphic.h"
#include "engine/graphics/FillRect.h"
#include "engine/graphics/GraphicImpl.h"
#include "engine/graphics/GraphicPosPositionCensor.h"
#include "engine/graphics/PseudoCapableGraphic.h"
#include "engine/graphics/RenderStateCapabilities.h"
#include "engine/graphics/tests/GraphicsTestSupport.h"

namespace kol {
namespace {

TEST(GraphicImplTest, BoundsSpanTheSizeFromThePlacement) {
    const RefCounterPtr<GraphicImpl> graphic = MakeRef<GraphicImpl>();
    EXPECT_EQ(graphic->GetDepth(), DrawStamp{});
    // The default stamp carries frame -1.
    EXPECT_EQ(graphic->GetDepth().frame, -1);
    graphic->SetSize(100, 30);
    graphic->GetPlacement().positions[0] = {10, 20};
    // Bounds are left, top, right, bottom: position 10,20 plus size 100 by 30 gives right 110 and
    // bottom 50.
    EXPECT_EQ(graphic->GetBounds(false), (FloatRect{10, 20, 110, 50}));
}

TEST(GraphicImplTest, SizeIsReadScaledByTheGraphicsSetAndIsZeroWhenMissing) {
    GraphicsSet doubled;
    doubled.name = "hd";
    // A graphics-set scale of 2 doubles the values read: Width 50 becomes 100 and Height 7 becomes
    // 14.
    doubled.scale = 2.0f;
    testing::SetCurrentGraphicsSet(doubled);
    float width = -1;
    float height = -1;
    const RefCounterPtr<SettingsNode> sized(new SettingsNode(
        {testing::ParseXml("<Slider><Width>50</Width><Height>7</Height></Slider>")}, nullptr));
    GraphicImpl::LoadSize(*sized, width, height);
    EXPECT_FLOAT_EQ(width, 100.0f);
    EXPECT_FLOAT_EQ(height, 14.0f);

    const RefCounterPtr<SettingsNode> empty(new SettingsNode({testing::ParseXml("<Slider/>")}, nullptr));
    GraphicImpl::LoadSize(*empty, width, height);
    // Missing elements set both outputs to zero, overwriting the earlier 100 and 14.
    EXPECT_EQ(width, 0.0f);
    EXPECT_EQ(height, 0.0f);
}

TEST(GraphicTest, SharedPlacementReplacesTheOwnOneUntilCleared) {
    const RefCounterPtr<GraphicImpl> graphic = MakeRef<GraphicImpl>();
    graphic->SetSize(5, 5);
    ObjectPlacement shared;
    shared.positions[0] = {40, 50};
    graphic->SetSharedPlacement(&shared);
    // While a shared placement is set, bounds use its position 40,50, and writes through
    // GetPlacement change the shared object.
    EXPECT_EQ(graphic->GetBounds(false), (FloatRect{40, 50, 45, 55}));
    graphic->GetPlacement().positions[0].x = 60;
    EXPECT_EQ(shared.positions[0].x, 60.0f);
    graphic->SetSharedPlacement(nullptr);
    // Clearing it returns to the graphic's own placement, still at 0,0.
    EXPECT_EQ(graphic->GetBounds(false), (FloatRect{0, 0, 5, 5}));
}

TEST(IntersectRectTest, TouchingRectsAreEmptyAndOverlapsAreTheCommonPart) {
    IntRect out{1, 1, 1, 1};
    EXPECT_FALSE(IntersectRect({0, 0, 10, 10}, {10, 0, 20, 10}, &out));
    // Rects that only share the edge x 10 do not intersect, and the output is reset to empty
    // rather than left at 1,1,1,1.
    EXPECT_EQ(out, IntRect{});
    EXPECT_TRUE(IntersectRect({0, 0, 10, 10}, {5, 5, 20, 20}, &out));
    EXPECT_EQ(out, (IntRect{5, 5, 10, 10}));
    IntRect a{0, 0, 10, 10};
    // With a as both input and output the result is still the overlap: left max(0,-5) = 0, top 2,
    // right min(10,3) = 3, bottom min(10,40) = 10.
    EXPECT_TRUE(IntersectRect(a, {-5, 2, 3, 40}, &a));  // the output may be an input
    EXPECT_EQ(a, (IntRect{0, 2, 3, 10}));
    // A rect of zero width, left and right both 2, has no common part; the output pointer may be
    // left out.
    EXPECT_FALSE(IntersectRect({0, 0, 10, 10}, {2, 2, 2, 8}));
}

TEST(ScaleHelpersTest, SnapOnlyWithinAThousandthOfOne) {
    const FloatPoint snapped = SnapScaleToOne({0.9995f, 1.0004f});
    // 0.9995 and 1.0004 lie within 0.001 of one and snap; 0.998 and 1.002 do not and are kept.
    EXPECT_EQ(snapped.x, 1.0f);
    EXPECT_EQ(snapped.y, 1.0f);
    const FloatPoint kept = SnapScaleToOne({0.998f, 1.002f});
    EXPECT_EQ(kept.x, 0.998f);
    EXPECT_EQ(kept.y, 1.002f);
    const FloatPoint scales[kCapabilityComponentCount] = {{2, 1}, {1, 3}, {0.5f, 1}, {1, 1}, {-1, 2}};
    const FloatPoint product = CombineScales(scales);
    // All five components multiply: x 2 × 1 × 0.5 × 1 × -1 = -1, y 1 × 3 × 1 × 1 × 2 = 6.
    EXPECT_EQ(product.x, -1.0f);
    EXPECT_EQ(product.y, 6.0f);
}

using CapabilityTest = GraphicsTest;

TEST_F(CapabilityTest, ScaleNearOneDrawsAtExactlyOneWhileTheGetterAnswersTheRawValues) {
    const RefCounterPtr<Sprite> sprite = MakeSprite(8, 8);
    sprite->SetScale(0.9995f, 1.0004f, 0);
    // The render state uses the snapped combined scale, while GetScale reports the raw values.
    EXPECT_EQ(sprite->GetRenderState().scaleX, 1.0f);
    EXPECT_EQ(sprite->GetRenderState().scaleY, 1.0f);
    EXPECT_EQ(sprite->GetScale(kCombinedComponent).x, 0.9995f);
    EXPECT_EQ(sprite->GetScale(kCombinedComponent).y, 1.0004f);
    sprite->SetScale(2, 3, 4);
    // Component 4 is now 2,3 while component 0 keeps 0.9995, so the combined x is 2 × 0.9995 =
    // 1.999, far enough from one to stay unsnapped.
    EXPECT_FLOAT_EQ(sprite->GetRenderState().scaleX, 1.999f);
    EXPECT_EQ(sprite->GetScale(4).y, 3.0f);
    sprite->SetScale(9, 9, 5);  // no such component
    // An index past the last component is ignored, so the combined x stays 1.999.
    EXPECT_FLOAT_EQ(sprite->GetScale(kCombinedComponent).x, 1.999f);
}

TEST_F(CapabilityTest, RotationsNearZeroDrawAtZeroWhileTheGetterAnswersTheirSum) {
    const RefCounterPtr<Sprite> sprite = MakeSprite(8, 8);
    sprite->SetRotation(0.0004f, 0);
    sprite->SetRotation(-0.0001f, 3);
    // The sum 0.0004 - 0.0001 = 0.0003 is near zero, so the drawn rotation is 0 while the getter
    // returns the sum.
    EXPECT_EQ(sprite->GetRenderState().rotation, 0.0f);
    EXPECT_FLOAT_EQ(sprite->GetRotation(kCombinedComponent), 0.0003f);
    sprite->SetRotation(10, 1);
    // Adding 10 on component 1 makes the sum 10.0003, which is drawn as is.
    EXPECT_FLOAT_EQ(sprite->GetRenderState().rotation, 10.0003f);
}

TEST_F(CapabilityTest, AlphaIsClampedAndScalesTheColoursAlphaByte) {
    const RefCounterPtr<Sprite> sprite = MakeSprite(8, 8);
    sprite->SetAlpha(1.7f, 2);
    // Alpha is clamped to 0..1, and NaN becomes 0.
    EXPECT_EQ(sprite->GetAlpha(2), 1.0f);
    sprite->SetAlpha(-3, 2);
    EXPECT_EQ(sprite->GetAlpha(2), 0.0f);
    sprite->SetAlpha(std::nanf(""), 1);
    EXPECT_EQ(sprite->GetAlpha(1), 0.0f);
    // Components 1 and 2 go back to 1 so only component 0 affects the cases below.
    sprite->SetAlpha(1, 1);
    sprite->SetAlpha(1, 2);

    sprite->SetColor({10, 20, 30, 200}, kColorAdd);
    const struct {
        float alpha;
        uint8_t expected;
    } cases[] = {{0.5f, 100}, {0.999f, 199}, {1.0f, 200}, {0.0f, 0}};
    for (const auto& c : cases) {
        sprite->SetAlpha(c.alpha, 0);
        // The drawn alpha is the colour's 200 times the combined alpha, truncated: 0.5 gives 100
        // and 0.999 gives 199.8, so 199.
        EXPECT_EQ(sprite->GetRenderState().color.alpha, c.expected) << c.alpha;
        EXPECT_EQ(sprite->GetRenderState().color.red, 10);
        EXPECT_EQ(sprite->GetColor().alpha, 200);  // the colour as set
    }
    EXPECT_EQ(sprite->GetColorMode(), kColorAdd);
    EXPECT_EQ(sprite->GetRenderState().colorMode, kColorAdd);
}

TEST_F(CapabilityTest, BlendingAndInterpolationReachTheRenderState) {
    const RefCounterPtr<Sprite> sprite = MakeSprite(8, 8);
    int operation = -1;
    int destination = -1;
    // A null pointer skips an output; the defaults are additive blending with one minus source
    // alpha as destination.
    sprite->GetBlending(&operation, nullptr, &destination);
    EXPECT_EQ(operation, kBlendAdd);
    EXPECT_EQ(destination, BlendOneMinusSourceAlpha);
    sprite->SetBlending(kBlendSubtract, BlendOne, BlendZero);
    EXPECT_EQ(sprite->GetRenderState().blendOperation, kBlendSubtract);
    EXPECT_EQ(sprite->GetRenderState().sourceFactor, BlendOne);
    EXPECT_EQ(sprite->GetRenderState().destinationFactor, BlendZero);
    EXPECT_TRUE(sprite->GetInterpolation());
    sprite->SetInterpolation(false);
    EXPECT_FALSE(sprite->GetInterpolation());
    // Turning interpolation off moves the render state's value away from 1.
    EXPECT_NE(sprite->GetRenderState().interpolation, 1);
}

// A graphic of its own over the render-state capabilities, as the UI's graphics are made.
class StateGraphic : public RenderStateCapabilities<CapableGraphic> {
public:
    StateGraphic() = default;
    // The copy goes through RenderStateCapabilities, which the test below checks keeps every value
    // and the render state.
    StateGraphic(const StateGraphic& other) : RenderStateCapabilities(other) {}

    FloatRect GetBounds(bool /*withTranslations*/) const override { return {}; }
    void Draw() override {}
    using RenderStateCapabilities::PlaceStateCentres;
};

TEST(RenderStateCapabilitiesTest, ACopyKeepsEveryValueAndItsRenderState) {
    const RefCounterPtr<StateGraphic> graphic = MakeRef<StateGraphic>();
    // The rotation centre defaults to the middle, 0.5 of the size on each axis.
    EXPECT_EQ(graphic->GetRotationCenter().x, 0.5f);
    EXPECT_EQ(graphic->GetRotationCenter().y, 0.5f);
    graphic->SetScale(2, 3, 1);
    graphic->SetRotation(30, 2);
    graphic->SetAlpha(0.5f, 0);
    graphic->SetColor({10, 20, 30, 200}, kColorAdd);
    graphic->SetBlending(kBlendSubtract, BlendOne, BlendZero);
    graphic->SetInterpolation(false);
    graphic->SetRotationCenter(0.25f, 0.75f);
    // The scale centre is the point 10,20; the rotation centre is the origin 4,8 plus the relative
    // centre times the size: 4 + 0.25 × 100 = 29 and 8 + 0.75 × 40 = 38.
    graphic->PlaceStateCentres({10, 20}, {4, 8}, 100, 40);

    const RefCounterPtr<StateGraphic> copy = MakeRef<StateGraphic>(*graphic);
    EXPECT_EQ(copy->GetScale(1).y, 3.0f);
    EXPECT_EQ(copy->GetRotation(kCombinedComponent), 30.0f);
    EXPECT_EQ(copy->GetAlpha(0), 0.5f);
    EXPECT_EQ(copy->GetColorMode(), kColorAdd);
    EXPECT_EQ(copy->GetRotationCenter().y, 0.75f);
    const PrimitiveState& state = copy->GetRenderState();
    EXPECT_EQ(state.scaleX, 2.0f);
    EXPECT_EQ(state.scaleY, 3.0f);
    EXPECT_EQ(state.rotation, 30.0f);
    // The colour's alpha 200 appears scaled by alpha 0.5 as 100.
    EXPECT_EQ(state.color, (Color{10, 20, 30, 100}));
    EXPECT_EQ(state.colorMode, kColorAdd);
    EXPECT_EQ(state.blendOperation, kBlendSubtract);
    EXPECT_EQ(state.interpolation, 0);
    EXPECT_EQ(state.scaleCenterX, 10.0f);
    EXPECT_EQ(state.scaleCenterY, 20.0f);
    EXPECT_EQ(state.rotationCenterX, 29.0f);
    EXPECT_EQ(state.rotationCenterY, 38.0f);
}

TEST(NeutralGraphicsTest, DummyAndPseudoAnswerTheNeutralValues) {
    const RefCounterPtr<GraphicImpl> plain = MakeRef<GraphicImpl>();
    plain->SetSize(4, 6);
    plain->GetPlacement().positions[0] = {1, 2};
    const RefCounterPtr<PseudoCapableGraphic> pseudo = MakeRef<PseudoCapableGraphic>(plain);
    const RefCounterPtr<DummyCapableGraphic> dummy = MakeRef<DummyCapableGraphic>();
    dummy->GetPlacement().positions[0] = {1, 2};

    // The pseudo graphic answers full alpha and the wrapped graphic's bounds; the dummy answers
    // zero alpha and empty bounds despite its moved placement.
    EXPECT_EQ(pseudo->GetAlpha(kCombinedComponent), 1.0f);
    EXPECT_EQ(dummy->GetAlpha(kCombinedComponent), 0.0f);
    EXPECT_EQ(pseudo->GetBounds(false), (FloatRect{1, 2, 5, 8}));
    EXPECT_EQ(dummy->GetBounds(false), FloatRect{});
    for (CapableGraphic* graphic :
         {static_cast<CapableGraphic*>(pseudo.Get()), static_cast<CapableGraphic*>(dummy.Get())}) {
        graphic->SetScale(3, 3, 0);
        graphic->SetColor({1, 2, 3, 4}, kColorAdd);
        graphic->SetRotation(45, 0);
        // Setters have no effect here: both keep the same neutral scale, centre, rotation, colour,
        // mode, blending and interpolation.
        EXPECT_EQ(graphic->GetScale(kCombinedComponent).x, 1.0f);
        EXPECT_EQ(graphic->GetRotationCenter().x, 0.0f);
        EXPECT_EQ(graphic->GetRotation(kCombinedComponent), 0.0f);
        EXPECT_EQ(graphic->GetColor(), (Color{0, 0, 0, 0}));
        EXPECT_EQ(graphic->GetColorMode(), kColorModulate);
        int blending[3] = {};
        graphic->GetBlending(&blending[0], &blending[1], &blending[2]);
        EXPECT_EQ(blending[0], 1);
        EXPECT_EQ(blending[1], 4);
        EXPECT_EQ(blending[2], 5);
        EXPECT_TRUE(graphic->GetInterpolation());
    }
    // The pseudo graphic's placement is the wrapped graphic's.
    pseudo->GetPlacement().positions[0] = {7, 7};
    EXPECT_EQ(plain->GetBounds(false).left, 7.0f);
}

using CompositionTest = GraphicsTest;

TEST_F(CompositionTest, SettersReachTheChildGettersAskOnlyTheMainGraphic) {
    const RefCounterPtr<Sprite> main = MakeSprite(8, 8);
    const RefCounterPtr<Sprite> child = MakeSprite(4, 4);
    const RefCounterPtr<CapableGraphicComposition> composition =
        MakeRef<CapableGraphicComposition>(main, child);
    child->SetColor({9, 9, 9, 9}, kColorModulate);
    main->SetColor({1, 1, 1, 1}, kColorModulate);
    composition->SetColor({50, 60, 70, 80}, kColorAdd);
    // Setting on the composition overwrites the child's own colour and mode.
    EXPECT_EQ(child->GetColor(), (Color{50, 60, 70, 80}));
    EXPECT_EQ(child->GetColorMode(), kColorAdd);

    child->SetColor({9, 9, 9, 9}, kColorModulate);
    // After the child changes again, the composition still answers the main graphic's values.
    EXPECT_EQ(composition->GetColor(), (Color{50, 60, 70, 80}));
    EXPECT_EQ(composition->GetColorMode(), kColorAdd);

    composition->SetAlpha(0.5f, 1);
    composition->SetRotation(30, 2);
    EXPECT_EQ(child->GetAlpha(1), 0.5f);
    EXPECT_EQ(child->GetRotation(2), 30.0f);
    child->SetAlpha(0.25f, 1);
    // Alpha follows the same rule: the child's later 0.25 does not reach the composition's answer.
    EXPECT_EQ(composition->GetAlpha(1), 0.5f);

    composition->Draw();
    // Drawing stamps the main graphic before the child, and the composition reports the main
    // graphic's stamp.
    EXPECT_LT(main->GetDepth().sequence, child->GetDepth().sequence);
    EXPECT_EQ(composition->GetDepth(), main->GetDepth());
}

TEST(GraphicPosPositionCensorTest, AddsTheGraphicsAnchorPointPerAnchorCode) {
    const RefCounterPtr<GraphicImpl> parent = MakeRef<GraphicImpl>();
    parent->SetSize(100, 100);  // the size plays no part
    parent->GetPlacement().positions[0] = {10.5f, 20.5f};
    parent->GetPlacement().translations[1] = {1, 2};
    // The anchor point is the parent's position 10.5,20.5 plus its translation 1,2.
    const GraphicPosPositionCensor censor(parent);

    const struct {
        int horizontal;
        int vertical;
        FloatPoint expected;
    } cases[] = {
        {kAnchorLeft, kAnchorTop, {11.5f, 22.5f}},
        {kAnchorRight, kAnchorBottom, {11.5f, 22.5f}},
        {kAnchorHorizontalMiddle, kAnchorVerticalMiddle, {11, 22}},
        {kAnchorNone, 9, {0, 0}},
    };
    // Left-top and right-bottom both add 11.5,22.5, the middle codes add 11,22, and kAnchorNone
    // with an unknown vertical code adds nothing.
    for (const auto& c : cases) {
        FloatPoint offset{100, 200};
        censor.Censor(c.horizontal, c.vertical, offset);
        EXPECT_FLOAT_EQ(offset.x, 100 + c.expected.x) << c.horizontal;
        EXPECT_FLOAT_EQ(offset.y, 200 + c.expected.y) << c.vertical;
    }

    // A child anchored to the parent follows it.
    const RefCounterPtr<GraphicImpl> child = MakeRef<GraphicImpl>();
    child->SetSize(2, 2);
    // Without integer positions the half-pixel anchor 11.5,22.5 shows in the bounds.
    child->GetPlacement().integerPositions = false;
    child->GetPlacement().anchorProvider = &censor;
    child->GetPlacement().horizontalAnchor = kAnchorLeft;
    child->GetPlacement().verticalAnchor = kAnchorTop;
    // Bounds with translations include the anchor offset; without them the child stays at its own
    // 0,0 to 2,2.
    EXPECT_EQ(child->GetBounds(true), (FloatRect{11.5f, 22.5f, 13.5f, 24.5f}));
    EXPECT_EQ(child->GetBounds(false), (FloatRect{0, 0, 2, 2}));
}

using FillRectTest = GraphicsTest;

TEST_F(FillRectTest, DrawsOneQuadOfPositionsFromLeftBottomClockwise) {
    const RefCounterPtr<FillRect> rect = MakeRef<FillRect>(renderer, 30, 20, Color{1, 2, 3, 128});
    rect->GetPlacement().positions[0] = {5, 6};
    rect->GetPlacement().translations[0] = {100, 0};
    rect->Draw();
    ASSERT_EQ(renderer->draws.size(), 1u);
    const testing::RecordedDraw& draw = renderer->draws[0];
    // A single draw of four vertices from the start of the buffer.
    EXPECT_EQ(draw.first, 0);
    EXPECT_EQ(draw.count, 4);
    // Each vertex is a position of three 4-byte floats, 12 bytes, so four vertices make 48.
    EXPECT_EQ(draw.primitiveRenderer->GetVertexSize(), 12);
    EXPECT_EQ(draw.primitiveRenderer->GetVertexFormat(), kVertexPosition);
    EXPECT_EQ(draw.state.color, (Color{1, 2, 3, 128}));
    ASSERT_EQ(draw.vertices.size(), 48u);
    float positions[12];
    std::memcpy(positions, draw.vertices.data(), sizeof(positions));
    // The origin is position 5,6 plus translation 100,0, that is 105,6; with the 30 by 20 size the
    // corners run 105,26, 105,6, 135,6, 135,26, all at z 0.
    const float expected[12] = {105, 26, 0, 105, 6, 0, 135, 6, 0, 135, 26, 0};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(positions[i], expected[i]) << i;
    }
}

TEST_F(FillRectTest, TransparentRectTakesADrawStampButDrawsNothing) {
    const RefCounterPtr<FillRect> first = MakeRef<FillRect>(renderer, 10, 10, Color{0, 0, 0, 255});
    const RefCounterPtr<FillRect> clear = MakeRef<FillRect>(renderer, 10, 10, Color{255, 255, 255, 0});
    first->Draw();
    clear->Draw();
    // The clear rect recorded no draw yet took a later sequence than the first one.
    EXPECT_EQ(renderer->draws.size(), 1u);
    EXPECT_GT(clear->GetDepth().sequence, first->GetDepth().sequence);

    const FillRect copy(*first);
    // A copy starts with the default stamp but the same bounds as the original.
    EXPECT_EQ(copy.GetDepth(), DrawStamp{});
    EXPECT_EQ(copy.GetBounds(false), first->GetBounds(false));
}

}  // namespace
}  // namespace kol
