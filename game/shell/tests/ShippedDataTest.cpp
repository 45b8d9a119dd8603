#include <gtest/gtest.h>

#include "engine/core/FrameworkSingleton.h"
#include "engine/core/ResourceLoader.h"
#include "engine/core/SettingsNode.h"
#include "engine/platform/WindowClassName.h"
#include "game/rules/MatchLogicTuning.h"

namespace Ombrion {
namespace {

// The test program sits beside the game's executable, so it reads the data
// the build laid out for the game.
class ShippedDataTest : public ::testing::Test {
protected:
    void TearDown() override { kol::ResetFrameworkSingletons(); }
};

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

TEST_F(ShippedDataTest, WindowClassIsNamedAfterTheGameTitleSetting) {
    EXPECT_EQ(kol::impl::MakeWindowClassName(), "KOLone-Window_Ombrion");
}

TEST_F(ShippedDataTest, MatchRulesReadTheirJokerThresholds) {
    const MatchLogicTuning tuning = ReadMatchLogicTuning();
    EXPECT_EQ(tuning.jokerThreshold1, 3);
    EXPECT_EQ(tuning.jokerThreshold2, 4);
}

}  // namespace
}  // namespace Ombrion
