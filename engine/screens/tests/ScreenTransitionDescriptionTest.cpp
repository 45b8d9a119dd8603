/*
 * Tests how ReadScreenTransitionSettings fills a ScreenTransitionDescription from a screen's
 * settings. Each test builds a SettingsNode from XML strings through MakeSettings and reads one
 * transition index, mostly through Read. It then checks the kind, the name as written, the
 * duration and whether the element was kept. The cases cover an index's own child and the shared
 * Transition child as a fallback. They also cover a child found only in the defaults' elements,
 * empty or absent types, and a read that finds no child at all.
 */
#include "engine/screens/ScreenTransitionDescription.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/io/testing/ParseXml.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/screens/Screen.h"
#include "engine/screens/ScreenTransitionType.h"

namespace kol {
namespace {

// A screen's settings: its own element, then the elements that give its defaults.
RefCounterPtr<SettingsNode> MakeSettings(const std::vector<std::string>& elements) {
    std::vector<RefCounterPtr<XmlNode>> nodes;
    for (const std::string& element : elements) {
        nodes.push_back(testing::ParseXml(element));
    }
    return MakeRef<SettingsNode>(std::move(nodes), nullptr);
}

// Starts from a default-constructed description, so every field the read leaves alone keeps its
// default. Tests that need an earlier state call ReadScreenTransitionSettings directly.
ScreenTransitionDescription Read(const std::vector<std::string>& elements, size_t index) {
    ScreenTransitionDescription description;
    ReadScreenTransitionSettings(*MakeSettings(elements), index, description);
    return description;
}

TEST(ScreenTransitionDescriptionTest, EachIndexReadsItsOwnChildOrElseTheSharedOne) {
    // In the third case the open index has no OpenTransition and takes FadeWhite from Transition,
    // while CloseTransition gives None. In the fourth, the defaults hold only an OpenTransition,
    // so close stays unset.
    const struct {
        const char* name;
        std::vector<std::string> elements;
        int32_t open;
        int32_t close;
    } cases[] = {
        {"own children",
         {"<S><OpenTransition><Type>Fade</Type></OpenTransition>"
          "<CloseTransition><Type>MoveLeft</Type></CloseTransition></S>"},
         kScreenTransitionFade,
         kScreenTransitionMoveLeft},
        {"the shared child for both",
         {"<S><Transition><Type>MoveTop</Type></Transition></S>"},
         kScreenTransitionMoveTop,
         kScreenTransitionMoveTop},
        {"the shared child where an own one is missing",
         {"<S><Transition><Type>FadeWhite</Type></Transition>"
          "<CloseTransition><Type>None</Type></CloseTransition></S>"},
         kScreenTransitionFadeWhite,
         kScreenTransitionNone},
        {"the defaults' child",
         {"<S/>", "<TPopup><OpenTransition><Type>MoveBottom</Type></OpenTransition></TPopup>"},
         kScreenTransitionMoveBottom,
         kScreenTransitionUnset},
        {"an empty type",
         {"<S><Transition><Type></Type></Transition></S>"},
         kScreenTransitionUnset,
         kScreenTransitionUnset},
        {"no type",
         {"<S><Transition><Duration>2</Duration></Transition></S>"},
         kScreenTransitionUnset,
         kScreenTransitionUnset},
    };
    // The open and close reads each get a fresh description from the same elements, so neither
    // result can leak into the other.
    for (const auto& c : cases) {
        EXPECT_EQ(Read(c.elements, Screen::kOpenTransition).type, c.open) << c.name;
        EXPECT_EQ(Read(c.elements, Screen::kCloseTransition).type, c.close) << c.name;
    }
}

TEST(ScreenTransitionDescriptionTest, AChildGivesTheNameAsWrittenAndTheDuration) {
    // The kind is matched without regard to case, so "fadeblack" gives FadeBlack, but typeName
    // keeps the spelling as written.
    const ScreenTransitionDescription description =
        Read({"<S><OpenTransition><Type>fadeblack</Type><Duration>0.75</Duration></OpenTransition></S>"},
             Screen::kOpenTransition);
    EXPECT_EQ(description.type, kScreenTransitionFadeBlack);
    EXPECT_EQ(description.typeName, "fadeblack");
    EXPECT_EQ(description.duration, 0.75f);
    EXPECT_FALSE(description.settings);

    // Without a Duration child the duration reads as 0.
    const ScreenTransitionDescription untimed =
        Read({"<S><OpenTransition><Type>Fade</Type></OpenTransition></S>"}, Screen::kOpenTransition);
    EXPECT_EQ(untimed.duration, 0.0f);
}

// A custom kind keeps its element, so that its factory can read keys of its own.
TEST(ScreenTransitionDescriptionTest, OnlyACustomKindKeepsItsElement) {
    const ScreenTransitionDescription custom =
        Read({"<S><CloseTransition><Type>Curtain</Type><Folds>7</Folds></CloseTransition></S>"},
             Screen::kCloseTransition);
    EXPECT_EQ(custom.type, kScreenTransitionCustom);
    EXPECT_EQ(custom.typeName, "Curtain");
    ASSERT_TRUE(custom.settings);
    EXPECT_EQ(custom.settings->GetInt("Folds", 0), 7);

    // Starting from the custom result shows that a later built-in read clears the kept element,
    // not merely that it never set one.
    ScreenTransitionDescription description = custom;
    ReadScreenTransitionSettings(*MakeSettings({"<S><Transition><Type>Fade</Type></Transition></S>"}),
                                 Screen::kCloseTransition, description);
    EXPECT_EQ(description.type, kScreenTransitionFade);
    EXPECT_FALSE(description.settings);
}

TEST(ScreenTransitionDescriptionTest, WithoutAChildTheDescriptionStaysAsItWas) {
    ScreenTransitionDescription description;
    description.type = kScreenTransitionMoveRight;
    description.typeName = "MoveRight";
    description.duration = 0.3f;
    // Transitions is not the shared Transition child, and OpenTransition belongs to the other
    // index, so the close read finds no child.
    ReadScreenTransitionSettings(*MakeSettings({"<S><Transitions/><OpenTransition/></S>"}),
                                 Screen::kCloseTransition, description);
    EXPECT_EQ(description.type, kScreenTransitionMoveRight);
    EXPECT_EQ(description.typeName, "MoveRight");
    EXPECT_EQ(description.duration, 0.3f);
}

}  // namespace
}  // namespace kol
