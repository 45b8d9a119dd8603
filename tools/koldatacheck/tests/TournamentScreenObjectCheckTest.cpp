/*
 * Checks CheckTournamentScreenObjects. It looks for the objects and sections the tournament
 * screen, records screen and end popup need, the screen's field animations, and the backdrop
 * pictures gfx/backdrop_1 to gfx/backdrop_10. TournamentScreenParts supplies a complete project.
 * Each fault changes one part, or writes fewer backdrops, into a new folder. The summaries and the
 * first detail are then compared. The last test runs the same check on the shipped data, after
 * CheckDataRoot has read it with its edition.
 */
#include "tools/koldatacheck/TournamentScreenObjectCheck.h"

#include <gtest/gtest.h>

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

const std::string kScreen = kTournamentScreenLayout;
const std::string kPopup = kTournamentEndPopupLayout;

// The project document of the parts: the screens and the popup.
std::string ProjectOf(const testing::TournamentScreenParts& parts) {
    // Layout() and records go under Screens and popup under Popups. A cleared popup leaves Popups
    // empty, so the end popup layout does not exist.
    return "<project><Screens>" + parts.Layout() + parts.records + "</Screens><Popups>" + parts.popup +
           "</Popups></project>";
}

// Writes backdrops numbered 1 through backdrops, each a 4x4 picture filled with a default Color.
// The default 10 is the full set, and 9 leaves out gfx/backdrop_10.
void WriteData(const testing::LoaderDataFolder& data, const std::string& project, int backdrops = 10) {
    data.WriteFrameworkSettings("");
    data.WriteGameData("xml/project.xml", project);
    for (int number = 1; number <= backdrops; ++number) {
        testing::WriteDataPicture(data, AppendNumber("gfx/backdrop_", number),
                                  testing::MakeFilledPicture(4, 4, Color{}));
    }
}

// The panel's element of the name renamed, its contents kept.
std::string Renamed(std::string xml, const std::string& from, const std::string& to) {
    // Only the first opening and first closing tag are renamed. For "Highscores" to "Scores",
    // "<Highscores>" (12 chars) keeps 12-10-1 = 1 char "<" and becomes "<Scores>". "</Highscores>"
    // (13) keeps 2 chars and becomes "</Scores>".
    for (const std::string& tag : {"<" + from + ">", "</" + from + ">"}) {
        const size_t at = xml.find(tag);
        xml.replace(at, tag.size(), tag.substr(0, tag.size() - from.size() - 1) + to + ">");
    }
    return xml;
}

GameDataFailures Check() {
    GameDataFailures failures;
    // Runs against whatever data the caller's LoaderDataFolder or loaded root has set up.
    CheckTournamentScreenObjects(failures);
    return failures;
}

TEST(TournamentScreenObjectCheck, PassesACompleteScreenAndPopup) {
    testing::LoaderDataFolder data;
    WriteData(data, ProjectOf(testing::TournamentScreenParts()));
    const GameDataFailures failures = Check();
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(Summarise(failures));
}

// One fault planted in a complete screen or popup: the checker names the
// layout, section or backdrop sample, and the object or image.
TEST(TournamentScreenObjectCheck, RefusesALayoutThatLacksAnObjectSectionOrBackdrop) {
    struct Fault {
        const char* what;
        // A plain function pointer, so each fault's lambda must capture nothing.
        void (*change)(testing::TournamentScreenParts&);
        int backdrops;
        std::vector<std::string> expected;
        std::string detailPart;
    };
    const std::string screenMissing = Summary(GameDataRule::TournamentScreenObjectMissing, kScreen);
    // Each fault names its layout as the location; the detail fragment names the object, section
    // or backdrop that is missing.
    const Fault faults[] = {
        {"no highscores panel",
         [](testing::TournamentScreenParts& p) {
             p.highscores = Renamed(p.highscores, "Highscores", "Scores");
         },
         10,
         {screenMissing},
         "no TPanel \"Highscores\" in project/Screens/Tournament"},
        {"no pattern of the bonus trail",
         [](testing::TournamentScreenParts& p) {
             p.screenObjects =
                 "<TButton><Menu/></TButton><TParticleEmitter><SymbolTrail/>"
                 "</TParticleEmitter>";
         },
         10,
         {screenMissing},
         "TParticleEmitter \"BonusTrail\""},
        {"no score text in the popup",
         [](testing::TournamentScreenParts& p) {
             p.popup = "<TournamentEnd><TPanel>" + testing::HighscoresPanelWithLines() +
                       "</TPanel></TournamentEnd>";
         },
         10,
         {Summary(GameDataRule::TournamentScreenObjectMissing, kPopup)},
         "no TText \"Score\""},
        {"no empty line's score in the popup's highscores",
         [](testing::TournamentScreenParts& p) {
             const std::string lines = testing::HighscoresPanelWithLines();
             const std::string score = "<ScoreEmpty/>";
             p.popup = "<TournamentEnd><TPanel>" + lines.substr(0, lines.find(score)) +
                       lines.substr(lines.find(score) + score.size()) +
                       "</TPanel><TText><Score/></TText></TournamentEnd>";
         },
         10,
         {Summary(GameDataRule::TournamentScreenObjectMissing, kPopup)},
         "no TText \"ScoreEmpty\""},
        {"no lines' panel in the screen's highscores",
         [](testing::TournamentScreenParts& p) { p.highscores = Renamed(p.highscores, "Entries", "Lines"); },
         10,
         {screenMissing},
         "no TPanel \"Entries\""},
        {"no back of the active player's rows in the records screen",
         [](testing::TournamentScreenParts& p) {
             p.records =
                 "<Records><TPackedImage><Item/><ItemBefore/></TPackedImage><TText><Rank/><Name/><Score/>"
                 "</TText></Records>";
         },
         10,
         {Summary(GameDataRule::TournamentScreenObjectMissing, kRecordsScreenLayout)},
         "no TPackedImage \"ItemActive\""},
        {"no popup at all",
         [](testing::TournamentScreenParts& p) { p.popup.clear(); },
         10,
         {Summary(GameDataRule::TournamentScreenObjectMissing, kPopup)},
         "no such layout"},
        {"no take-down of a solved board",
         [](testing::TournamentScreenParts& p) {
             p.fieldAnimations = "<FieldAppears/><FieldLostDisappears/>";
         },
         10,
         {Summary(GameDataRule::TournamentFieldAnimationMissing,
                  kScreen + "/Properties/FieldSolvedDisappears")},
         "no section"},
        {"the tenth backdrop missing",
         [](testing::TournamentScreenParts&) {},
         9,
         {Summary(GameDataRule::TournamentBackdropMissing,
                  kScreen + "/Properties/TObjects/BackgroundSample")},
         "\"gfx/backdrop_10\""},
        {"a popup object that copies the popup",
         [](testing::TournamentScreenParts& p) {
             // The Loop image copies the contents of the popup that holds it. That failure is
             // filed as TournamentScreenUnreadable, not as a missing object.
             p.popup = "<TournamentEnd><TPanel>" + testing::HighscoresPanelWithLines() +
                       "</TPanel><TText><Score/></TText><TImage><Loop "
                       "copy_contents=\"project/Popups/TournamentEnd\"/></TImage></TournamentEnd>";
         },
         10,
         {Summary(GameDataRule::TournamentScreenUnreadable, kPopup)},
         kPopup},
    };
    for (const Fault& fault : faults) {
        // Each fault starts from default parts and a new folder, so only its own change is tested.
        testing::TournamentScreenParts parts;
        fault.change(parts);
        testing::LoaderDataFolder data;
        WriteData(data, ProjectOf(parts), fault.backdrops);
        const GameDataFailures failures = Check();
        EXPECT_EQ(Summarise(failures), fault.expected) << fault.what;
        if (!failures.empty()) {
            EXPECT_NE(failures.front().detail.find(fault.detailPart), std::string::npos)
                << fault.what << ": " << failures.front().detail;
        }
    }
}

TEST(ShippedGameData, HoldsTheTournamentScreensObjectsAndBackdrops) {
    // Reads the shipped data with its edition's graphics set, where the backdrops are packed.
    ASSERT_TRUE(CheckDataRoot(KOL_SHIPPED_DATA_ROOT).Passed());
    const GameDataFailures failures = Check();
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(Summarise(failures));
    // Resets the framework singletons once the shipped data has been checked, leaving later tests
    // without its state.
    ResetFrameworkSingletons();
}

}  // namespace
}  // namespace kol::impl
