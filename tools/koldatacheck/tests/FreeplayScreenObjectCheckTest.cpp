/*
 * Tests CheckFreeplayScreenObjects on small hand-built project.xml files. Layout wraps a fragment
 * in project/Screens/Freeplay, and Samples lists each named image under Samples/TImage with one
 * source. Check writes the project with empty framework settings into a fresh data folder, clears
 * the loader's cache and runs the check alone. The cases cover a full list, each required sample
 * left out in turn, and a missing layout or sample list.
 */
#include "tools/koldatacheck/FreeplayScreenObjectCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "tools/koldatacheck/tests/FailureSummary.h"

namespace kol::impl {
namespace {

// Place named by failures about the sample list.
const std::string kSamples = std::string(kFreeplayScreenLayout) + "/Samples";

std::string Layout(const std::string& samples) {
    return "<project><Screens><Freeplay>" + samples + "</Freeplay></Screens></project>";
}

std::string Samples(const std::vector<std::string>& images) {
    std::string xml = "<Samples><TImage>";
    for (const std::string& image : images) {
        xml += "<" + image + "><Source>gfx/x</Source></" + image + ">";
    }
    return xml + "</TImage></Samples>";
}

GameDataFailures Check(const std::string& project) {
    testing::LoaderDataFolder data;
    data.WriteFrameworkSettings("");
    data.WriteGameData("xml/project.xml", project);
    // Cleared so that a project loaded for an earlier case is not reused.
    ResourceLoader::GetInstance()->ClearCache();
    GameDataFailures failures;
    CheckFreeplayScreenObjects(failures);
    return failures;
}

TEST(FreeplayScreenObjectCheck, PassesEverySample) {
    const GameDataFailures failures = Check(
        Layout(Samples({"Thumb", "ThumbLocked", "BulletAvailable", "BulletBlocked", "Tile0", "Tile1"})));
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(Summarise(failures));
}

// Each sample the chooser cannot do without, left out in turn, is named.
TEST(FreeplayScreenObjectCheck, NamesEachMissingSample) {
    // Tile1 is not among these, so a list without it still counts as complete; each pass leaves
    // out exactly one of the five.
    const std::vector<std::string> all = {"Thumb", "ThumbLocked", "BulletAvailable", "BulletBlocked",
                                          "Tile0"};
    for (const std::string& missing : all) {
        std::vector<std::string> images;
        for (const std::string& image : all) {
            if (image != missing) {
                images.push_back(image);
            }
        }
        const GameDataFailures failures = Check(Layout(Samples(images)));
        ASSERT_EQ(failures.size(), 1u) << missing;
        EXPECT_EQ(failures[0].rule, GameDataRule::FreeplayScreenObjectMissing) << missing;
        EXPECT_EQ(failures[0].where, kSamples) << missing;
        // The detail names the missing sample in double quotes.
        EXPECT_NE(failures[0].detail.find("\"" + missing + "\""), std::string::npos) << failures[0].detail;
    }
}

TEST(FreeplayScreenObjectCheck, NamesAMissingLayoutOrSampleList) {
    const struct {
        const char* what;
        std::string project;
        std::string where;
        std::string detail;
    } cases[] = {
        {"no layout", "<project><Screens/></project>", kFreeplayScreenLayout, "no such layout"},
        {"no samples", Layout("<TImage><Thumb><Source>gfx/x</Source></Thumb></TImage>"), kSamples,
         "no samples"},
    };
    // In the "no samples" case the TImage stands directly under Freeplay, so the layout exists but
    // holds no Samples; here the detail is compared whole, not searched.
    for (const auto& c : cases) {
        const GameDataFailures failures = Check(c.project);
        ASSERT_EQ(failures.size(), 1u) << c.what;
        EXPECT_EQ(failures[0].rule, GameDataRule::FreeplayScreenObjectMissing) << c.what;
        EXPECT_EQ(failures[0].where, c.where) << c.what;
        EXPECT_EQ(failures[0].detail, c.detail) << c.what;
    }
}

}  // namespace
}  // namespace kol::impl
