#include "engine/core/io/XmlFactory.h"

#include <tinyxml.h>

#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/io/testing/ParseXml.h"
#include "engine/core/io/testing/StreamDoubles.h"

namespace kol {
namespace {

using testing::ParseXml;
using testing::ThrownMessage;

std::string Print(const XmlNode& root) {
    RefCounterPtr<testing::MemoryOutputStream> out = MakeRef<testing::MemoryOutputStream>();
    XmlFactory::SaveToStream(root, *out);
    return std::string(out->bytes.begin(), out->bytes.end());
}

TEST(XmlFactory, NewDocumentPrintsDeclarationAndEmptyRoot) {
    RefCounterPtr<XmlNode> root = XmlFactory::CreateDocument("framework");
    EXPECT_TRUE(root->OwnsDocument());
    EXPECT_EQ(root->GetName(), "framework");
    EXPECT_EQ(Print(*root), "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<framework />\n");
}

TEST(XmlFactory, PrintsInTheDefaultLayout) {
    RefCounterPtr<XmlNode> root = XmlFactory::CreateDocument("GameState");
    root->SetInt("Level/Number", 7);
    root->SetBool("Level/Solved", true);
    root->AddChild("Empty");
    EXPECT_EQ(Print(*root),
              "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
              "<GameState>\n"
              "    <Level>\n"
              "        <Number>7</Number>\n"
              "        <Solved>true</Solved>\n"
              "    </Level>\n"
              "    <Empty />\n"
              "</GameState>\n");
}

TEST(XmlFactory, LoadedDocumentIsNamedAfterTheStreamAndPrintsBack) {
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
        "<!-- board -->\n"
        "<Level name=\"a &amp; b\">\n"
        "    <Row>\xC3\xA4\xE2\x82\xAC</Row>\n"
        "</Level>\n";
    RefCounterPtr<XmlNode> root = ParseXml(text, "levels/1.xml");
    EXPECT_EQ(root->GetName(), "Level");
    EXPECT_EQ(root->GetElement()->GetDocument()->ValueStr(), "levels/1.xml");
    EXPECT_EQ(root->GetAttribute("name"), "a & b");
    EXPECT_EQ(root->GetString("Row"), "\xC3\xA4\xE2\x82\xAC");
    EXPECT_EQ(Print(*root), text);
}

TEST(XmlFactory, ParseErrorsNameTheStreamLineAndColumn) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"<Level>\n  <Row></Column>\n</Level>",
         "Error parsing XML. Stream \"xml/test.xml\" at Line 2, Column 8. Error reading end tag."},
        {"<a x=\"1></a>",
         "Error parsing XML. Stream \"xml/test.xml\" at Line 1, Column 4. Error parsing Element."},
        // The parser gives no place for an error in the first character.
        {"", "Error parsing XML. Stream \"xml/test.xml\" at Line 1, Column 1. Error document empty."},
        {"Level", "Error parsing XML. Stream \"xml/test.xml\" at Line 1, Column 1. Error document empty."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ThrownMessage([&] { ParseXml(c.text); }), c.message) << c.text;
    }
}

std::string Nested(int depth, const std::string& inner = "") {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += "<e a=\"x>y\">";
    }
    text += inner;
    for (int i = 0; i < depth; ++i) {
        text += "</e>";
    }
    return text;
}

TEST(XmlFactory, HostileNestingIsRefusedBeforeParsing) {
    EXPECT_EQ(ThrownMessage([&] { ParseXml(Nested(100000)); }),
              "Error parsing XML. Stream \"xml/test.xml\": elements are nested deeper than 1000 levels.");
    // Unclosed start tags count as deeply as closed ones.
    EXPECT_NE(ThrownMessage([&] { ParseXml(std::string(50000, '<') + "a>"); }), "(nothing thrown)");
}

// Markup the parser reads differently from a plain reading of the text must not
// hide elements from the depth check: each case hides the nested elements
// behind something that looks like a quote, a comment or an end tag.
TEST(XmlFactory, HostileNestingCannotHideFromTheCheck) {
    const std::string deep = Nested(100000);
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        // An instruction other than the declaration ends at its first '>'.
        {"instruction", "<r><?x>" + deep + "?></r>"},
        // So does a '<' that starts no element name.
        {"no name", "<r>< 1 '>" + deep + "'></r>"},
        // Only the declaration's own attributes are quoted.
        {"declaration", "<r><?xml foo=\">" + deep + "\"?></r>"},
        // A UTF-8 lead byte takes the quote after it into its character.
        {"quote after lead byte", "<r><a x=\"q\xC3\" y=\">" + deep + "\"></a></r>"},
        // ... and the '<' after it in text.
        {"end tag after lead byte", "<r>" +
                                        [] {
                                            std::string text;
                                            for (int i = 0; i < 100000; ++i) {
                                                text += "<e>\xC3</e>";
                                            }
                                            return text;
                                        }() +
                                        "</r>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ThrownMessage([&] { ParseXml(c.text); }),
                  "Error parsing XML. Stream \"xml/test.xml\": elements are nested deeper than 1000 levels.")
            << c.what;
    }
}

TEST(XmlFactory, MarkupThatLooksLikeNestingParses) {
    // The declaration's values are quoted; a quote after a lead byte is part
    // of its character; text may hide end tags the same way.
    const std::string inner = "<?xml version='1.0 </e></e>' ?><i x=\"\xC3\" y='</e>'\"/>\xC3</e>";
    RefCounterPtr<XmlNode> root = ParseXml(Nested(999, inner));
    EXPECT_EQ(root->GetName(), "e");
}

TEST(XmlFactory, NestingUpToTheLimitParses) {
    // Comments, CDATA, declarations, empty elements and quoted '>' do not add depth.
    const std::string inner = "<!-- <a><b> --><![CDATA[<c><d>]]><?pi <x> ?><f/><g k='/>'/>";
    RefCounterPtr<XmlNode> root = ParseXml("<?xml version=\"1.0\" ?>" + Nested(1000, inner));
    EXPECT_EQ(root->GetName(), "e");
}

TEST(XmlFactory, DocumentWithoutElementHasNoRoot) {
    for (const char* text : {"<?xml version=\"1.0\" ?>\n<!-- nothing -->\n", "<"}) {
        EXPECT_EQ(ThrownMessage([&] { ParseXml(text); }), "No root in XML stream \"xml/test.xml\".") << text;
    }
}

TEST(XmlFactory, OnlyTheOwnerCanBeSaved) {
    RefCounterPtr<XmlNode> root = XmlFactory::CreateDocument("project");
    RefCounterPtr<XmlNode> child = root->AddChild("Game");
    EXPECT_FALSE(child->OwnsDocument());
    EXPECT_EQ(ThrownMessage([&] { Print(*child); }),
              "Invalid argument. Function XmlFactory::SaveToStream(RootNode).");
}

TEST(XmlFactory, LoadsFromAFile) {
    testing::TemporaryFolder folder;
    const std::string path = folder.File("system.xml");
    std::ofstream(path) << "<system><DXMiddleBufferDisabled>1</DXMiddleBufferDisabled></system>";
    RefCounterPtr<XmlNode> root = XmlFactory::LoadFromFile(path);
    EXPECT_TRUE(root->GetBool("DXMiddleBufferDisabled", false));

    const std::string missing = folder.File("missing.xml");
    EXPECT_EQ(ThrownMessage([&] { XmlFactory::LoadFromFile(missing); }),
              "Error opening stream \"" + missing + "\". No such file or directory.");
}

TEST(XmlFactory, SavesToAFileAndKeepsTheOldOneWhenSavingFails) {
    testing::TemporaryFolder folder;
    const std::string path = folder.File("PlayerManager.xml");
    RefCounterPtr<XmlNode> root = XmlFactory::CreateDocument("PlayerManager");
    root->SetInt("Active", 2);
    XmlFactory::SaveToFile(*root, path);
    EXPECT_EQ(XmlFactory::LoadFromFile(path)->GetInt("Active", 0), 2);

    RefCounterPtr<XmlNode> child = root->AddChild("Player");
    EXPECT_EQ(
        ThrownMessage([&] { XmlFactory::SaveToFile(*child, path); }),
        "Error saving file \"" + path + "\". Invalid argument. Function XmlFactory::SaveToStream(RootNode).");
    EXPECT_EQ(XmlFactory::LoadFromFile(path)->GetInt("Active", 0), 2);
}

}  // namespace
}  // namespace kol
