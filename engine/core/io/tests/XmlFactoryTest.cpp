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

// The reader condenses white space in element text (the game's data relies on
// it), so the printer must write spaces so that they survive it.
TEST(XmlFactory, TextsComeBackAsTheyWereThroughSavesAndReloads) {
    const char* const texts[] = {
        "Anna  Lee",  " off",       "off ",
        "a   b    c", " ",          "   ",
        "\t",         "a \t b",     "line one\n    line two\n",
        "\r\n",       " \xC2\xA0 ", "&#32;off",
        "<&>\"' ",    "plain",
    };
    for (const char* text : texts) {
        RefCounterPtr<XmlNode> saved = XmlFactory::CreateDocument("Settings");
        saved->SetString("Sound/Mode", text);
        const std::string printed = Print(*saved);
        RefCounterPtr<XmlNode> reloaded = ParseXml(printed);
        EXPECT_EQ(reloaded->GetString("Sound/Mode"), text) << printed;
        EXPECT_EQ(Print(*reloaded), printed);
    }
}

TEST(XmlFactory, SpacesTheReaderWouldLoseAreWrittenAsReferences) {
    const struct {
        const char* text;
        const char* printed;
    } cases[] = {
        {"Anna Lee", "<Name>Anna Lee</Name>\n"},
        {"Anna  Lee", "<Name>Anna&#x20;&#x20;Lee</Name>\n"},
        {" off ", "<Name>&#x20;off&#x20;</Name>\n"},
        {"a\t b", "<Name>a&#x09; b</Name>\n"},
        // The reader drops a text of only white space however it is written.
        {"  ", "<Name>\n    <![CDATA[  ]]>\n</Name>\n"},
    };
    for (const auto& c : cases) {
        RefCounterPtr<XmlNode> root = XmlFactory::CreateDocument("Name");
        root->SetString("", c.text);
        EXPECT_EQ(Print(*root), std::string("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n") + c.printed);
    }
}

TEST(XmlFactory, ReferencedSpacesKeepTheirMeaningWhileRawOnesAreCondensed) {
    RefCounterPtr<XmlNode> root =
        ParseXml("<Settings><Sound>&#32;off</Sound><Title>\n    Two\n    words  </Title></Settings>");
    for (int save = 0; save < 3; ++save) {
        EXPECT_EQ(root->GetString("Sound"), " off");
        EXPECT_EQ(root->GetString("Title"), "Two words");
        root = ParseXml(Print(*root));
    }
}

TEST(XmlFactory, DeclarationValuesComeBackThroughASave) {
    RefCounterPtr<XmlNode> root = ParseXml("<?xml version='1\"0' encoding=\"&lt;u&gt;\" ?><a>x</a>");
    for (int save = 0; save < 2; ++save) {
        const TiXmlDeclaration* declaration =
            root->GetElement()->GetDocument()->FirstChild()->ToDeclaration();
        ASSERT_NE(declaration, nullptr);
        EXPECT_STREQ(declaration->Version(), "1\"0");
        EXPECT_STREQ(declaration->Encoding(), "<u>");
        EXPECT_EQ(root->GetText(), "x");
        root = ParseXml(Print(*root));
    }
}

// Where no space is at risk, the print is the library printer's.
TEST(XmlFactory, PrintsAsTheLibraryPrinterWhereNoSpaceIsAtRisk) {
    RefCounterPtr<XmlNode> root = ParseXml(
        "<?xml version='1.0' standalone='yes'?><!-- head --><!DOCTYPE d>"
        "<Level name=\"a &amp; 'b'\" quote='say \"hi\"'>"
        "<Row>one two&#x0A;three&#x09;</Row><Empty/><Mixed>a<b/>c d<i>x</i></Mixed>"
        "<Data><![CDATA[<raw>  text]]></Data><Note><!-- only a comment --></Note></Level>");
    TiXmlPrinter printer;
    root->GetElement()->GetDocument()->Accept(&printer);
    EXPECT_EQ(Print(*root), printer.Str());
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
        // A comment reads no entities: one that would fail as an entity ends nothing.
        {"entity in a comment", "<r><!--&#x41g;-->" + deep + "</r>"},
        // The parser skips byte order marks and white space between '<' and the name.
        {"marks after '<'", "<r>" +
                                [] {
                                    std::string text;
                                    for (int i = 0; i < 100000; ++i) {
                                        text += i % 2 == 0 ? "<\xEF\xBB\xBF e>"
                                                           : "<\xEF\xBF\xBE\t\xEF\xBF\xBF"
                                                             "e x='1'>";
                                    }
                                    return text;
                                }()},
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
    // The declaration's values are quoted, and so are attribute values.
    const std::string inner = "<?xml version='1.0 </e></e>' ?><i y='</e>'/>";
    RefCounterPtr<XmlNode> root = ParseXml(Nested(999, inner));
    EXPECT_EQ(root->GetName(), "e");
}

TEST(XmlFactory, MarksBetweenTheBracketAndTheNameAreSkipped) {
    RefCounterPtr<XmlNode> root = ParseXml("<\xEF\xBB\xBF Level><\xEF\xBF\xBF\nRow>1</Row></Level>");
    EXPECT_EQ(root->GetName(), "Level");
    EXPECT_EQ(root->GetInt("Row", 0), 1);
}

TEST(XmlFactory, NestingUpToTheLimitParses) {
    // Comments, CDATA, declarations and quoted '>' do not add depth; empty
    // elements add their own level only.
    const std::string inner = "<!-- <a><b> --><![CDATA[<c><d>]]><?pi <x> ?><f/><g k='/>'/>";
    RefCounterPtr<XmlNode> root = ParseXml("<?xml version=\"1.0\" ?>" + Nested(999, inner));
    EXPECT_EQ(root->GetName(), "e");
    EXPECT_EQ(ThrownMessage([&] { ParseXml(Nested(1000, inner)); }),
              "Error parsing XML. Stream \"xml/test.xml\": elements are nested deeper than 1000 levels.");
}

// A UTF-8 lead byte at the very end would make the parser step over the end
// of the text; the measure must end there, and the document is refused.
TEST(XmlFactory, DocumentEndingInACutCharacterIsRefused) {
    const struct {
        const char* what;
        std::string text;
        size_t column;
    } cases[] = {
        {"text", "<a>x\xF0", 5},
        {"text of three bytes", "<a>x\xE2\x82", 5},
        {"attribute value", "<a b='\xF0", 7},
        {"comment", "<a><!--\xF0", 8},
        {"end tag", "<a></a\xF0", 7},
        {"name", "<a\xF0", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (size_t padding : {0, 1, 2, 3, 40, 5000}) {
            // Longer documents put the text's end elsewhere in memory.
            const std::string text = std::string(padding, ' ') + c.text;
            EXPECT_EQ(ThrownMessage([&] { ParseXml(text); }),
                      "Error parsing XML. Stream \"xml/test.xml\" at Line 1, Column " +
                          std::to_string(padding + c.column) + ". Invalid UTF-8 sequence.");
        }
    }
}

// The parser would step over a zero byte inside a character as it would over
// the zero that ends its text; the document ends at its first zero byte.
TEST(XmlFactory, BytesAfterAZeroByteAreNotRead) {
    const char cut[] = "<a>\xF0\0\0\0</a>";
    EXPECT_EQ(ThrownMessage([&] { ParseXml(std::string(cut, sizeof(cut) - 1)); }),
              "Error parsing XML. Stream \"xml/test.xml\" at Line 1, Column 4. Invalid UTF-8 sequence.");
    const char trailing[] = "<a>x</a>\0\xFF<b>";
    EXPECT_EQ(ParseXml(std::string(trailing, sizeof(trailing) - 1))->GetText(), "x");
}

// The parser takes a lead byte and the bytes after it as one character,
// whatever they are; text read that way changes with every save.
TEST(XmlFactory, InvalidUtf8IsRefusedWithItsPlace) {
    const struct {
        const char* what;
        std::string text;
        const char* place;
    } cases[] = {
        {"lead byte before markup", "<N>\xC3<</N>", "Line 1, Column 4"},
        {"lead byte before a quote", "<a>\n  <b x='\xE2\x82'/>\n</a>", "Line 2, Column 9"},
        {"after other characters", "<a>\xC3\xA4\xE2\x82\xAC\xFF</a>", "Line 1, Column 6"},
        {"stray continuation byte", "<a>\n\n\x80</a>", "Line 3, Column 1"},
        {"overlong", "<a>\xC0\xBC/a></a>", "Line 1, Column 4"},
        {"surrogate", "<a x='\xED\xA0\x80'/>", "Line 1, Column 7"},
        {"above U+10FFFF", "<a>\xF4\x90\x80\x80</a>", "Line 1, Column 4"},
        {"in a comment", "<a><!-- \xFE --></a>", "Line 1, Column 9"},
        {"in CDATA", "<a><![CDATA[\xC3]]></a>", "Line 1, Column 13"},
        {"in a name", "<a\xF8/>", "Line 1, Column 3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ThrownMessage([&] { ParseXml(c.text); }),
                  std::string("Error parsing XML. Stream \"xml/test.xml\" at ") + c.place +
                      ". Invalid UTF-8 sequence.")
            << c.what;
    }
}

std::string ElementWithAttributes(int count) {
    std::string text = "<Player";
    for (int i = 0; i < count; ++i) {
        text += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    }
    return text + "/>";
}

// The parser compares each attribute with every earlier one of its element.
TEST(XmlFactory, ElementsWithTooManyAttributesAreRefused) {
    EXPECT_EQ(ParseXml(ElementWithAttributes(256))->GetIntAttribute("a255", 0), 255);
    const std::string refused =
        "Error parsing XML. Stream \"xml/test.xml\": an element has more than 256 attributes.";
    EXPECT_EQ(ThrownMessage([&] { ParseXml(ElementWithAttributes(257)); }), refused);
    // A megabyte with 100,000 attributes, deep inside a document.
    const std::string huge = "<r><s>" + ElementWithAttributes(100000) + "</s></r>";
    ASSERT_GT(huge.size(), 1000000u);
    EXPECT_EQ(ThrownMessage([&] { ParseXml(huge); }), refused);
}

TEST(XmlFactory, DocumentsLargerThanEightMegabytesAreRefused) {
    std::string text = "<r>" + std::string(8 * 1024 * 1024 - 7, ' ') + "</r>";
    EXPECT_EQ(ParseXml(text)->GetName(), "r");
    text += ' ';
    EXPECT_EQ(ThrownMessage([&] { ParseXml(text); }),
              "Error parsing XML. Stream \"xml/test.xml\": the document is larger than 8388608 bytes.");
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
