/*
 * Tests for CheckConstructionData. Each check writes a data folder with the languages EN and DE,
 * an sfx list, a project text tree and story data, all built from ConstructionDataParts. It then
 * runs the check against a tuning, by default the test tuning. Each planted fault must give its
 * expected summaries and a detail naming the missing event or text, with the languages it lacks.
 * Further tests show that the texts asked for follow the tuning, and that the shipped data passes
 * under its own tuning.
 */
#include "tools/koldatacheck/ConstructionDataCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/app/GameEdition.h"
#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "game/state/GameStateTuning.h"
#include "game/state/testing/TestGameState.h"
#include "tools/koldatacheck/GameTuningCheck.h"
#include "tools/koldatacheck/tests/FailureSummary.h"
#include "tools/koldatacheck/tests/GameTuningData.h"

namespace kol::impl {
namespace {

// The documents that sound and text failures are filed under.
const std::string kSounds = "xml/sfx";
const std::string kTexts = "xml/text_project";

using testing::ConstructionDataParts;

void Write(const testing::LoaderDataFolder& data, const ConstructionDataParts& parts) {
    // Two languages, so that a text present in only one is reported with the other alone, as in
    // "(DE)".
    data.WriteFrameworkSettings(
        "<Locale><Languages>EN,DE</Languages><StandardLanguage>EN</StandardLanguage></Locale>");
    // The sound events, the texts and the story data all come from the same parts, so one change
    // to the parts plants exactly one fault.
    data.WriteGameData("xml/sfx.xml", "<sfx>" + parts.SoundElements() + "</sfx>");
    testing::TextTree tree;
    parts.AddTexts(tree);
    data.WriteGameData("xml/text_project.xml", "<Texts>" + tree.Write() + "</Texts>");
    data.WriteGameData("xml/project.xml", "<project>" + parts.StoryData() + "</project>");
}

template <typename Change>
ConstructionDataParts With(Change change) {
    // Starts from the parts that match the test tuning, which pass unchanged.
    ConstructionDataParts parts = ConstructionDataParts::ForTestTuning();
    change(parts);
    return parts;
}

// If the name is not in the list, records a fatal test failure and returns without erasing, so a
// case cannot silently remove nothing. Otherwise removes every copy of the name.
void Remove(std::vector<std::string>& names, const std::string& name) {
    const auto kept = std::remove(names.begin(), names.end(), name);
    ASSERT_NE(kept, names.end()) << name;
    names.erase(kept, names.end());
}

// The data folder lives only for this call, and the check runs while it exists.
GameDataFailures Check(const ConstructionDataParts& parts, const Ombrion::GameStateTuning& tuning) {
    testing::LoaderDataFolder data;
    Write(data, parts);
    GameDataFailures failures;
    CheckConstructionData(tuning, failures);
    return failures;
}

GameDataFailures Check(const ConstructionDataParts& parts) {
    // The default case checks against a fresh test tuning.
    return Check(parts, *Ombrion::testing::MakeTestTuning());
}

TEST(ConstructionDataCheck, PassesCompleteCityData) {
    const GameDataFailures failures = Check(ConstructionDataParts::ForTestTuning());
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(Summarise(failures));
}

// One fault planted in complete data: the checker names the document and
// what is missing in it, in which languages.
TEST(ConstructionDataCheck, RefusesAMissingSoundOrText) {
    const std::string soundMissing = Summary(GameDataRule::ConstructionSoundMissing, kSounds);
    const std::string textMissing = Summary(GameDataRule::ConstructionTextMissing, kTexts);
    const struct {
        const char* what;
        ConstructionDataParts parts;
        std::vector<std::string> expected;
        std::string detailPart;
    } cases[] = {
        {"the locked building's knock",
         With([](ConstructionDataParts& p) { Remove(p.sounds, "building_locked"); }),
         {soundMissing},
         "no event \"building_locked\""},
        {"the super building's description",
         With([](ConstructionDataParts& p) { Remove(p.texts, "Buildings/building4/Description"); }),
         {textMissing},
         "no text \"Buildings/building4/Description\" (EN, DE)"},
        {"the octopus's upgraded benefit in German only",
         With([](ConstructionDataParts& p) {
             // Replaces this text's languages with English only, so its failure lists only DE.
             p.languagesOf["Benefits/Benefit_Tool2_zen_upgrade"] = "<EN>a</EN>";
         }),
         {textMissing},
         "no text \"Benefits/Benefit_Tool2_zen_upgrade\" (DE)"},
        {"the coin of the last crystal",
         With([](ConstructionDataParts& p) { Remove(p.texts, "Coins/Coin3"); }),
         {textMissing},
         "\"Coins/Coin3\""},
        {"the caption of a cost the stones do not pay",
         With([](ConstructionDataParts& p) {
             Remove(p.texts, "Screens/ConstructionUI/NotEnoughStonesLabel");
         }),
         {textMissing},
         "\"Screens/ConstructionUI/NotEnoughStonesLabel\""},
        {"the map's upgrade how-to-play",
         With([](ConstructionDataParts& p) { Remove(p.texts, "Tutorial/howtoplay_map_upgrade"); }),
         {textMissing},
         "\"Tutorial/howtoplay_map_upgrade\""},
        {"the text of the first construction story",
         With([](ConstructionDataParts& p) { Remove(p.texts, "StoryData/IntroConstruct"); }),
         {textMissing},
         "\"StoryData/IntroConstruct\""},
        {"a story without its text id",
         With([](ConstructionDataParts& p) { p.stories["Outro"] = ""; }),
         {Summary(GameDataRule::ConstructionTextMissing, "project/StoryData/Outro")},
         "no \"TextId\""},
        {"a story left out of the story data",
         With([](ConstructionDataParts& p) { p.stories.erase("LastBuilding"); }),
         {Summary(GameDataRule::ConstructionTextMissing, "project/StoryData/LastBuilding")},
         "no \"TextId\""},
        // 4 buildings x 3, 6 benefits, 4 coins, the caption, 3 how-to-play texts, 4 stories.
        {"every text in English only", With([](ConstructionDataParts& p) { p.languages = "<EN>a</EN>"; }),
         std::vector<std::string>(30, textMissing), "no text \"Buildings/building1/Name\" (DE)"},
    };
    // SCOPED_TRACE tags every expectation failing inside this iteration with the case's
    // description.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const GameDataFailures failures = Check(c.parts);
        EXPECT_EQ(Summarise(failures), c.expected);
        if (!failures.empty()) {
            EXPECT_NE(failures.front().detail.find(c.detailPart), std::string::npos)
                << failures.front().detail;
        }
    }
}

// The texts asked for follow the tuning: more buildings ask for more names,
// a city without "Gold" needs no coin texts, and a new tool benefit needs its
// own benefit texts.
TEST(ConstructionDataCheck, AsksForTheTextsTheTuningNames) {
    // With buildingsCount set to 4, the check asks for building5's three texts, one building past
    // the four the parts hold. Adding a Tool benefit for kind 4 asks for its two benefit texts,
    // all missing in both languages, in this order.
    const auto tuning = Ombrion::testing::MakeTestTuning();
    tuning->buildings.buildingsCount = 4;
    tuning->buildings.benefits.push_back({Ombrion::BuildingBenefit::Tool, 4, "Tool4"});
    const GameDataFailures failures = Check(ConstructionDataParts::ForTestTuning(), *tuning);
    std::vector<std::string> details;
    for (const GameDataFailure& failure : failures) {
        details.push_back(failure.detail);
    }
    EXPECT_EQ(details, (std::vector<std::string>{"no text \"Buildings/building5/Name\" (EN, DE)",
                                                 "no text \"Buildings/building5/Description\" (EN, DE)",
                                                 "no text \"Buildings/building5/Benefit\" (EN, DE)",
                                                 "no text \"Benefits/Benefit_Tool4_normal\" (EN, DE)",
                                                 "no text \"Benefits/Benefit_Tool4_upgrade\" (EN, DE)"}));

    const auto noGold = Ombrion::testing::MakeTestTuning();
    // Replacing the first benefit with a Tool benefit leaves the tuning without Gold. The parts
    // with all four coin texts removed must then pass.
    noGold->buildings.benefits.front() = {Ombrion::BuildingBenefit::Tool, 3, "Tool3"};
    const ConstructionDataParts noCoins = With([](ConstructionDataParts& p) {
        for (const char* coin : {"Coins/Coin1", "Coins/Coin2", "Coins/Coin3", "Coins/Coin_Upgrade"}) {
            Remove(p.texts, coin);
        }
    });
    const GameDataFailures withoutGold = Check(noCoins, *noGold);
    EXPECT_TRUE(withoutGold.empty()) << ::testing::PrintToString(Summarise(withoutGold));
}

TEST(ShippedConstructionData, HoldsTheCitysSoundsAndTexts) {
    // Points the loader at the shipped data and installs the edition before the tuning is read.
    ResourceLoader::GetInstance()->SetDataDirectory(KOL_SHIPPED_DATA_ROOT);
    GameEdition::GetInstance()->Install();
    RefCounterPtr<Ombrion::GameStateTuning> tuning;
    // ReadGameTuning returns an empty string on success, so a non-empty result is the read's error
    // and ends the test.
    ASSERT_EQ(ReadGameTuning(tuning), "");
    GameDataFailures failures;
    CheckConstructionData(*tuning, failures);
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(Summarise(failures));
    // Clears the loaded framework state so that later tests start from nothing.
    ResetFrameworkSingletons();
}

}  // namespace
}  // namespace kol::impl
