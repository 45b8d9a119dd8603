/*
 * Tests CheckPopupObjects against the engine's and the game's popup and page layouts. Documents
 * starts from the complete layouts in GameTuningData. Each fault case uses Replaced to change the
 * first occurrence of one snippet in one of the two documents, writes both into a fresh
 * LoaderDataFolder, runs the check, and expects exactly one failure with its rule, layout and
 * detail. The last test runs the same check on the shipped data, loaded through CheckDataRoot.
 */
#include "tools/koldatacheck/PopupObjectCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "tools/koldatacheck/LayoutChecker.h"
#include "tools/koldatacheck/tests/FailureSummary.h"
#include "tools/koldatacheck/tests/GameTuningData.h"

namespace kol::impl {
namespace {

// The engine's and the game's layouts of the popups and pages, complete.
struct Documents {
    // The framework document holds the engine's screens, and under Popups both the engine's popups
    // and the settings popup.
    std::string framework = "<Screens>" + testing::kCheckedFrameworkScreens + "</Screens><Popups>" +
                            testing::kCheckedFrameworkPopups + testing::kCheckedSettingsPopup + "</Popups>";
    std::string project = "<project><Popups>" + testing::kCheckedProjectPopups + "</Popups></project>";
};

GameDataFailures Check(const Documents& documents) {
    testing::LoaderDataFolder data;
    data.WriteFrameworkSettings(documents.framework);
    data.WriteGameData("xml/project.xml", documents.project);
    GameDataFailures failures;
    CheckPopupObjects(failures);
    return failures;
}

// The text with its first "from" replaced by "to"; the test fails when there is none.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // Only the first occurrence is replaced, so a snippet that appears more than once must be
    // unique in the part the case means to change.
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // When the snippet is missing, the text comes back unchanged. The check then passes, so the
    // summary comparison fails as well as the expectation above.
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(PopupObjectCheck, PassesCompleteLayouts) {
    const GameDataFailures failures = Check({});
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(Summarise(failures));
}

// One fault planted in the complete layouts, in the engine's document or the
// game's: the checker names the layout and the object or section.
TEST(PopupObjectCheck, RefusesALayoutThatLacksWhatItsCodeLooksUp) {
    // The inFramework flag picks the engine's document over the game's. Because the rule defaults
    // to PopupObjectMissing, only the self-copying story case sets a rule of its own.
    struct Fault {
        const char* what;
        bool inFramework;
        std::string from;
        std::string to;
        std::string where;
        std::string detailPart;
        GameDataRule rule = GameDataRule::PopupObjectMissing;
    };
    // The cases show what the checker demands. A TPackedImage is accepted where a TSpriteBase is
    // looked up, but a TText is not. An object must sit in its popup's own list rather than in a
    // panel. A transition without a first slide is reported as "no slide". A Story whose
    // copy_contents names itself makes the layout unreadable, and its detail names the layout.
    const Fault faults[] = {
        {"no second star on the level-solved popup", false, "<Star2/>", "", kLevelSolvedPopupLayout,
         "no TSpriteBase \"Star2\""},
        {"the level-solved popup's extra time a text, not a sprite", false,
         "<TPackedImage><ExtraTimeProgress/></TPackedImage>", "<TText><ExtraTimeProgress/></TText>",
         kLevelSolvedPopupLayout, "no TSpriteBase \"ExtraTimeProgress\""},
        {"no sample of the level-solved popup's resource icons", false,
         "<Properties><ResourceIconSample/></Properties>", "", kLevelSolvedPopupLayout,
         "no section \"Properties/ResourceIconSample\""},
        {"the level-lost popup's box in a panel, where its own list lacks it", false,
         "<TCheckBox><MoreTime/></TCheckBox>",
         "<TPanel><Box><TCheckBox><MoreTime/></TCheckBox></Box></TPanel>", kLevelLostPopupLayout,
         "no TCheckBox \"MoreTime\""},
        {"a story without its text", false, "<Story><TText><Message/></TText></Story>", "<Story/>",
         kStoryPopupLayout, "no TText \"Message\""},
        {"a tutorial without the arrow up and right", false, "<ArrowPM/>", "", kTutorialPopupLayout,
         "no TObject \"ArrowPM\""},
        {"a pause menu without the restart", false, "<Restart/>", "", kPauseMenuLayout,
         "no TButton \"Restart\""},
        {"an exit question without the way out of the program", false, "<CloseProgram/>", "",
         kExitQuestionLayout, "no TButton \"CloseProgram\""},
        {"a text input without its caption", false, "<TText><Caption/></TText>", "", kTextInputPopupLayout,
         "no TText \"Caption\""},
        {"a message popup without Yes", true, "<Yes/>", "", kMessagePopupLayout, "no TButton \"Yes\""},
        {"a new-player popup without its name field", true, "<TEdit><Edit/></TEdit>", "",
         kNewPlayerPopupLayout, "no TEdit \"Edit\""},
        {"a player list without the entries' text", true, "<TText><Entry/></TText>", "",
         kSelectPlayerPopupLayout, "no TText \"Entry\""},
        {"a scrolling resolution list without its slider", true, "<TSlider><Slider/></TSlider>", "",
         kResolutionDropdownLayout, "no TSlider \"Slider\""},
        {"how-to-play pages without the forward button", true, "<Forward/>", "", kInstructionsLayout,
         "no TButton \"Forward\""},
        {"how-to-play pages without the way out", true, "<Close/>", "", kInstructionsLayout,
         "no TButton \"Close\""},
        {"how-to-play pages with a transition and no slide", true, "<First/>", "", kInstructionsLayout,
         "no slide"},
        {"no credits", true, "<Credits/>", "", kCreditsLayout, "no such layout"},
        {"a story that copies itself", false, "<Story>",
         "<Story><TImage><Loop copy_contents=\"project/Popups/Story\"/></TImage>", kStoryPopupLayout,
         kStoryPopupLayout, GameDataRule::PopupLayoutUnreadable},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        Documents documents;
        // Documents is built anew for each case, so every fault is planted alone in complete
        // layouts.
        std::string& document = fault.inFramework ? documents.framework : documents.project;
        document = Replaced(document, fault.from, fault.to);
        const GameDataFailures failures = Check(documents);
        // EXPECT_EQ lets the loop go on after a mismatch, so front() below needs the emptiness
        // guard.
        EXPECT_EQ(Summarise(failures), std::vector<std::string>{Summary(fault.rule, fault.where)});
        if (!failures.empty()) {
            EXPECT_NE(failures.front().detail.find(fault.detailPart), std::string::npos)
                << failures.front().detail;
        }
    }
}

// A resolution list that does not scroll needs no scroll controls.
TEST(PopupObjectCheck, AsksForTheScrollControlsOnlyWhenTheResolutionListScrolls) {
    Documents documents;
    // The inner Replaced turns scrolling off, and the outer one then removes the slider. Both
    // snippets must be found, or Replaced records a failure.
    documents.framework =
        Replaced(Replaced(documents.framework, "<UseScroll>true</UseScroll>", "<UseScroll>false</UseScroll>"),
                 "<TSlider><Slider/></TSlider>", "");
    const GameDataFailures failures = Check(documents);
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(Summarise(failures));
}

TEST(ShippedGameData, HoldsWhatThePopupsAndPagesLookUp) {
    // CheckPopupObjects reads whatever data is loaded, so the shipped root must load and pass its
    // own checks first, or the test stops here.
    ASSERT_TRUE(CheckDataRoot(KOL_SHIPPED_DATA_ROOT).Passed());
    GameDataFailures failures;
    CheckPopupObjects(failures);
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(Summarise(failures));
    ResetFrameworkSingletons();
}

}  // namespace
}  // namespace kol::impl
