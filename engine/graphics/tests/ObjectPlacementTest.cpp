/*
 * Checks how ObjectPlacement turns its public fields into coordinates, and how GetRectEdge maps
 * anchor codes to rectangle edges. Each test fills positions, translations, center and anchors
 * directly, then reads GetTopLeft, GetPositionAndTopLeft, GetAnchoredPosition or
 * GetPositionAnchoredTo. FixedCensor adds a constant and records the codes it receives, so a test
 * can tell whether the parent was consulted. RectCensor adds a rectangle's edges, so its answers
 * can be compared with GetPositionAnchoredTo.
 */
#include "engine/graphics/ObjectPlacement.h"

#include <gtest/gtest.h>

namespace kol {
namespace {

// An anchor parent that adds a fixed offset and remembers the codes it was asked for.
class FixedCensor : public PositionCensor {
public:
    explicit FixedCensor(FloatPoint offset) : offset_(offset) {}

    void Censor(int horizontalAnchor, int verticalAnchor, FloatPoint& offset) const override {
        askedHorizontal = horizontalAnchor;
        askedVertical = verticalAnchor;
        offset.x += offset_.x;
        offset.y += offset_.y;
    }

    // Mutable because Censor is const; -1 is no anchor code used here, so it marks "never called".
    mutable int askedHorizontal = -1;
    mutable int askedVertical = -1;

private:
    FloatPoint offset_;
};

// A default placement rounds to integers and has no anchor parent, and with every position zero
// its top-left is the origin whatever the size.
TEST(ObjectPlacement, NewPlacementIsAtTheOriginWithIntegerPositions) {
    const ObjectPlacement placement;
    EXPECT_TRUE(placement.integerPositions);
    EXPECT_EQ(placement.anchorProvider, nullptr);
    const FloatPoint topLeft = placement.GetTopLeft(100, 30, true);
    EXPECT_EQ(topLeft.x, 0.0f);
    EXPECT_EQ(topLeft.y, 0.0f);
}

// Positions 0 and 4 sum to (11, 22), and center (0.5, 0.5) on a 40 x 10 object subtracts (20, 5).
// Translations, summing to (4, 5), and the parent's (100, 200) are added only when the third
// argument is true.
TEST(ObjectPlacement, TopLeftSumsPositionsAndOnlyWithTheFlagTranslationsAndAnchor) {
    const FixedCensor parent({100, 200});
    ObjectPlacement placement;
    placement.positions[0] = {10, 20};
    placement.positions[4] = {1, 2};
    placement.translations[0] = {5, 6};
    placement.translations[3] = {-1, -1};
    placement.center = {0.5f, 0.5f};
    placement.horizontalAnchor = kAnchorRight;
    placement.verticalAnchor = kAnchorVerticalMiddle;
    placement.anchorProvider = &parent;

    const FloatPoint plain = placement.GetTopLeft(40, 10, false);
    EXPECT_EQ(plain.x, 11.0f - 20.0f);
    EXPECT_EQ(plain.y, 22.0f - 5.0f);
    // The parent keeps its -1, so GetTopLeft skipped Censor rather than calling it and ignoring
    // the answer.
    EXPECT_EQ(parent.askedHorizontal, -1);  // not asked without the flag

    const FloatPoint anchored = placement.GetTopLeft(40, 10, true);
    EXPECT_EQ(anchored.x, 11.0f + 100.0f + 4.0f - 20.0f);
    EXPECT_EQ(anchored.y, 22.0f + 200.0f + 5.0f - 5.0f);
    EXPECT_EQ(parent.askedHorizontal, kAnchorRight);
    EXPECT_EQ(parent.askedVertical, kAnchorVerticalMiddle);
}

// With center 0.5 and size 3 the top-left is 10.4 - 1.5 = 8.9 and 10.6 - 1.5 = 9.1; both become 9,
// so rounding goes to the nearest integer, not down.
TEST(ObjectPlacement, RoundsOnlyWhileIntegerPositionsAreOn) {
    ObjectPlacement placement;
    placement.positions[0] = {10.4f, 10.6f};
    placement.center = {0.5f, 0.5f};
    FloatPoint position;
    FloatPoint topLeft;
    placement.GetPositionAndTopLeft(3, 3, position, topLeft);
    EXPECT_FLOAT_EQ(position.x, 10.4f);  // the anchored position is never rounded
    EXPECT_FLOAT_EQ(position.y, 10.6f);
    EXPECT_EQ(topLeft.x, 9.0f);  // 8.9
    EXPECT_EQ(topLeft.y, 9.0f);  // 9.1

    placement.integerPositions = false;
    placement.GetPositionAndTopLeft(3, 3, position, topLeft);
    EXPECT_FLOAT_EQ(topLeft.x, 8.9f);
    EXPECT_FLOAT_EQ(topLeft.y, 9.1f);
}

// No flag applies here: the position is 1 + 10 + 7 = 18 and 2 + 20 + 8 = 30, and center (1, 1) on
// a 4 x 6 object moves the top-left back by the whole size to (14, 24).
TEST(ObjectPlacement, PositionAndTopLeftIncludeAnchorAndTranslations) {
    const FixedCensor parent({7, 8});
    ObjectPlacement placement;
    placement.positions[1] = {1, 2};
    placement.translations[2] = {10, 20};
    placement.anchorProvider = &parent;
    placement.center = {1, 1};
    FloatPoint position;
    FloatPoint topLeft;
    placement.GetPositionAndTopLeft(4, 6, position, topLeft);
    EXPECT_EQ(position.x, 18.0f);
    EXPECT_EQ(position.y, 30.0f);
    EXPECT_EQ(topLeft.x, 14.0f);
    EXPECT_EQ(topLeft.y, 24.0f);
}

// An anchor parent that answers with the edges of a rectangle, as panels and screens do.
class RectCensor : public PositionCensor {
public:
    explicit RectCensor(const FloatRect& rect) : rect_(rect) {}

    void Censor(int horizontalAnchor, int verticalAnchor, FloatPoint& offset) const override {
        // GetRectEdge also answers 0 for kAnchorNone, so this early return gives the same sum as
        // falling through.
        if (horizontalAnchor == kAnchorNone && verticalAnchor == kAnchorNone) {
            return;
        }
        offset.x += GetRectEdge(rect_, horizontalAnchor);
        offset.y += GetRectEdge(rect_, verticalAnchor);
    }

private:
    FloatRect rect_;
};

// For each pair of codes, asking the parent through GetAnchoredPosition must equal handing the
// rectangle to GetPositionAnchoredTo.
TEST(ObjectPlacement, PositionAnchoredToARectangleIsWhatItsAnchorParentAnswers) {
    const FloatRect parentRect{-12.5f, 3.25f, 801.0f, 599.5f};
    const RectCensor parent(parentRect);
    ObjectPlacement placement;
    placement.positions[0] = {10.5f, -20.25f};
    placement.positions[3] = {0.1f, 0.2f};
    placement.translations[1] = {-3.3f, 7.7f};
    placement.anchorProvider = &parent;
    const int anchors[][2] = {{kAnchorNone, kAnchorNone},    {kAnchorLeft, kAnchorTop},
                              {kAnchorRight, kAnchorBottom}, {kAnchorHorizontalMiddle, kAnchorVerticalMiddle},
                              {kAnchorNone, kAnchorBottom},  {kAnchorRight, kAnchorNone}};
    for (const auto& [horizontal, vertical] : anchors) {
        placement.horizontalAnchor = horizontal;
        placement.verticalAnchor = vertical;
        const FloatPoint asked = placement.GetAnchoredPosition();
        const FloatPoint given = placement.GetPositionAnchoredTo(parentRect);
        EXPECT_EQ(given.x, asked.x) << horizontal << "," << vertical;
        EXPECT_EQ(given.y, asked.y) << horizontal << "," << vertical;
    }
    placement.horizontalAnchor = kAnchorRight;
    placement.verticalAnchor = kAnchorNone;
    const FloatPoint right = placement.GetPositionAnchoredTo(parentRect);
    // The right code takes the edge 801 on x; with the vertical code none, y is only positions
    // plus translations.
    EXPECT_FLOAT_EQ(right.x, 10.5f + 0.1f + 801.0f - 3.3f);
    EXPECT_FLOAT_EQ(right.y, -20.25f + 0.2f + 7.7f);
}

// The rectangle is left 1, top 2, right 6, bottom 9. Middles are floored: (1 + 6) / 2 = 3.5 gives
// 3 and (2 + 9) / 2 = 5.5 gives 5. Unknown codes such as 7 and -1 answer 0, like kAnchorNone.
TEST(GetRectEdge, AnswersEachAnchorCode) {
    const FloatRect rect{1, 2, 6, 9};
    const struct {
        int anchor;
        float expected;
    } cases[] = {{kAnchorLeft, 1},
                 {kAnchorTop, 2},
                 {kAnchorRight, 6},
                 {kAnchorBottom, 9},
                 {kAnchorHorizontalMiddle, 3},
                 {kAnchorVerticalMiddle, 5},
                 {kAnchorNone, 0},
                 {7, 0},
                 {-1, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetRectEdge(rect, c.anchor), c.expected) << "anchor " << c.anchor;
    }
    // Flooring rather than truncation toward zero: (-3 + 0) / 2 = -1.5 becomes -2.
    EXPECT_EQ(GetRectEdge({-3, -3, 0, 0}, kAnchorHorizontalMiddle), -2.0f);  // -1.5 floored
}

}  // namespace
}  // namespace kol
