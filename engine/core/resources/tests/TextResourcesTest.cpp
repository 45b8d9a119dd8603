/*
 * Checks TextResources in five areas. A language table's XML is flattened into slash-joined paths
 * mapped to texts. A lookup chooses among suffixed variants of an id. A missing id yields a
 * marker. Named sections come from their own xml/text_<name>.xml files. Lookups fail without a
 * language, and missing or broken tables are errors. Most tests write tables into a
 * LoaderDataFolder and select a language on the shared ResourceLoader. Others build a
 * TextResources directly from a language and the loader's XML cache.
 */
#include "engine/core/resources/TextResources.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/io/testing/ScopedKeyVariantSuffixes.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"

namespace kol {
namespace {

using testing::LoaderDataFolder;
using testing::ThrownMessage;

// Parses a table through the loader's XML cache and collects it from the root with an empty
// prefix. Keys therefore start at the root's children, such as "Date/HoursAgo", without "T".
TextSection Collect(const std::string& xml, const std::string& language) {
    LoaderDataFolder data;
    data.WriteGameData("xml/table.xml", xml);
    const RefCounterPtr<XmlNode> root =
        ResourceLoader::GetInstance()->GetXmlResourceCache()->LoadDocument(ResourceLocator("xml/table.xml"));
    TextSection texts;
    impl::CollectTexts(*root, language, "", texts);
    return texts;
}

TEST(TextResourcesTest, TablesGiveTheLanguagesTextElseTheTextForAll) {
    struct Case {
        const char* label;
        std::string xml;
        std::string language;
        TextSection expected;
    };
    // The language's own element beats ALL in either order, and ALL serves any language lacking
    // one. An element named like the language but having children becomes a path level. Once a
    // level has a language text, its other children are not walked ("B" is lost). Language ids
    // match case-sensitively.
    const Case cases[] = {
        {"language after ALL", "<T><Title><ALL>Hello</ALL><EN>Hi</EN></Title></T>", "EN", {{"Title", "Hi"}}},
        {"language before ALL", "<T><Title><EN>Hi</EN><ALL>Hello</ALL></Title></T>", "EN", {{"Title", "Hi"}}},
        {"ALL for another language",
         "<T><Title><ALL>Hello</ALL><EN>Hi</EN></Title></T>",
         "DE",
         {{"Title", "Hello"}}},
        {"nested path",
         "<T><Date><HoursAgo><EN>hours "
         "ago</EN><DE>Stunden</DE></HoursAgo><Today><DE>heute</DE></Today></Date></T>",
         "EN",
         {{"Date/HoursAgo", "hours ago"}}},
        {"language element with children is a path level",
         "<T><Title><EN><Short><EN>Hi</EN></Short></EN></Title></T>",
         "EN",
         {{"Title/EN/Short", "Hi"}}},
        {"other languages define nothing", "<T><Title><FR>Salut</FR></Title></T>", "EN", {}},
        {"language ends its level", "<T><A><EN>a</EN><B><EN>b</EN></B></A></T>", "EN", {{"A", "a"}}},
        {"language ids compare exactly", "<T><Title><en>hi</en></Title></T>", "EN", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Collect(c.xml, c.language), c.expected) << c.label;
    }
}

TEST(TextResourcesTest, LookupTriesFormFactorThenMobileThenOperatingSystemThenThePlainId) {
    struct Case {
        const char* label;
        std::string formFactor;
        std::vector<std::string> variants;
        std::string expected;
    };
    // Expected order: form-factor suffix, then "_mobile" unless the form factor is "_PC", then the
    // system suffix, then the plain id. A different form factor's variant, such as Title_M1 on
    // "_M2", is never taken.
    const Case cases[] = {
        {"PC variant first", "_PC", {"Title_PC", "Title_Windows", "Title"}, "Title_PC"},
        {"mobile never on PC", "_PC", {"Title_mobile", "Title_Windows", "Title"}, "Title_Windows"},
        {"plain id last", "_PC", {"Title_mobile", "Title_M1", "Title"}, "Title"},
        {"M1 variant first", "_M1", {"Title_M1", "Title_mobile", "Title_Windows", "Title"}, "Title_M1"},
        {"mobile before the system on M1", "_M1", {"Title_mobile", "Title_Windows", "Title"}, "Title_mobile"},
        {"mobile before the system on M2",
         "_M2",
         {"Title_M1", "Title_mobile", "Title_Windows"},
         "Title_mobile"},
        {"system before the plain id", "_M2", {"Title_M1", "Title_Windows", "Title"}, "Title_Windows"},
    };
    for (const Case& c : cases) {
        LoaderDataFolder data;
        std::string elements;
        for (const std::string& variant : c.variants) {
            // Each variant's text is its own id, so the result names the variant that won.
            elements += testing::EnglishText(variant, variant);
        }
        data.WriteFrameworkTexts(elements);
        ResourceLoader::GetInstance()->SetLanguageId("EN");
        // Sets the form-factor and system suffixes for this case only.
        testing::ScopedKeyVariantSuffixes suffixes(c.formFactor, "_Windows");
        bool found = false;
        EXPECT_EQ(GetText("Title", &found), c.expected) << c.label;
        EXPECT_TRUE(found) << c.label;
    }
}

TEST(TextResourcesTest, MissingIdGivesAMarkerAndClearsTheFoundFlag) {
    LoaderDataFolder data;
    data.WriteFrameworkTexts(testing::EnglishText("Title", "Ombrion"));
    ResourceLoader::GetInstance()->SetLanguageId("EN");

    // Starts true to show that a miss clears it, and then a hit sets it again.
    bool found = true;
    EXPECT_EQ(GetText("Menu/Play", &found), "?Menu/Play?");
    EXPECT_FALSE(found);
    EXPECT_EQ(GetText("Title", &found), "Ombrion");
    EXPECT_TRUE(found);
    // Ids match case-sensitively, so "title" misses and gets its marker.
    EXPECT_EQ(GetText("title"), "?title?");
}

// GetText reads the framework table, GetProjectText reads text_project.xml, and
// GetSectionText("levels", ...) reads text_levels.xml. Switching the loader to DE switches all
// three.
TEST(TextResourcesTest, SectionsComeFromTheirOwnTablesAndFollowTheLanguage) {
    LoaderDataFolder data;
    data.WriteFrameworkTexts("<Yes><EN>Yes</EN><DE>Ja</DE></Yes>");
    data.WriteGameData("xml/text_project.xml", "<Texts><Yes><EN>Sure</EN><DE>Klar</DE></Yes></Texts>");
    data.WriteGameData("xml/text_levels.xml", "<Texts><Yes><EN>Go</EN><DE>Los</DE></Yes></Texts>");
    ResourceLoader& loader = *ResourceLoader::GetInstance();
    loader.SetLanguageId("EN");

    EXPECT_EQ(GetText("Yes"), "Yes");
    EXPECT_EQ(GetProjectText("Yes"), "Sure");
    EXPECT_EQ(GetSectionText("levels", "Yes"), "Go");
    loader.SetLanguageId("DE");
    EXPECT_EQ(GetText("Yes"), "Ja");
    EXPECT_EQ(GetProjectText("Yes"), "Klar");
    EXPECT_EQ(GetSectionText("levels", "Yes"), "Los");
    EXPECT_EQ(loader.GetTextResources()->GetLanguageId(), "DE");
}

// Section names ignore case: "Project", "project" and "PROJECT" return the same map at the same
// address. The file is rewritten after the first load, and "Sure" stays, so a section is loaded
// once per TextResources.
TEST(TextResourcesTest, SectionNamesShareOneSlotWhateverTheirCase) {
    LoaderDataFolder data;
    data.WriteGameData("xml/text_project.xml", "<Texts><Yes><EN>Sure</EN></Yes></Texts>");
    TextResources texts("EN", ResourceLoader::GetInstance()->GetXmlResourceCache());

    const TextSection& first = texts.LoadSection("Project");
    data.WriteGameData("xml/text_project.xml", "<Texts><Yes><EN>Changed</EN></Yes></Texts>");
    EXPECT_EQ(&texts.LoadSection("project"), &first);
    EXPECT_EQ(&texts.GetProjectSection(), &first);
    EXPECT_EQ(texts.GetText("PROJECT", "Yes"), "Sure");
}

TEST(TextResourcesTest, NoLanguageAndMissingTablesAreErrors) {
    LoaderDataFolder data;
    const RefCounterPtr<XmlResourceCache> cache = ResourceLoader::GetInstance()->GetXmlResourceCache();

    // An empty language fails at lookup time, not at construction.
    EXPECT_EQ(ThrownMessage([&] { TextResources("", cache).GetText("framework", "Title"); }),
              "Text resource language is not selected.");
    EXPECT_EQ(ThrownMessage([] { GetText("Title"); }), "Text resource language is not selected.");
    // The section file name keeps the name's case, giving "xml/text_Credits.xml".
    EXPECT_EQ(ThrownMessage([&] { TextResources("EN", cache).LoadSection("Credits"); }),
              "Resource is not found or invalid \"xml/text_Credits.xml\".");
    data.WriteGameData("xml/text_framework.xml", "<Texts><Title>");
    // Only that something is thrown for the malformed table is checked, not its message.
    EXPECT_NE(ThrownMessage([&] { TextResources("EN", cache).GetFrameworkSection(); }), "(nothing thrown)");
}

}  // namespace
}  // namespace kol
