#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/app/PersistLocaleImpl.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/core/resources/TextResources.h"
#include "game/rules/MatchLogicTuning.h"

namespace Ombrion {
namespace {

// The test program sits beside the game's executable, so it reads the data
// the build laid out for the game.
class ShippedDataTest : public ::testing::Test {};

TEST_F(ShippedDataTest, SettingsDocumentsComeFromPlainFilesAndFromThePackage) {
    kol::RefCounterPtr<kol::ResourceRepository> repository =
        kol::ResourceLoader::GetInstance()->GetResourceRepository();
    EXPECT_TRUE(repository->DataFileExists("xml/framework.xml"));
    EXPECT_FALSE(repository->DataFileExists("xml/project.xml"));
    EXPECT_TRUE(repository->PackageExists("xml"));

    EXPECT_EQ(kol::GetFrameworkSettings()->GetString("GameTitle"), "Ombrion");
    EXPECT_FALSE(kol::GetFrameworkSettings()->GetString("Company").empty());
    EXPECT_FALSE(kol::GetFrameworkSettings()->GetString("Project").empty());
    EXPECT_EQ(kol::GetSettings("project/Game/JokerCombo")->GetInt("Joker1", 0), 3);
    EXPECT_EQ(kol::GetSettings("project/Game/JokerCombo")->GetInt("Joker2", 0), 4);
}

TEST_F(ShippedDataTest, EditionIsTheDesktopWithOneGraphicsSetItNames) {
    kol::RefCounterPtr<kol::SettingsNode> edition = kol::GetSettings("edition");

    EXPECT_EQ(edition->GetString("OperatingSystem"), "Windows");
    EXPECT_EQ(edition->GetString("FormFactor"), "PC");
    const std::string named = edition->GetString("GraphicsSet");
    kol::RefCounterPtr<kol::SettingsNode> set;
    ASSERT_TRUE(edition->GetChild("GraphicsSets/" + named, false, set));
    EXPECT_FALSE(set->GetString("Source").empty());
}

TEST_F(ShippedDataTest, TheGameDrawsThroughOpenGLWhereItCan) {
    EXPECT_TRUE(kol::GetSettings("framework/GameContext")->GetBool("Renderer/UseGL", false));
}

TEST_F(ShippedDataTest, MatchRulesReadTheirJokerThresholds) {
    const MatchLogicTuning tuning = ReadMatchLogicTuning();
    EXPECT_EQ(tuning.jokerThreshold1, 3);
    EXPECT_EQ(tuning.jokerThreshold2, 4);
}

std::set<std::string> TextIds(const kol::TextSection& section) {
    std::set<std::string> ids;
    for (const auto& [id, text] : section) {
        ids.insert(id);
    }
    return ids;
}

TEST_F(ShippedDataTest, EveryOfferedLanguageHasEveryTextOfTheStandardLanguage) {
    kol::PersistLocaleImpl persistence("framework/Locale");
    std::vector<std::string> languages;
    std::string standard;
    bool perPlayer = false;
    persistence.ReadLanguageConfiguration(languages, standard, perPlayer);
    EXPECT_EQ(languages, (std::vector<std::string>{"EN", "DE"}));
    EXPECT_EQ(standard, "EN");
    EXPECT_TRUE(perPlayer);

    const kol::RefCounterPtr<kol::XmlResourceCache> cache =
        kol::ResourceLoader::GetInstance()->GetXmlResourceCache();
    kol::TextResources standardTexts(standard, cache);
    for (const std::string section : {"framework", "project"}) {
        const std::set<std::string> expected = TextIds(standardTexts.LoadSection(section));
        EXPECT_FALSE(expected.empty()) << section;
        for (const std::string& language : languages) {
            kol::TextResources texts(language, cache);
            EXPECT_EQ(TextIds(texts.LoadSection(section)), expected) << section << " " << language;
        }
    }
    kol::TextResources english("EN", cache);
    EXPECT_EQ(english.GetText("framework", "GameTitle"), "Ombrion");
    EXPECT_EQ(english.GetText("framework", "Date/March"), "March");
    EXPECT_EQ(kol::TextResources("DE", cache).GetText("framework", "Date/March"), "M\xC3\xA4rz");
    EXPECT_EQ(kol::TextResources("DE", cache).GetText("project", "Menu/Play"), "Spielen");
}

}  // namespace
}  // namespace Ombrion
