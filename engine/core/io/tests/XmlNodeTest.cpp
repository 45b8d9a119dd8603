/*
 * Tests the XML node wrapper over tinyxml elements: path lookups that backtrack across same-named
 * siblings, key wildcards resolved against the current variant suffixes, typed readers and
 * writers, text flattening, navigation, and content copying. Nodes come either from parsing text
 * through a helper or from a fresh document made by the factory; element names containing braces
 * can only be made, not parsed. Before a scoped suffix object is created, lookups resolve with the
 * "_PC" and "_Windows" suffixes; after it, they use the suffixes it names. Held nodes keep their
 * document alive, so a test can drop the root and keep using a descendant.
 */
#include "engine/core/io/XmlNode.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/io/XmlFactory.h"
#include "engine/core/io/testing/ParseXml.h"
#include "engine/core/io/testing/ScopedKeyVariantSuffixes.h"

namespace kol {
namespace {

using testing::ParseXml;
using testing::ThrownMessage;

// Returns "(none)" on a miss so that misses and hits compare as plain strings.
std::string FoundText(const XmlNode& node, const std::string& key) {
    RefCounterPtr<XmlNode> found;
    return node.FindChild(key, found) ? found->GetText() : "(none)";
}

TEST(XmlNode, PathsBacktrackAcrossSameNamedChildren) {
    RefCounterPtr<XmlNode> root = ParseXml(
        "<project>"
        "<Item><Name>first</Name></Item>"
        "<Item><Size>2</Size></Item>"
        "<Item><Size>3</Size><Deep><Name>third</Name></Deep></Item>"
        "</project>");
    // The first Item has no Size, so the lookup moves on to the second Item instead of failing at
    // the first same-named child.
    EXPECT_EQ(FoundText(*root, "Item/Size"), "2");
    EXPECT_EQ(FoundText(*root, "Item/Name"), "first");
    // Only the third Item has Deep/Name, so the lookup backtracks over two Items to reach it.
    EXPECT_EQ(FoundText(*root, "Item/Deep/Name"), "third");
    EXPECT_EQ(FoundText(*root, "Item/Deep/Size"), "(none)");
    EXPECT_EQ(root->GetInt("Item/Size", 0), 2);
    EXPECT_EQ(root->GetString("Item/Deep/Name"), "third");

    RefCounterPtr<XmlNode> found;
    ASSERT_TRUE(root->FindChild("Item/Deep/Name", found));
    // The path starts at the root element's name.
    EXPECT_EQ(found->GetPath(), "project/Item/Deep/Name");
    // An empty key finds the node itself.
    ASSERT_TRUE(root->FindChild("", found));
    EXPECT_EQ(found->GetName(), "project");
}

TEST(XmlNode, FormFactorVariantComesFirstThenThePlainKey) {
    RefCounterPtr<XmlNode> root = ParseXml(
        "<s><Width>1</Width><Width_PC>2</Width_PC><Width_M1>3</Width_M1>"
        "<Height>4</Height><Depth_M2>5</Depth_M2></s>");
    // Element names with braces cannot be parsed, only made.
    root->AddChild("Gap_PC{ff}")->SetInt("", 6);
    root->AddChild("Gap{ff}")->SetInt("", 7);
    // "{ff}" is first replaced by the form-factor suffix; if that child is missing, the wildcard
    // is removed. On desktop "Width{ff}" gives Width_PC = 2, "Height{ff}" falls back to Height =
    // 4, and "Gap{ff}{ff}" gives "Gap_PC{ff}" = 6. On M1, "Gap_M1{ff}" is missing, so it falls
    // back to "Gap{ff}" = 7.
    const struct {
        const char* key;
        const char* onDesktop;
        const char* onM1;
    } cases[] = {
        {"Width{ff}", "2", "3"},
        {"Height{ff}", "4", "4"},
        {"Depth{ff}", "(none)", "(none)"},  // only the M2 variant exists
        {"Gap{ff}{ff}", "6", "7"},          // only the first wildcard is replaced or removed
        {"Width", "1", "1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(root->GetString(c.key, "(none)"), c.onDesktop) << c.key;
        EXPECT_EQ(FoundText(*root, c.key), c.onDesktop) << c.key;
    }
    // From here on, the form-factor suffix is "_M1", so "Width{ff}" resolves to Width_M1 = 3.
    testing::ScopedKeyVariantSuffixes mobile("_M1", "_Android");
    for (const auto& c : cases) {
        EXPECT_EQ(root->GetString(c.key, "(none)"), c.onM1) << c.key;
        EXPECT_EQ(FoundText(*root, c.key), c.onM1) << c.key;
    }
}

TEST(XmlNode, OperatingSystemVariantOnlyInFindChild) {
    RefCounterPtr<XmlNode> root = XmlFactory::CreateDocument("s");
    root->AddChild("Key{os}")->SetInt("", 1);
    root->AddChild("Key_Windows")->SetInt("", 2);
    root->AddChild("Dir_Windows/Sub_Windows")->SetInt("", 3);
    root->AddChild("Only{os}")->SetInt("", 4);
    root->AddChild("Size_PC{os}")->SetInt("", 5);
    root->AddChild("Size_PC_Windows")->SetInt("", 6);

    // The expanded Key_Windows = 2 is tried before the literal "Key{os}" = 1.
    EXPECT_EQ(FoundText(*root, "Key{os}"), "2");
    EXPECT_EQ(FoundText(*root, "Dir{os}/Sub{os}"), "3");  // every wildcard is expanded
    EXPECT_EQ(FoundText(*root, "Only{os}"), "4");         // then the key as written
    EXPECT_EQ(FoundText(*root, "Size{ff}{os}"), "5");     // with "{ff}", "{os}" stays as written

    // The readers look the key up as written.
    EXPECT_EQ(root->GetString("Key{os}"), "1");
    // GetInt finds no child literally named "Dir{os}", so it returns the default -1.
    EXPECT_EQ(root->GetInt("Dir{os}/Sub{os}", -1), -1);

    testing::ScopedKeyVariantSuffixes mac("_PC", "_MacOS");
    // With the "_MacOS" suffix there is no Key_MacOS, so the literal "Key{os}" = 1 is found.
    EXPECT_EQ(FoundText(*root, "Key{os}"), "1");
}

TEST(XmlNode, TypedReaders) {
    RefCounterPtr<XmlNode> root = ParseXml(
        "<v><T1>true</T1><T2>True</T2><T3>1</T3><F1>TRUE</F1><F2>yes</F2><F3>0</F3><F4/>"
        "<I>-42</I><Junk>abc</Junk><R>2.5</R></v>");
    // Only "true", "True" and "1" read as true; "TRUE", "yes", "0" and an empty element read as
    // false even when the default is true.
    for (const char* key : {"T1", "T2", "T3"}) {
        EXPECT_TRUE(root->GetBool(key, false)) << key;
    }
    for (const char* key : {"F1", "F2", "F3", "F4"}) {
        EXPECT_FALSE(root->GetBool(key, true)) << key;
    }
    EXPECT_TRUE(root->GetBool("Missing", true));
    EXPECT_FALSE(root->GetBool("Missing", false));

    EXPECT_EQ(root->GetInt("I", 0), -42);
    // Text that is not a number yields the default rather than 0.
    EXPECT_EQ(root->GetInt("Junk", 7), 7);
    EXPECT_EQ(root->GetInt("Missing", 8), 8);
    EXPECT_FLOAT_EQ(root->GetFloat("R", 0.0f), 2.5f);
    EXPECT_FLOAT_EQ(root->GetFloat("Junk", 1.5f), 1.5f);

    bool notFound = false;
    EXPECT_EQ(root->GetString("Missing", "fallback", &notFound), "fallback");
    EXPECT_TRUE(notFound);
    // An empty element counts as found, giving an empty string rather than the fallback.
    EXPECT_EQ(root->GetString("F4", "fallback", &notFound), "");
    EXPECT_FALSE(notFound);
}

TEST(XmlNode, Attributes) {
    RefCounterPtr<XmlNode> root = ParseXml("<Button name=\"Play\" x=\"12\" y=\"high\"/>");
    bool notFound = true;
    EXPECT_EQ(root->GetAttribute("name", "", &notFound), "Play");
    EXPECT_FALSE(notFound);
    EXPECT_EQ(root->GetAttribute("font", "default", &notFound), "default");
    EXPECT_TRUE(notFound);
    EXPECT_EQ(root->GetIntAttribute("x", 0), 12);
    // "high" is not an integer, so the default 3 is returned.
    EXPECT_EQ(root->GetIntAttribute("y", 3), 3);
    EXPECT_EQ(root->GetIntAttribute("z", 4), 4);
}

TEST(XmlNode, RequiredStringNamesTheNodeAndTheKey) {
    RefCounterPtr<XmlNode> root = ParseXml("<project><Game><Speed>3</Speed></Game></project>");
    RefCounterPtr<XmlNode> game;
    ASSERT_TRUE(root->FindChild("Game", game));
    EXPECT_EQ(game->GetStringRequired("Speed"), "3");
    // The message joins the node's path with the key exactly as it was asked.
    EXPECT_EQ(ThrownMessage([&] { game->GetStringRequired("Tools/Crown"); }),
              "XML node error: project/Game. Missing or invalid child: Tools/Crown");
}

TEST(XmlNode, TextWritesChildElementsAsMarkupInOrder) {
    RefCounterPtr<XmlNode> root =
        ParseXml("<Text>a<b k=\"1\">c<i>j</i></b>d<!-- note --><![CDATA[<raw>]]><e/></Text>");
    // Child elements are written as tags without their attributes, the comment is dropped, CDATA
    // content appears raw, and the empty element is written with separate open and close tags.
    EXPECT_EQ(root->GetText(), "a<b>c<i>j</i></b>d<raw><e></e>");
    EXPECT_EQ(ParseXml("<Empty/>")->GetText(), "");
}

TEST(XmlNode, WritersCreateThePathOnceAndReplaceTheText) {
    RefCounterPtr<XmlNode> root = XmlFactory::CreateDocument("framework");
    root->SetInt("Sound/Volume", 80);
    root->SetInt("Sound/Volume", 60);
    root->SetBool("Sound/Enabled", false);
    root->SetFloat("Sound/Pan", -0.25f);
    root->SetString("Sound/Device", "Speakers, front");
    root->SetString("Sound/Driver", "null");
    root->SetString("Sound/Driver", "");
    // Six elements in all: Sound plus Volume, Enabled, Pan, Device and Driver; writing the same
    // key again reuses its element.
    EXPECT_EQ(CountXmlChildElements(root->GetElement(), true), 6);
    EXPECT_EQ(root->GetInt("Sound/Volume", 0), 60);
    EXPECT_EQ(root->GetString("Sound/Enabled"), "false");
    EXPECT_EQ(root->GetString("Sound/Pan"), "-0.25");
    EXPECT_EQ(root->GetString("Sound/Device"), "Speakers, front");
    bool notFound = true;
    // Setting an empty string keeps Driver present with empty text instead of removing it.
    EXPECT_EQ(root->GetString("Sound/Driver", "default", &notFound), "");
    EXPECT_FALSE(notFound);

    // Child elements and text give way to the one new text; attributes stay.
    RefCounterPtr<XmlNode> parsed = ParseXml("<r><Mixed id=\"m\">x<a/>y</Mixed></r>");
    parsed->SetBool("Mixed", true);
    // Mixed's text "x", its child a and its text "y" are all replaced by the single text "true".
    EXPECT_EQ(parsed->GetText(), "<Mixed>true</Mixed>");
    // The root r has no id; the attribute remains on Mixed.
    EXPECT_EQ(parsed->GetIntAttribute("id", 0), 0);
    RefCounterPtr<XmlNode> mixed;
    ASSERT_TRUE(parsed->FindChild("Mixed", mixed));
    EXPECT_EQ(mixed->GetAttribute("id"), "m");
}

TEST(XmlNode, AddChildAlwaysAppends) {
    RefCounterPtr<XmlNode> root = XmlFactory::CreateDocument("Players");
    RefCounterPtr<XmlNode> first = root->AddChild("Player/Name");
    RefCounterPtr<XmlNode> second = root->AddChild("Player/Name");
    // The second AddChild builds a new Player element rather than reusing the first.
    EXPECT_NE(first->GetElement(), second->GetElement());
    EXPECT_EQ(second->GetPath(), "Players/Player/Name");
    // With false only direct children count (two Players); with true descendants count too (two
    // Players and two Names).
    EXPECT_EQ(CountXmlChildElements(root->GetElement(), false), 2);
    EXPECT_EQ(CountXmlChildElements(root->GetElement(), true), 4);
    EXPECT_EQ(CountXmlChildElements(first->GetElement(), true), 0);
}

TEST(XmlNode, WalksChildrenSiblingsAndParents) {
    RefCounterPtr<XmlNode> root = ParseXml("<r>text<!-- c --><a/>more<b><c/></b><?pi x?></r>");
    // Text, comments and processing instructions are skipped; only elements are visited.
    RefCounterPtr<XmlNode> child = root->GetFirstChildElement();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetName(), "a");
    child = child->GetNextSiblingElement();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetName(), "b");
    EXPECT_EQ(child->GetNextSiblingElement(), nullptr);
    EXPECT_EQ(child->GetFirstChildElement()->GetFirstChildElement(), nullptr);

    RefCounterPtr<XmlNode> parent;
    ASSERT_TRUE(child->GetFirstChildElement()->GetParent(parent));
    EXPECT_EQ(parent->GetPath(), "r/b");
    // The root element has no parent, so the call returns false and leaves parent still holding b.
    EXPECT_FALSE(root->GetParent(parent));
    EXPECT_EQ(parent->GetName(), "b");
}

TEST(XmlNode, DocumentLivesWhileAnyNodeOfItIsHeld) {
    RefCounterPtr<XmlNode> leaf;
    {
        RefCounterPtr<XmlNode> root = ParseXml("<r><a><b>kept</b></a></r>");
        ASSERT_TRUE(root->FindChild("a/b", leaf));
    }
    EXPECT_EQ(leaf->GetText(), "kept");
    RefCounterPtr<XmlNode> parent;
    ASSERT_TRUE(leaf->GetParent(parent));
    // Once both root and leaf are released, only parent keeps the document alive, and its path
    // still resolves.
    leaf.Reset();
    EXPECT_EQ(parent->GetPath(), "r/a");
    RefCounterPtr<XmlNode> grandparent;
    ASSERT_TRUE(parent->GetParent(grandparent));
    // A node reached through GetParent does not own the document, even when it is the root
    // element.
    EXPECT_FALSE(grandparent->OwnsDocument());
}

TEST(XmlNode, CopyContentCopiesElementsAndLeafTextsButNoAttributes) {
    RefCounterPtr<XmlNode> source = ParseXml(
        "<TimelineAnimation loop=\"1\"><Key t=\"0\"><Alpha>0</Alpha></Key><Key><Alpha>1</Alpha>"
        "<Note>a<b>c</b></Note></Key></TimelineAnimation>");
    RefCounterPtr<XmlNode> copy = XmlFactory::CreateDocument("TimelineAnimation");
    source->CopyContentTo(*copy);
    // No attributes are copied at any depth, and Note's text "a", which sits beside the child b,
    // is dropped; only b and its text survive.
    EXPECT_EQ(copy->GetText(), "<Key><Alpha>0</Alpha></Key><Key><Alpha>1</Alpha><Note><b>c</b></Note></Key>");
    EXPECT_EQ(copy->GetAttribute("loop", "none"), "none");
    RefCounterPtr<XmlNode> key;
    ASSERT_TRUE(copy->FindChild("Key", key));
    EXPECT_EQ(key->GetAttribute("t", "none"), "none");

    RefCounterPtr<XmlNode> leaf = ParseXml("<Title>Hello<!-- x --></Title>");
    RefCounterPtr<XmlNode> target = ParseXml("<Title><Old/>old</Title>");
    leaf->CopyContentTo(*target);
    // For a source holding only text, the text is copied and the comment dropped, and the target's
    // old child and text are gone.
    EXPECT_EQ(target->GetText(), "Hello");
}

}  // namespace
}  // namespace kol
