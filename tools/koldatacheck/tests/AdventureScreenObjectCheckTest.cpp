/*
 * Tests for CheckAdventureScreenObjects. Each test writes a small data folder holding a
 * project.xml with the adventure screen's markup and numbered backdrop pictures. It runs the check
 * and compares the failures, summarised as rule and document, with what is expected. A screen
 * built from the default AdventureScreenParts must pass. Each fault in a table of single planted
 * faults must give exactly its expected summaries and a first detail containing a given phrase. A
 * missing layout and an empty layout must have each gap named once, and a last test runs the check
 * over the shipped data.
 */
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
#include "tools/koldatacheck/tests/FailureSummary.h"
#include "tools/koldatacheck/tests/GameTuningData.h"

namespace kol::impl {
namespace {

// The tests compare against the same layout path the check reads.
const std::string kLayout = kAdventureScreenLayout;
// Backdrop failures are filed under the backdrop sample's path inside the layout's TObjects
// properties, not under the layout itself.
const std::string kSample = kLayout + "/Properties/TObjects/BackgroundSample";

using testing::AdventureScreenParts;

// The text with the part taken out once.
std::string Without(std::string text, const std::string& part) {
    // The part must be in the text: otherwise find gives npos and erase throws std::out_of_range.
    return text.erase(text.find(part), part.size());
}

// Writes framework settings with no locale and a project.xml whose Screens holds the given markup.
// It also writes 4x4 pictures gfx/backdrop_1 up to gfx/backdrop_<backdrops>, so passing 9 leaves
// out only gfx/backdrop_10.
void WriteData(const testing::LoaderDataFolder& data, const std::string& adventure,
               int backdrops = kAdventureBackdropCount) {
    data.WriteFrameworkSettings("");
    data.WriteGameData("xml/project.xml", "<project><Screens>" + adventure + "</Screens></project>");
    for (int number = 1; number <= backdrops; ++number) {
        testing::WriteDataPicture(data, AppendNumber("gfx/backdrop_", number),
                                  testing::MakeFilledPicture(4, 4, Color{}));
    }
}

// Starts from an empty list, so each test sees only this check's failures.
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
    // The screen markup with the fault planted in it.
    AdventureScreenParts parts;
    // How many backdrop pictures WriteData writes for this case.
    int backdrops;
    // Expected failure summaries, in order; compared as a whole vector.
    std::vector<std::string> expected;
    // Text that must occur in the first failure's detail; it is checked only when some failure was
    // reported.
    std::string detailPart;
};

// Starts from the complete default parts and applies one change, so each fault differs from a
// passing screen by that change alone.
AdventureScreenParts With(void (*change)(AdventureScreenParts&)) {
    AdventureScreenParts parts;
    change(parts);
    return parts;
}

// Every case writes all 10 backdrops except the one testing backdrops, so only the planted fault
// can fail.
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
             // Keeps the other screen objects but declares MatchHelp as a TImage. The check looks
             // it up as a TParticleEmitter and so reports it missing.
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
             // The coin is present but marked Optional, and that alone is refused.
             p.bonusAccount =
                 "<BonusAccount><TImage><Coin><Optional>true</Optional></Coin><TimeLock/></TImage>"
                 "<TText><BonusMoney/></TText><TParticleEmitter><CoinG/><NotEnoughMoney/>"
                 "</TParticleEmitter></BonusAccount>";
         }),
         10,
         {objectMissing},
         "TObject \"Coin\" is optional"},
        {"the bonus account's coin inside a panel of the account, not in its own list",
         With([](AdventureScreenParts& p) {
             // The coin is nested in an inner panel of the account. The account's objects are
             // looked up only in its own list, so this counts as missing.
             p.bonusAccount =
                 "<BonusAccount><TPanel><Inner><TImage><Coin/></TImage></Inner></TPanel><TImage><TimeLock/>"
                 "</TImage><TText><BonusMoney/></TText><TParticleEmitter><CoinG/><NotEnoughMoney/>"
                 "</TParticleEmitter></BonusAccount>";
         }),
         10,
         {objectMissing},
         "no TObject \"Coin\" in \"BonusAccount\""},
        {"a tool's price without its background",
         With([](AdventureScreenParts& p) { p.tools = Without(p.tools, "<BoltBC/>"); }),
         10,
         {objectMissing},
         "no TImage \"BoltBC\" in \"MainPart\""},
        {"an upgraded tool without its carried image",
         With([](AdventureScreenParts& p) { p.tools = Without(p.tools, "<MeteorUpgradeG/>"); }),
         10,
         {objectMissing},
         "no TImage \"MeteorUpgradeG\" in \"MainPart\""},
        {"a tool's image beside the main part instead of in it",
         With([](AdventureScreenParts& p) {
             // WaveI is taken out of the tools' markup and put as a TImage before the first
             // TPanel, beside the main part. It exists in the layout but not in "MainPart", where
             // it is looked up.
             p.tools = Without(p.tools, "<WaveI/>");
             p.tools.insert(p.tools.find("<TPanel>"), "<TImage><WaveI/></TImage>");
         }),
         10,
         {objectMissing},
         "no TImage \"WaveI\" in \"MainPart\""},
        {"the time bar's progress outside the time panel",
         With([](AdventureScreenParts& p) {
             // As with WaveI: TimeProgress exists in the layout, but only outside the "Time" panel
             // it is looked up in.
             p.time = Without(p.time, "<TimeProgress/>");
             p.screenObjects += "<TImage><TimeProgress/></TImage>";
         }),
         10,
         {objectMissing},
         "no TSpriteBase \"TimeProgress\" in \"Time\""},
        {"no sample of the resource targets' icons",
         With([](AdventureScreenParts& p) { p.resources = Without(p.resources, "<ResourceIconSample/>"); }),
         10,
         {objectMissing},
         "no section \"ResourceIconSample\" in \"Resources\""},
        {"the resource targets in a panel that loads on demand",
         With([](AdventureScreenParts& p) {
             // The panel holds every resource object, yet LoadOnDemand set to true still gives a
             // failure of its own.
             p.resources =
                 "<Resources><LoadOnDemand>true</LoadOnDemand><TImage><ResourceProgress1/>"
                 "<ResourceProgress2/><ResourceProgress3/><ResourceDone1/><ResourceDone2/>"
                 "<ResourceDone3/><MinigameProgress/></TImage></Resources>";
         }),
         10,
         {objectMissing},
         "TPanel \"Resources\" loads on demand"},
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
             // FieldLostDisappears is left out. The failure has its own rule and is filed under
             // that section's path below Properties.
             p.fieldAnimations = "<FieldAppears/><MinigameFieldAppears/><FieldSolvedDisappears/>";
         }),
         10,
         {Summary(GameDataRule::AdventureFieldAnimationMissing, kLayout + "/Properties/FieldLostDisappears")},
         "no section"},
        {"an object that copies the layout",
         With([](AdventureScreenParts& p) {
             // An object whose copy_contents names the layout itself makes the layout fail to
             // read. The check reports one AdventureScreenUnreadable failure instead of missing
             // objects.
             p.screenObjects += "<TImage><Loop copy_contents=\"" + kLayout + "\"/></TImage>";
         }),
         10,
         {Summary(GameDataRule::AdventureScreenUnreadable, kLayout)},
         kLayout},
    };
}

TEST(AdventureScreenObjectCheck, RefusesAScreenThatLacksAnObjectOrBackdrop) {
    // Each case gets a fresh data folder, so no written file carries over. An unexpected empty
    // result fails through the summary comparison alone.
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
    // Empty markup leaves no Adventure node at all. The check gives exactly one failure, "no such
    // layout", and nothing about backdrops.
    WriteData(data, "");
    const GameDataFailures failures = Check();
    EXPECT_EQ(Summarise(failures),
              std::vector<std::string>{Summary(GameDataRule::AdventureScreenObjectMissing, kLayout)});
    ASSERT_FALSE(failures.empty());
    EXPECT_EQ(failures.front().detail, "no such layout");
}

// An empty layout misses every object, each named once (a missing panel
// hides what its code would look up inside it), and the backdrop sample.
TEST(AdventureScreenObjectCheck, NamesEveryObjectOfAnEmptyLayoutOnce) {
    testing::LoaderDataFolder data;
    // An Adventure node with nothing in it, unlike the empty markup above.
    WriteData(data, "<Adventure/>");
    const GameDataFailures failures = Check();
    ASSERT_FALSE(failures.empty());
    // The backdrop failure comes after all object failures.
    EXPECT_EQ(Summarise(failures).back(), Summary(GameDataRule::AdventureBackdropMissing, kSample));
    std::vector<std::string> details;
    for (const GameDataFailure& failure : failures) {
        details.push_back(failure.detail);
    }
    // Each listed name must occur in exactly one detail. The objects looked up inside these panels
    // must not add failures that mention them again.
    for (const char* part :
         {"TPanel \"UI\"", "TPanel \"Tools\"", "TPanel \"Time\"", "TPanel \"BonusAccount\"",
          "TPanel \"Resources\"", "TParticleEmitter \"SymbolTrail\"", "TButton \"Menu\""}) {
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
    // Clears the loaded framework state so that later tests start from nothing.
    ResetFrameworkSingletons();
}

}  // namespace
}  // namespace kol::impl
