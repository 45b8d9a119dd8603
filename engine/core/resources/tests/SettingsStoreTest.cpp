/*
 * Tests for SettingsStore, layered over XmlResourceCache and ResourceRepository. A path's first
 * component names the document "xml/<name>.xml", and the rest is a path below that document's
 * root. Loaded documents are cached. A missing document is looked for again on the next request,
 * while a document that fails to parse is remembered and logged only once. GetNodeWithFallback
 * adds the framework element named after a kind as a fallback. AddFallbackNodes adds the parent's
 * defaults and then the framework's element.
 */
#include "engine/core/resources/SettingsStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/io/testing/DataFolder.h"

namespace kol {
namespace {

using testing::DataFolder;
using testing::ThrownMessage;

class SettingsStoreTest : public ::testing::Test {
protected:
    // project.xml nests a "Buttons" element inside "Buttons" as the defaults for its siblings.
    // framework.xml supplies the engine-wide TScreen and Buttons values.
    void SetUp() override {
        data.WriteGameData("xml/project.xml",
                           "<project><Game><JokerCombo><Joker1>5</Joker1></JokerCombo></Game>"
                           "<Screens><Menu><FadeTime>0.5</FadeTime></Menu></Screens>"
                           "<Buttons><Buttons><Width>10</Width><Color>FF0000</Color></Buttons>"
                           "<Ok><Width>20</Width></Ok></Buttons></project>");
        data.WriteGameData("xml/framework.xml",
                           "<framework><GameTitle>Ombrion</GameTitle>"
                           "<TScreen><FadeTime>1.0</FadeTime><Music>menu</Music></TScreen>"
                           "<Buttons><Width>1</Width><Height>5</Height></Buttons></framework>");
    }

    DataFolder data;
    // Constructed after data, which is declared first, because the repository needs data.Root().
    RefCounterPtr<SettingsStore> store =
        MakeRef<SettingsStore>(MakeRef<XmlResourceCache>(MakeRef<ResourceRepository>(data.Root())));
};

TEST_F(SettingsStoreTest, PathNamesTheDocumentAndThenAnElementBelowItsRoot) {
    EXPECT_EQ(store->GetNodeRequired("project/Game/JokerCombo")->GetInt("Joker1", 3), 5);
    EXPECT_EQ(store->GetNodeRequired("project")->GetPath(), "project");
    EXPECT_EQ(store->GetNodeRequired("framework")->GetString("GameTitle"), "Ombrion");

    RefCounterPtr<SettingsNode> node;
    EXPECT_TRUE(store->TryGetNode("project/Game", node));
    EXPECT_EQ(node->GetPath(), "project/Game");
    EXPECT_FALSE(store->TryGetNode("project/Game/None", node));
    // The error names the document and the rest of the path, not the full path.
    EXPECT_EQ(ThrownMessage([&] { store->GetNodeRequired("project/Game/None"); }),
              "XML node error: project. Missing or invalid child: Game/None");
}

TEST_F(SettingsStoreTest, DocumentIsLoadedOnce) {
    const RefCounterPtr<XmlNode> first = store->GetDocument("project");
    data.WriteGameData("xml/project.xml", "<project><Game/></project>");

    // The second request returns the cached document, ignoring the rewritten file.
    EXPECT_EQ(store->GetDocument("project"), first);
    EXPECT_EQ(store->GetNodeRequired("project/Game/JokerCombo")->GetInt("Joker1", 3), 5);
}

TEST_F(SettingsStoreTest, AMissingDocumentIsLookedForAgainNextTime) {
    RefCounterPtr<SettingsNode> node;

    EXPECT_FALSE(store->TryGetNode("edition", node));
    EXPECT_EQ(ThrownMessage([&] { store->GetNodeRequired("edition/Type"); }),
              "Resource is not found or invalid \"xml/edition.xml\".");
    data.WriteGameData("xml/edition.xml", "<edition><Type>standard</Type></edition>");

    ASSERT_TRUE(store->TryGetNode("edition/Type", node));
    EXPECT_EQ(node->GetString(""), "standard");
    // A path that would leave the data folder gives false rather than an exception.
    EXPECT_FALSE(store->TryGetNode("../outside/Type", node));
}

// A screen looks its settings up many times: a document that does not parse
// costs one reading and one log entry, not one per lookup.
TEST_F(SettingsStoreTest, ADocumentThatDoesNotParseIsReadOnceHoweverOftenItIsAskedFor) {
    data.WriteGameData("xml/edition.xml", "<edition><Type>standard");
    testing::CapturingLogBackend log;
    RefCounterPtr<SettingsNode> node;

    for (int i = 0; i < 100; ++i) {
        EXPECT_FALSE(store->TryGetNode("edition/Type", node));
    }
    const std::string error = ThrownMessage([&] { store->GetNodeRequired("edition/Type"); });
    EXPECT_TRUE(error.starts_with("Error parsing XML.")) << error;
    EXPECT_NE(error.find("xml/edition.xml"), std::string::npos) << error;
    const auto entries = log.Entries();
    EXPECT_EQ(
        std::count_if(entries.begin(), entries.end(),
                      [](const auto& entry) { return entry.message.starts_with("Error parsing XML."); }),
        1);

    // The mended document is read once the loader's cache is cleared.
    data.WriteGameData("xml/edition.xml", "<edition><Type>standard</Type></edition>");
    // The parse failure is cached, so this store keeps failing. Only a store with a fresh cache
    // reads the repaired document.
    EXPECT_FALSE(store->TryGetNode("edition/Type", node));
    const RefCounterPtr<SettingsStore> cleared =
        MakeRef<SettingsStore>(MakeRef<XmlResourceCache>(MakeRef<ResourceRepository>(data.Root())));
    ASSERT_TRUE(cleared->TryGetNode("edition/Type", node));
    EXPECT_EQ(node->GetString(""), "standard");
}

TEST_F(SettingsStoreTest, ScreenFallsBackToTheEnginesDefaultsForItsKind) {
    RefCounterPtr<SettingsNode> menu = store->GetNodeWithFallback("project/Screens/Menu", "TScreen");
    // FadeTime comes from the screen itself (0.5, not 1.0), and Music comes from framework's
    // TScreen.
    EXPECT_EQ(menu->GetFloat("FadeTime", 0.0f), 0.5f);
    EXPECT_EQ(menu->GetString("Music"), "menu");

    // A kind that framework.xml lacks gives a node without a fallback instead of an error. A
    // missing own path still throws.
    RefCounterPtr<SettingsNode> alone = store->GetNodeWithFallback("project/Screens/Menu", "TPopup");
    EXPECT_EQ(alone->GetString("Music", "none"), "none");
    EXPECT_EQ(ThrownMessage([&] { store->GetNodeWithFallback("project/Screens/None", "TScreen"); }),
              "XML node error: project. Missing or invalid child: Screens/None");
}

TEST_F(SettingsStoreTest, FallbackNodesAreTheParentsDefaultsAndThenTheFrameworks) {
    RefCounterPtr<SettingsNode> ok = store->GetNodeRequired("project/Buttons/Ok");
    ok->AddFallbackNodes(*store);

    // Width 20 is Ok's own value. Color comes from project's "Buttons/Buttons", and Height 5 comes
    // from framework's Buttons, because neither earlier element has one.
    EXPECT_EQ(ok->GetInt("Width", 0), 20);
    EXPECT_EQ(ok->GetString("Color"), "FF0000");
    EXPECT_EQ(ok->GetInt("Height", 0), 5);
    EXPECT_EQ(ok->GetPath(), "project/Buttons/Ok");

    RefCounterPtr<SettingsNode> empty = MakeRef<SettingsNode>();
    // An empty node has no element to derive fallbacks from, so it gains none and still returns
    // the default.
    empty->AddFallbackNodes(*store);
    EXPECT_EQ(empty->GetInt("Height", 0), 0);
}

}  // namespace
}  // namespace kol
