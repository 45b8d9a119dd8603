/*
 * Tests the play-mode object check by writing a settings popup layout and a timed-mode question
 * layout into a LoaderDataFolder, running CheckPlayModeObjects on the loaded data, and comparing
 * the failures it collects with a summary of rule and place. Layouts holds complete documents by
 * default, and each fault case swaps in a faulty version of one of them. Check builds its own data
 * folder on every call, so cases share no data.
 */
#include "tools/koldatacheck/PlayModeObjectCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "tools/koldatacheck/tests/FailureSummary.h"

namespace kol::impl {
namespace {

// The complete mode panel is a TPanel named ModePanel that holds both background images and both
// mode buttons. Each fault below removes or moves one of these pieces.
constexpr const char kCompletePanel[] =
    "<TPanel><ModePanel><TImage><ModeBackgroundTimed/><ModeBackgroundZen/></TImage>"
    "<TButton><TimedMode/><ZenMode/></TButton></ModePanel></TPanel>";
// These are the buttons the settings popup lists as known. The "zen button not known" case lists
// only TimedMode and is refused under PlayModeButtonClosesSettings.
constexpr const char kKnownButtons[] =
    "<Properties><KnownButtons>OK,TimedMode,ZenMode</KnownButtons></Properties>";
// The timed-mode question popup with its two answer buttons, Timed and Zen.
constexpr const char kCompleteQuestion[] = "<TimedMode><TButton><Timed/><Zen/></TButton></TimedMode>";

// The default members are complete. A designated initialiser in a fault row replaces just one of
// them, so the other stays complete.
struct Layouts {
    std::string settings = std::string("<Settings>") + kKnownButtons + kCompletePanel + "</Settings>";
    std::string question = kCompleteQuestion;
};

GameDataFailures Check(const Layouts& layouts) {
    testing::LoaderDataFolder data;
    // The settings layout goes under Popups in the framework settings. The question goes under
    // project/Popups of xml/project.xml, which is where the checker looks for each.
    data.WriteFrameworkSettings("<Popups>" + layouts.settings + "</Popups>");
    data.WriteGameData("xml/project.xml", "<project><Popups>" + layouts.question + "</Popups></project>");
    GameDataFailures failures;
    // The checker takes only the failure list, so it reads the layouts from the data written
    // above, which must stay alive until it returns.
    CheckPlayModeObjects(failures);
    return failures;
}

TEST(PlayModeObjectCheck, PassesCompleteLayoutsAlsoWithTheModePanelInsideAnotherPanel) {
    // The streamed message is only evaluated when the expectation fails, so the second Check runs
    // only then, to print what went wrong.
    EXPECT_TRUE(Check({}).empty()) << ::testing::PrintToString(Summarise(Check({})));
    Layouts nested;
    // Here the mode panel is nested inside an Options panel, and it is still accepted: the checker
    // finds ModePanel below other panels.
    nested.settings = std::string("<Settings>") + kKnownButtons + "<TPanel><Options>" + kCompletePanel +
                      "</Options></TPanel></Settings>";
    const GameDataFailures failures = Check(nested);
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(Summarise(failures));
}

// One fault planted in complete layouts: the checker names the rule, the
// place and the object or key.
TEST(PlayModeObjectCheck, RefusesALayoutThatLacksAModeObjectOrLetsAModeButtonClose) {
    // The what field is the trace label. The where field is the place the summary must name, and
    // detailPart is text the first failure's detail must contain.
    struct Fault {
        const char* what;
        Layouts layouts;
        std::string where;
        GameDataRule rule;
        std::string detailPart;
    };
    // Faults inside the panel are reported at the panel's path, while a missing panel is reported
    // at the layout itself.
    const std::string panelPath = std::string(kSettingsPopupLayout) + "/TPanel/ModePanel";
    // An object outside ModePanel, or inside a panel nested in it, does not count. For example,
    // the TimedMode button in Inner yields "no TButton "TimedMode"". An empty question leaves
    // project/Popups without the layout, which is reported as "no such layout".
    const Fault faults[] = {
        {"no mode panel",
         {.settings = std::string("<Settings>") + kKnownButtons + "</Settings>"},
         kSettingsPopupLayout,
         GameDataRule::PlayModeObjectMissing,
         "no TPanel \"ModePanel\""},
        {"the zen background outside the panel",
         {.settings = std::string("<Settings>") + kKnownButtons +
                      "<TImage><ModeBackgroundZen/></TImage><TPanel><ModePanel><TImage><ModeBackgroundTimed/>"
                      "</TImage><TButton><TimedMode/><ZenMode/></TButton></ModePanel></TPanel></Settings>"},
         panelPath,
         GameDataRule::PlayModeObjectMissing,
         "no TImage \"ModeBackgroundZen\""},
        {"the timed button one panel deeper",
         {.settings = std::string("<Settings>") + kKnownButtons +
                      "<TPanel><ModePanel><TImage><ModeBackgroundTimed/><ModeBackgroundZen/></TImage>"
                      "<TButton><ZenMode/></TButton><TPanel><Inner><TButton><TimedMode/></TButton></Inner>"
                      "</TPanel></ModePanel></TPanel></Settings>"},
         panelPath,
         GameDataRule::PlayModeObjectMissing,
         "no TButton \"TimedMode\""},
        {"the zen button not known",
         {.settings =
              std::string("<Settings><Properties><KnownButtons>TimedMode</KnownButtons></Properties>") +
              kCompletePanel + "</Settings>"},
         std::string(kSettingsPopupLayout) + "/Properties/KnownButtons",
         GameDataRule::PlayModeButtonClosesSettings,
         "\"ZenMode\" is not listed"},
        {"no zen answer to the question",
         {.question = "<TimedMode><TButton><Timed/></TButton></TimedMode>"},
         kTimedModePopupLayout,
         GameDataRule::PlayModeObjectMissing,
         "TButton \"Zen\""},
        {"no question at all",
         {.question = ""},
         kTimedModePopupLayout,
         GameDataRule::PlayModeObjectMissing,
         "no such layout"},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        const GameDataFailures failures = Check(fault.layouts);
        // A mismatch ends the test, so front() below is only reached when there is exactly one
        // failure.
        ASSERT_EQ(Summarise(failures), std::vector<std::string>{Summary(fault.rule, fault.where)});
        EXPECT_NE(failures.front().detail.find(fault.detailPart), std::string::npos)
            << failures.front().detail;
    }
}

}  // namespace
}  // namespace kol::impl
