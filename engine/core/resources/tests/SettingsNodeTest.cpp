/*
 * Tests for SettingsNode, a view over a list of XML elements. The first element is the node's own,
 * and the later ones are fallbacks consulted for values the own element lacks. Typed getters parse
 * the found text, or return the caller's default and report notFound. Required getters throw with
 * the own element's path. Keys accept "/" paths and "{ff}"/"{os}" variant suffixes. An attribute
 * filter set on one node is found by its descendants. The filter hides elements during enumeration
 * and can rewrite values read from elements that carry attributes.
 */
#include "engine/core/resources/SettingsNode.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/io/testing/ParseXml.h"
#include "engine/core/resources/SettingsNodeEnumerator.h"

namespace kol {
namespace {

using testing::ParseXml;
using testing::ThrownMessage;

// The node holds its filter: it takes a counted reference, never an address.
static_assert(!std::is_invocable_v<decltype(&SettingsNode::SetAttributeFilter), SettingsNode&,
                                   SettingsAttributeFilter*>);

// Records a non-fatal test failure when the child is missing, and then returns an empty pointer.
RefCounterPtr<XmlNode> Child(const RefCounterPtr<XmlNode>& root, const std::string& key) {
    RefCounterPtr<XmlNode> child;
    EXPECT_TRUE(root->FindChild(key, child)) << key;
    return child;
}

std::vector<std::string> EnumerateNames(SettingsNode& node) {
    std::vector<std::string> names;
    RefCounterPtr<SettingsNodeEnumerator> enumerator = node.GetEnumerator();
    RefCounterPtr<SettingsNode> child;
    while (enumerator->Next(child)) {
        names.push_back(child->GetName());
    }
    return names;
}

// Shows only elements whose "platform" attribute is "PC" and marks every
// value it is told about.
class PlatformFilter : public SettingsAttributeFilter {
public:
    // Elements without a "platform" attribute fail this test too, yet "Plain" is still enumerated,
    // so the filter only decides about elements that carry attributes.
    bool Accept(const XmlNode& element) override { return element.GetAttribute("platform") == "PC"; }
    void OnValueRead(const XmlNode& ownElement, const XmlNode& foundElement, std::string& value) override {
        told.push_back(ownElement.GetName() + ":" + foundElement.GetName());
        value += "!";
    }

    std::vector<std::string> told;
};

// "Own" is the node's own element, and "Defaults" serves as its fallback, with a "kind" attribute
// for attribute fallback tests.
const char* const kScreens =
    "<screens>"
    "<Own><Width>10</Width><Title>own title</Title><Items><A/><B/></Items></Own>"
    "<Defaults kind=\"default\"><Width>99</Width><Height>20</Height><Font><Size>12</Size></Font>"
    "<Items><C/></Items></Defaults>"
    "</screens>";

class SettingsNodeWithFallbackTest : public ::testing::Test {
protected:
    RefCounterPtr<XmlNode> root = ParseXml(kScreens);
    RefCounterPtr<SettingsNode> node{
        new SettingsNode({Child(root, "Own"), Child(root, "Defaults")}, nullptr)};
};

// On an empty node every getter returns its default and sets notFound. Required reads throw a
// message naming the key and saying the node is empty.
TEST(SettingsNodeTest, EmptyNodeReadsDefaultsAndItsRequiredReadsNameTheKey) {
    RefCounterPtr<SettingsNode> empty = MakeRef<SettingsNode>();
    bool notFound = false;

    EXPECT_EQ(empty->GetPath(), "");
    EXPECT_EQ(empty->GetName(), "");
    EXPECT_EQ(empty->GetString("Title", "default", &notFound), "default");
    EXPECT_TRUE(notFound);
    EXPECT_EQ(empty->GetInt("Count", 7), 7);
    EXPECT_TRUE(empty->GetBool("Enabled", true));
    EXPECT_EQ(empty->GetFloat("Speed", 1.5f), 1.5f);
    EXPECT_EQ(empty->GetColor("Tint", Color{1, 2, 3, 4}), (Color{1, 2, 3, 4}));
    EXPECT_EQ(empty->GetAttribute("kind", "none"), "none");
    EXPECT_TRUE(EnumerateNames(*empty).empty());
    RefCounterPtr<SettingsNode> child;
    EXPECT_FALSE(empty->GetChild("Items", true, child));

    EXPECT_EQ(ThrownMessage([&] { empty->GetStringRequired("GameTitle"); }),
              "No child 'GameTitle' because settings node is empty.");
    EXPECT_EQ(ThrownMessage([&] { empty->GetChildRequired("Screens/Intro"); }),
              "No child 'Screens/Intro' because settings node is empty.");
}

// GetInt takes a leading number ("12abc" gives 12) and returns the default when there is none.
// GetFloat does the same and also reports notFound.
TEST(SettingsNodeTest, TypedReadersTakeWhatTheirTextGivesAndTheDefaultOtherwise) {
    RefCounterPtr<XmlNode> root = ParseXml(
        "<s><Int>-12</Int><IntTail>12abc</IntTail><IntLetters>abc</IntLetters>"
        "<Float>3.5</Float><FloatTail>3.5abc</FloatTail><FloatLetters>abc</FloatLetters>"
        "<RGB>00ff00</RGB><RGBA>FF000080</RGBA><ColorShort>123</ColorShort><ColorBad>GG0000</ColorBad></s>");
    RefCounterPtr<SettingsNode> node(new SettingsNode({root}, nullptr));

    EXPECT_EQ(node->GetInt("Int", 5), -12);
    EXPECT_EQ(node->GetInt("IntTail", 5), 12);
    EXPECT_EQ(node->GetInt("IntLetters", 5), 5);
    EXPECT_EQ(node->GetInt("Missing", 5), 5);

    const struct {
        const char* key;
        float value;
        bool notFound;
    } floats[] = {
        {"Float", 3.5f, false},
        {"FloatTail", 3.5f, false},
        {"FloatLetters", -1.0f, true},
        {"Missing", -1.0f, true},
    };
    for (const auto& c : floats) {
        // Starting from the opposite of the expected value proves that the getter writes notFound
        // in both directions.
        bool notFound = !c.notFound;
        EXPECT_EQ(node->GetFloat(c.key, -1.0f, &notFound), c.value) << c.key;
        EXPECT_EQ(notFound, c.notFound) << c.key;
    }

    const Color fallback{9, 9, 9, 9};
    const struct {
        const char* key;
        Color value;
        bool notFound;
    } colors[] = {
        {"RGB", Color{0, 255, 0, 255}, false}, {"RGBA", Color{255, 0, 0, 128}, false},
        {"ColorShort", fallback, true},        {"ColorBad", fallback, true},
        {"Missing", fallback, true},
    };
    for (const auto& c : colors) {
        bool notFound = !c.notFound;
        EXPECT_EQ(node->GetColor(c.key, fallback, &notFound), c.value) << c.key;
        EXPECT_EQ(notFound, c.notFound) << c.key;
    }
}

// Only "true", "True" and "1" read as true. Any other text, including "TRUE" and empty text, reads
// as false even when the default is true. Only a missing key returns the default.
TEST(SettingsNodeTest, BoolIsTrueOnlyForItsThreeSpellings) {
    RefCounterPtr<XmlNode> root =
        ParseXml("<s><A>true</A><B>True</B><C>1</C><D>TRUE</D><E>yes</E><F>0</F><G></G></s>");
    RefCounterPtr<SettingsNode> node(new SettingsNode({root}, nullptr));

    for (const char* key : {"A", "B", "C"}) {
        EXPECT_TRUE(node->GetBool(key, false)) << key;
    }
    for (const char* key : {"D", "E", "F", "G"}) {
        EXPECT_FALSE(node->GetBool(key, true)) << key;
    }
    EXPECT_TRUE(node->GetBool("Missing", true));
}

TEST(SettingsNodeTest, KeysTakeThePlatformVariantsAndAnEmptyKeyReadsTheOwnText) {
    RefCounterPtr<XmlNode> root = ParseXml(
        "<s><Width_PC>640</Width_PC><Width>320</Width><Height>200</Height>"
        "<Url_Windows>win</Url_Windows><Nested>a<b>c</b></Nested></s>");
    RefCounterPtr<SettingsNode> node(new SettingsNode({Child(root, "Nested")}, nullptr));
    RefCounterPtr<SettingsNode> whole(new SettingsNode({root}, nullptr));

    // "{ff}" tries the "_PC" variant first (640 rather than 320) and falls back to the plain key
    // when no variant exists. Likewise "{os}" tries "_Windows".
    EXPECT_EQ(whole->GetInt("Width{ff}", 0), 640);
    EXPECT_EQ(whole->GetInt("Height{ff}", 0), 200);
    EXPECT_EQ(whole->GetString("Url{os}"), "win");
    // An empty key returns the own element's inner content, markup included.
    EXPECT_EQ(node->GetString(""), "a<b>c</b>");
}

// Width comes from Own (10, not 99), while Height, the nested "Font/Size" and the "kind" attribute
// come from Defaults. The path and name stay those of the own element.
TEST_F(SettingsNodeWithFallbackTest, ValueMissingInTheElementComesFromItsFallback) {
    bool notFound = true;

    EXPECT_EQ(node->GetInt("Width", 0), 10);
    EXPECT_EQ(node->GetString("Height", "", &notFound), "20");
    EXPECT_FALSE(notFound);
    EXPECT_EQ(node->GetInt("Font/Size", 0), 12);
    EXPECT_EQ(node->GetString("Depth", "none", &notFound), "none");
    EXPECT_TRUE(notFound);
    EXPECT_EQ(node->GetAttribute("kind"), "default");
    EXPECT_EQ(node->GetPath(), "screens/Own");
    EXPECT_EQ(node->GetName(), "Own");
}

// GetChild with false refuses a child that only the fallback has, and GetChildRequired refuses it
// too. With true the child comes back with the fallback's path. "Items", present in Own,
// enumerates only Own's children, without the fallback's C.
TEST_F(SettingsNodeWithFallbackTest, ChildThatOnlyTheFallbackHasNeedsLeaveToBeMissingInTheFirst) {
    RefCounterPtr<SettingsNode> font;

    EXPECT_FALSE(node->GetChild("Font", false, font));
    ASSERT_TRUE(node->GetChild("Font", true, font));
    EXPECT_EQ(font->GetPath(), "screens/Defaults/Font");
    EXPECT_EQ(font->GetInt("Size", 0), 12);
    EXPECT_EQ(ThrownMessage([&] { node->GetChildRequired("Font"); }),
              "XML node error: screens/Own. Missing or invalid child: Font");

    RefCounterPtr<SettingsNode> items = node->GetChildRequired("Items");
    EXPECT_EQ(items->GetPath(), "screens/Own/Items");
    EXPECT_EQ(EnumerateNames(*items), (std::vector<std::string>{"A", "B"}));
}

TEST_F(SettingsNodeWithFallbackTest, RequiredReadOfAMissingKeyRaisesTheOwnElementsError) {
    EXPECT_EQ(node->GetStringRequired("Height"), "20");
    EXPECT_EQ(ThrownMessage([&] { node->GetStringRequired("Depth"); }),
              "XML node error: screens/Own. Missing or invalid child: Depth");
}

// The fallback's Height and Font are not enumerated.
TEST_F(SettingsNodeWithFallbackTest, EnumerationWalksTheOwnElementsChildrenOnly) {
    EXPECT_EQ(EnumerateNames(*node), (std::vector<std::string>{"Width", "Title", "Items"}));
}

TEST(SettingsNodeTest, AttributeFilterDecidesAboutElementsWithAttributesAndIsInherited) {
    RefCounterPtr<XmlNode> root = ParseXml(
        "<s><Objects><Plain/><Desktop platform=\"PC\"/><Phone platform=\"M1\"/></Objects>"
        "<Values><Title>plain</Title><Caption lang=\"de\">tagged</Caption></Values>"
        "<Styled look=\"dark\"><Title>styled</Title></Styled></s>");
    RefCounterPtr<SettingsNode> node(new SettingsNode({root}, nullptr));
    RefCounterPtr<SettingsNode> objects = node->GetChildRequired("Objects");
    RefCounterPtr<SettingsNode> values = node->GetChildRequired("Values");

    EXPECT_EQ(EnumerateNames(*objects), (std::vector<std::string>{"Plain", "Desktop", "Phone"}));
    EXPECT_EQ(values->GetString("Caption"), "tagged");

    RefCounterPtr<PlatformFilter> filter = MakeRef<PlatformFilter>();
    // "objects" and "values" were created before the filter was set, yet they see it, so
    // FindAttributeFilter looks the filter up through the parent chain at call time.
    node->SetAttributeFilter(filter);
    EXPECT_EQ(objects->FindAttributeFilter(), filter.Get());
    EXPECT_EQ(EnumerateNames(*objects), (std::vector<std::string>{"Plain", "Desktop"}));
    EXPECT_EQ(values->GetString("Title"), "plain");
    EXPECT_EQ(values->GetString("Caption"), "tagged!");
    EXPECT_EQ(node->GetChildRequired("Styled")->GetString("Title"), "styled!");
    // The filter was told only about reads where the own element or the found element carries an
    // attribute. "Values:Title" involved neither and is absent.
    EXPECT_EQ(filter->told, (std::vector<std::string>{"Values:Caption", "Styled:Title"}));
}

}  // namespace
}  // namespace kol
