/*
 * Checks how placement text from settings becomes numbers: an anchor word plus a signed offset per
 * axis, comma-separated pairs whose offsets are multiplied by the current graphics set's scale,
 * centre fractions, and the slot-zero fields that ReadPlacementSettings fills in an
 * ObjectPlacement. Later tests pass those fields to GetTopLeft and ApplyChangeCenter to check
 * rounding, and to check that moving the centre keeps a graphic in place. Table tests print the
 * input with each failed expectation.
 */
#include "engine/ui/PlacementSettings.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/io/testing/ParseXml.h"
#include "engine/core/resources/GraphicsSet.h"
#include "engine/core/resources/testing/CurrentGraphicsSet.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"

namespace kol {
namespace {

// Wraps the one parsed XML root in a SettingsNode, with nullptr as the second argument, so the
// Read and Apply functions can look up keys such as Position in it.
RefCounterPtr<SettingsNode> ParseSettings(const std::string& xml) {
    return MakeRef<SettingsNode>(std::vector<RefCounterPtr<XmlNode>>{testing::ParseXml(xml)}, nullptr);
}

// Makes a graphics set of the given scale current. ParseAnchoredVector and CenterXY read that
// scale when they run, so it must be set before parsing; for example, scale 2 turns center-100
// into -200.
void UseGraphicsSetScale(float scale) {
    GraphicsSet set;
    set.name = "Scaled";
    set.scale = scale;
    testing::SetCurrentGraphicsSet(set);
}

// Beyond the commented rows: a bare number takes the axis default, left for x and top for y. Words
// are case-sensitive, so Right, middle and abs give kAnchorNone. Spaces and tabs around the word
// and the sign are skipped, and text after the number, such as px, is ignored.
TEST(ParseAnchoredCoordinate, ReadsTheAnchorWordAndTheSignedNumber) {
    const struct {
        const char* text;
        bool isY;
        AnchoredCoordinate expected;
    } cases[] = {
        {"right-20", false, {kAnchorRight, -20.0f}},
        {"50", false, {kAnchorLeft, 50.0f}},
        {"50", true, {kAnchorTop, 50.0f}},
        {"abs 100", false, {kAnchorNone, 100.0f}},
        {"left.5", false, {kAnchorLeft, 0.5f}},
        {"middle", false, {kAnchorNone, 0.0f}},
        {"center", false, {kAnchorHorizontalMiddle, 0.0f}},
        {"center", true, {kAnchorVerticalMiddle, 0.0f}},
        {"center-100", true, {kAnchorVerticalMiddle, -100.0f}},
        // The word is not checked against the axis.
        {"top", false, {kAnchorTop, 0.0f}},
        {" \tbottom  +7", true, {kAnchorBottom, 7.0f}},
        {"-+5", false, {kAnchorLeft, -5.0f}},
        {"right - 20", false, {kAnchorRight, -20.0f}},
        {"Right+3", false, {kAnchorNone, 3.0f}},
        {"", false, {kAnchorLeft, 0.0f}},
        {"", true, {kAnchorTop, 0.0f}},
        // A number that cannot be read counts as 0, also one beyond the float range.
        {"left-", false, {kAnchorLeft, 0.0f}},
        {"right-.", false, {kAnchorRight, 0.0f}},
        {"1e99", false, {kAnchorLeft, 0.0f}},
        {"abs 3.5px", false, {kAnchorNone, 3.5f}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseAnchoredCoordinate(c.text, c.isY), c.expected) << '"' << c.text << "\" isY " << c.isY;
    }
}

// A single part is parsed for each axis with that axis's isY, so center gives both middles while
// right keeps kAnchorRight on the vertical too; a third part is ignored. Offsets are multiplied by
// the scale: abs 3,7 at 0.5 gives 1.5 and 3.5, and center-100 at 2 gives -200.
TEST(ParseAnchoredVector, OnePartServesBothAxesAndTheNumbersAreScaled) {
    const testing::LoaderDataFolder data;
    const struct {
        const char* text;
        float scale;
        int horizontal;
        int vertical;
        float x;
        float y;
    } cases[] = {
        {"", 1.0f, kAnchorLeft, kAnchorTop, 0.0f, 0.0f},
        {"center", 1.0f, kAnchorHorizontalMiddle, kAnchorVerticalMiddle, 0.0f, 0.0f},
        {"10", 1.0f, kAnchorLeft, kAnchorTop, 10.0f, 10.0f},
        {"right", 1.0f, kAnchorRight, kAnchorRight, 0.0f, 0.0f},
        {"right-20,bottom-5,left+9", 1.0f, kAnchorRight, kAnchorBottom, -20.0f, -5.0f},
        {"center,center-100", 2.0f, kAnchorHorizontalMiddle, kAnchorVerticalMiddle, 0.0f, -200.0f},
        {"abs 3,7", 0.5f, kAnchorNone, kAnchorTop, 1.5f, 3.5f},
    };
    for (const auto& c : cases) {
        // Set per case and before the parse, because the parse reads the scale at call time.
        UseGraphicsSetScale(c.scale);
        const AnchoredVector vector = ParseAnchoredVector(c.text);
        EXPECT_EQ(vector.horizontalAnchor, c.horizontal) << c.text;
        EXPECT_EQ(vector.verticalAnchor, c.vertical) << c.text;
        EXPECT_FLOAT_EQ(vector.offset.x, c.x) << c.text;
        EXPECT_FLOAT_EQ(vector.offset.y, c.y) << c.text;
    }
}

TEST(ParseCenter, AnchorWordsStandForFractionsOfTheSize) {
    const struct {
        const char* text;
        bool given;
        float x;
        float y;
    } cases[] = {
        {"", false, 0.0f, 0.0f},
        {"center", true, 0.5f, 0.5f},
        {"center,bottom", true, 0.5f, 1.0f},
        {"right-0.25", true, 0.75f, 0.75f},
        {"0.2,0.7", true, 0.2f, 0.7f},
        {"left,top+0.1", true, 0.0f, 0.1f},
    };
    for (const auto& c : cases) {
        // Starts at 9,9 so that a field the parse did not write would show.
        FloatPoint center{9.0f, 9.0f};
        EXPECT_EQ(ParseCenter(c.text, center), c.given) << c.text;
        EXPECT_FLOAT_EQ(center.x, c.x) << c.text;
        EXPECT_FLOAT_EQ(center.y, c.y) << c.text;
    }
}

// Slots 1 and 2 are filled beforehand to show that only slot 0 is written. The anchor word of
// Translation is dropped: abs 3,center+4 keeps just the offsets 3 and 4.
TEST(ReadPlacementSettings, ReadsTheKeysIntoSlotZeroAndLeavesTheOtherSlots) {
    const testing::LoaderDataFolder data;
    ObjectPlacement placement;
    placement.positions[1] = {4.0f, 5.0f};
    placement.translations[2] = {6.0f, 7.0f};
    ReadPlacementSettings(placement,
                          *ParseSettings("<O><Position>right-20,bottom-10</Position>"
                                         "<Translation>abs 3,center+4</Translation>"
                                         "<Center>center</Center>"
                                         "<MaintainIntegerPosition>false</MaintainIntegerPosition></O>"));
    EXPECT_FALSE(placement.integerPositions);
    EXPECT_EQ(placement.horizontalAnchor, kAnchorRight);
    EXPECT_EQ(placement.verticalAnchor, kAnchorBottom);
    EXPECT_FLOAT_EQ(placement.positions[0].x, -20.0f);
    EXPECT_FLOAT_EQ(placement.positions[0].y, -10.0f);
    EXPECT_FLOAT_EQ(placement.translations[0].x, 3.0f);
    EXPECT_FLOAT_EQ(placement.translations[0].y, 4.0f);
    EXPECT_FLOAT_EQ(placement.center.x, 0.5f);
    EXPECT_FLOAT_EQ(placement.positions[1].x, 4.0f);
    EXPECT_FLOAT_EQ(placement.translations[2].y, 7.0f);
    EXPECT_EQ(placement.anchorProvider, nullptr);
}

// Absent keys reset rather than keep: integerPositions goes back to true though it was false, and
// the position becomes left,top with offset 0.
TEST(ReadPlacementSettings, AMissingPositionSitsOnTheParentsTopLeftCorner) {
    const testing::LoaderDataFolder data;
    ObjectPlacement placement;
    placement.integerPositions = false;
    ReadPlacementSettings(placement, *ParseSettings("<O/>"));
    EXPECT_TRUE(placement.integerPositions);
    EXPECT_EQ(placement.horizontalAnchor, kAnchorLeft);
    EXPECT_EQ(placement.verticalAnchor, kAnchorTop);
    EXPECT_FLOAT_EQ(placement.positions[0].x, 0.0f);
    EXPECT_FLOAT_EQ(placement.center.x, 0.0f);
}

// Halves round towards plus infinity: floor(v + 0.5).
TEST(ReadPlacementSettings, IntegerPositionsRoundHalvesUp) {
    const testing::LoaderDataFolder data;
    const struct {
        const char* xml;
        float x;
        float y;
    } cases[] = {
        {"<O><Position>abs 2.5,abs -2.5</Position></O>", 3.0f, -2.0f},
        {"<O><Position>abs 2.5,abs -2.5</Position><MaintainIntegerPosition>0</MaintainIntegerPosition></O>",
         2.5f, -2.5f},
        {"<O><Position>abs 300,abs 200</Position><Center>center</Center></O>", 250.0f, 180.0f},
    };
    // With a 100 by 40 box, 2.5 rounds to floor(3) = 3 and -2.5 to floor(-2) = -2, and
    // MaintainIntegerPosition 0 keeps the halves. Centre 0.5,0.5 puts the top left at 300 - 50 =
    // 250 and 200 - 20 = 180.
    for (const auto& c : cases) {
        ObjectPlacement placement;
        ReadPlacementSettings(placement, *ParseSettings(c.xml));
        const FloatPoint topLeft = placement.GetTopLeft(100.0f, 40.0f, true);
        EXPECT_FLOAT_EQ(topLeft.x, c.x) << c.xml;
        EXPECT_FLOAT_EQ(topLeft.y, c.y) << c.xml;
    }
    ObjectPlacement placement;
    ReadPlacementSettings(placement, *ParseSettings(cases[2].xml));
    // Width 101 gives 300 - 50.5 = 249.5, which rounds up to 250.
    EXPECT_FLOAT_EQ(placement.GetTopLeft(101.0f, 40.0f, true).x, 250.0f);
}

// At scale 2 the design point 10,30 becomes 20,60 pixels; dividing by 80 and 120 gives 0.25,0.5.
// Without CenterXY the Center key stands.
TEST(ReadPlacementSettingsWithCenterXY, APointInDesignPixelsBecomesTheCentre) {
    const testing::LoaderDataFolder data;
    UseGraphicsSetScale(2.0f);
    const struct {
        const char* xml;
        float width;
        float height;
        float x;
        float y;
    } cases[] = {
        {"<O><Center>center</Center><CenterXY>10,30</CenterXY></O>", 80.0f, 120.0f, 0.25f, 0.5f},
        {"<O><Center>center</Center></O>", 80.0f, 120.0f, 0.5f, 0.5f},
        // A side of 0 keeps the centre of "Center" rather than an infinite one.
        {"<O><Center>center</Center><CenterXY>10,30</CenterXY></O>", 0.0f, 120.0f, 0.5f, 0.5f},
    };
    for (const auto& c : cases) {
        ObjectPlacement placement;
        ReadPlacementSettingsWithCenterXY(placement, *ParseSettings(c.xml), c.width, c.height);
        EXPECT_FLOAT_EQ(placement.center.x, c.x) << c.xml << " " << c.width;
        EXPECT_FLOAT_EQ(placement.center.y, c.y) << c.xml << " " << c.width;
    }
}

// A box of a fixed size wherever its placement puts it.
class BoxGraphic : public Graphic {
public:
    // The fixed 40 by 20 size is what GetTopLeft multiplies the centre fractions by.
    FloatRect GetBounds(bool withTranslations) const override {
        const FloatPoint topLeft = GetPlacement().GetTopLeft(40.0f, 20.0f, withTranslations);
        return {topLeft.x, topLeft.y, topLeft.x + 40.0f, topLeft.y + 20.0f};
    }
};

// Moving the centre from 0,0 to 0.5,1 adds 0.5 × 40 = 20 and 1 × 20 = 20 to position slot 0,
// giving 120,70. The untranslated bounds therefore stay at 100,50, and the translation is left as
// it was.
TEST(ApplyChangeCenter, MovesTheReferencePointWhileTheGraphicKeepsItsPlace) {
    const testing::LoaderDataFolder data;
    const RefCounterPtr<BoxGraphic> box = MakeRef<BoxGraphic>();
    box->GetPlacement().positions[0] = {100.0f, 50.0f};
    box->GetPlacement().translations[0] = {7.0f, 0.0f};
    ApplyChangeCenter(*ParseSettings("<O><ChangeCenter>center,bottom</ChangeCenter></O>"), *box);
    const ObjectPlacement& placement = box->GetPlacement();
    EXPECT_FLOAT_EQ(placement.center.x, 0.5f);
    EXPECT_FLOAT_EQ(placement.center.y, 1.0f);
    EXPECT_FLOAT_EQ(placement.positions[0].x, 120.0f);
    EXPECT_FLOAT_EQ(placement.positions[0].y, 70.0f);
    EXPECT_FLOAT_EQ(placement.translations[0].x, 7.0f);
    const FloatRect bounds = box->GetBounds(false);
    EXPECT_FLOAT_EQ(bounds.left, 100.0f);
    EXPECT_FLOAT_EQ(bounds.top, 50.0f);

    // An empty ChangeCenter leaves the centre where the previous call put it.
    ApplyChangeCenter(*ParseSettings("<O><ChangeCenter></ChangeCenter></O>"), *box);
    EXPECT_FLOAT_EQ(box->GetPlacement().center.y, 1.0f);
}

}  // namespace
}  // namespace kol
