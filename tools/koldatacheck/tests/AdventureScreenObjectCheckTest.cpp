#include "tools/koldatacheck/AdventureScreenObjectCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/ui/testing/TestArt.h"
#include "tools/koldatacheck/LayoutChecker.h"
#include "tools/koldatacheck/tests/GameTuningData.h"

namespace kol::impl {
namespace {

const std::string kLayout = kAdventureScreenLayout;
const std::string kSample = kLayout + "/Properties/TObjects/BackgroundSample";

std::string Summary(GameDataRule rule, const std::string& where) {
    return where + ": " + DescribeRule(rule);
}

std::vector<std::string> Summarise(const GameDataFailures& failures) {
    std::vector<std::string> lines;
    for (const GameDataFailure& failure : failures) {
        lines.push_back(Summary(failure.rule, failure.where));
    }
    return lines;
}

using testing::AdventureScreenParts;

void WriteData(const testing::LoaderDataFolder& data, const std::string& adventure,
               int backdrops = kAdventureBackdropCount) {
    data.WriteFrameworkSettings("");
    data.WriteGameData("xml/project.xml", "<project><Screens>" + adventure + "</Screens></project>");
    for (int number = 1; number <= backdrops; ++number) {
        testing::WriteDataPicture(data, AppendNumber("gfx/backdrop_", number),
                                  testing::MakeFilledPicture(4, 4, Color{}));
    }
}

GameDataFailures Check() {
    GameDataFailures failures;
    CheckAdventureScreenObjects(failures);
    return failures;
}

TEST(AdventureScreenObjectCheck, PassesACompleteScreen) {
    testing::LoaderDataFolder data;
    WriteData(data, AdventureScreenParts().Layout());
    const GameDataFailures failures = Check();
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(Summarise(failures));
}

// One fault planted in a complete screen: the checker names the layout, or
// the backdrop sample, and the object or image.
struct ScreenFault {
    const char* what;
    AdventureScreenParts parts;
    int backdrops;
    std::vector<std::string> expected;
    std::string detailPart;
};

AdventureScreenParts With(void (*change)(AdventureScreenParts&)) {
    AdventureScreenParts parts;
    change(parts);
    return parts;
}

std::vector<ScreenFault> ScreenFaults() {
    const std::string objectMissing = Summary(GameDataRule::AdventureScreenObjectMissing, kLayout);
    const std::string backdropMissing = Summary(GameDataRule::AdventureBackdropMissing, kSample);
    return {
        {"no stone image for the stone drawer",
         With([](AdventureScreenParts& p) { p.tileAwards = "<TileAwards/>"; }),
         10,
         {objectMissing},
         "no TImage \"Stone\" in project/Screens/Adventure"},
        {"the first move's hint of another type",
         With([](AdventureScreenParts& p) {
             p.screenObjects =
                 "<TButton><Menu/></TButton><TText><LevelIndex/></TText>"
                 "<TParticleEmitter><SymbolTrail/><BonusTrail/></TParticleEmitter>"
                 "<TImage><MatchHelp/></TImage>";
         }),
         10,
         {objectMissing},
         "no TParticleEmitter \"MatchHelp\" in project/Screens/Adventure"},
        {"the bonus account's coin optional",
         With([](AdventureScreenParts& p) {
             p.bonusAccount =
                 "<BonusAccount><TImage><Coin><Optional>true</Optional></Coin><TimeLock/></TImage>"
                 "<TText><BonusMoney/></TText><TParticleEmitter><CoinG/><NotEnoughMoney/>"
                 "</TParticleEmitter></BonusAccount>";
         }),
         10,
         {objectMissing},
         "TImage \"Coin\" is optional"},
        {"the resource targets in a panel that loads on demand", With([](AdventureScreenParts& p) {
             p.resources =
                 "<Resources><LoadOnDemand>true</LoadOnDemand><TImage><ResourceProgress1/>"
                 "<ResourceProgress2/><ResourceProgress3/><ResourceDone1/><ResourceDone2/>"
                 "<ResourceDone3/><MinigameProgress/></TImage></Resources>";
         }),
         10, std::vector<std::string>(8, objectMissing), "TPanel \"Resources\" loads on demand"},
        {"the tenth backdrop missing", AdventureScreenParts(), 9, {backdropMissing}, "\"gfx/backdrop_10\""},
        {"no backdrop sample",
         With([](AdventureScreenParts& p) { p.backdrop.clear(); }),
         10,
         {backdropMissing},
         "no backdrop sample"},
        {"a backdrop sample without source",
         With([](AdventureScreenParts& p) { p.backdrop = "<TObjects><BackgroundSample/></TObjects>"; }),
         10,
         {backdropMissing},
         "no Source"},
        {"no take-down of a lost board",
         With([](AdventureScreenParts& p) {
             p.fieldAnimations = "<FieldAppears/><MinigameFieldAppears/><FieldSolvedDisappears/>";
         }),
         10,
         {Summary(GameDataRule::AdventureFieldAnimationMissing, kLayout + "/Properties/FieldLostDisappears")},
         "no section"},
        {"an object that copies the layout",
         With([](AdventureScreenParts& p) {
             p.screenObjects += "<TImage><Loop copy_contents=\"" + kLayout + "\"/></TImage>";
         }),
         10,
         {Summary(GameDataRule::AdventureScreenUnreadable, kLayout)},
         kLayout},
    };
}

TEST(AdventureScreenObjectCheck, RefusesAScreenThatLacksAnObjectOrBackdrop) {
    for (const ScreenFault& fault : ScreenFaults()) {
        testing::LoaderDataFolder data;
        WriteData(data, fault.parts.Layout(), fault.backdrops);
        const GameDataFailures failures = Check();
        EXPECT_EQ(Summarise(failures), fault.expected) << fault.what;
        if (!failures.empty()) {
            EXPECT_NE(failures.front().detail.find(fault.detailPart), std::string::npos)
                << fault.what << ": " << failures.front().detail;
        }
    }
}

TEST(AdventureScreenObjectCheck, NamesAMissingLayoutOnce) {
    testing::LoaderDataFolder data;
    WriteData(data, "");
    const GameDataFailures failures = Check();
    EXPECT_EQ(Summarise(failures),
              std::vector<std::string>{Summary(GameDataRule::AdventureScreenObjectMissing, kLayout)});
    ASSERT_FALSE(failures.empty());
    EXPECT_EQ(failures.front().detail, "no such layout");
}

// An empty layout misses every object, each named once, and the backdrop sample.
TEST(AdventureScreenObjectCheck, NamesEveryObjectOfAnEmptyLayoutOnce) {
    testing::LoaderDataFolder data;
    WriteData(data, "<Adventure/>");
    const GameDataFailures failures = Check();
    ASSERT_FALSE(failures.empty());
    EXPECT_EQ(Summarise(failures).back(), Summary(GameDataRule::AdventureBackdropMissing, kSample));
    std::vector<std::string> details;
    for (const GameDataFailure& failure : failures) {
        details.push_back(failure.detail);
    }
    for (const char* part :
         {"TPanel \"UI\"", "TPanel \"Tools\"", "TImage \"MeteorUpgradeI\"", "TText \"BreaktileC\"",
          "TParticleEmitter \"SymbolTrail\"", "TButton \"Menu\""}) {
        EXPECT_EQ(
            std::count_if(details.begin(), details.end(),
                          [&](const std::string& detail) { return detail.find(part) != std::string::npos; }),
            1)
            << part;
    }
}

TEST(ShippedGameData, HoldsTheAdventureScreensObjectsAndBackdrops) {
    // Reads the shipped data with its edition's graphics set, where the backdrops are packed.
    ASSERT_TRUE(CheckDataRoot(KOL_SHIPPED_DATA_ROOT).Passed());
    const GameDataFailures failures = Check();
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(Summarise(failures));
    ResetFrameworkSingletons();
}

}  // namespace
}  // namespace kol::impl
