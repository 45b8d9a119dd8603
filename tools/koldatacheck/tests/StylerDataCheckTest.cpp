#include "tools/koldatacheck/StylerDataCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "tools/koldatacheck/LayoutChecker.h"
#include "tools/koldatacheck/tests/FailureSummary.h"

namespace kol::impl {
namespace {

// The location of missing-animation failures: the document, then the screen name of the animation
// library.
const std::string kAnimations = "xml/animations.xml: development/Screens/PopupTransition";
// Opens a TImage without closing it, so callers append kLight and/or "</TImage>".
constexpr const char* kBackground =
    "<TImage><Styler_Background><Source>gfx/back</Source></Styler_Background>";
constexpr const char* kLight = "<Styler_CornerTR_Light><Source>gfx/glint</Source></Styler_CornerTR_Light>";

// plain becomes BackgroundStyler's decoration and tutorial becomes TutorialBackgroundStyler's. The
// default animations hold the ani_Corner entry that a glint needs.
struct StylerData {
    // Each a decoration's objects; none: the decoration is not there.
    std::string plain;
    std::string tutorial;
    std::string animations = "<Animation><Name>ani_Corner</Name></Animation>";
    // When false, the library's ScreenName is "Other", so the PopupTransition library is absent.
    bool withAnimationsEntry = true;
};

// The popups: more layouts of "project/Popups".
GameDataFailures Check(const StylerData& parts, const std::string& popups = std::string()) {
    // Popups always holds "Styled", which names TutorialBackgroundStyler, and "Plain", which names
    // none; extra popups are appended after them.
    testing::LoaderDataFolder data;
    data.WriteFrameworkSettings("");
    std::string project =
        "<project><Popups><Styled><Styler>TutorialBackgroundStyler</Styler></Styled>"
        "<Plain/>" +
        popups + "</Popups>";
    if (!parts.plain.empty()) {
        project += "<BackgroundStyler>" + parts.plain + "</BackgroundStyler>";
    }
    if (!parts.tutorial.empty()) {
        project += "<TutorialBackgroundStyler>" + parts.tutorial + "</TutorialBackgroundStyler>";
    }
    data.WriteGameData("xml/project.xml", project + "</project>");
    data.WriteGameData("xml/animations.xml",
                       std::string("<Animations><Popup><ScreenName>") +
                           (parts.withAnimationsEntry ? "development/Screens/PopupTransition" : "Other") +
                           "</ScreenName>" + parts.animations + "</Popup></Animations>");
    // Clears the loader's cache, so each Check reads the documents just written for its own
    // folder.
    ResourceLoader::GetInstance()->ClearCache();
    GameDataFailures failures;
    CheckStylerData(failures);
    return failures;
}

TEST(StylerDataCheck, EachDecorationNeedsItsBackgroundAndItsGlintsTheirAnimation) {
    const std::string complete = std::string(kBackground) + kLight + "</TImage>";
    const std::string missing = Summary(GameDataRule::StylerDecorationMissing, kBackgroundStylerDecoration);
    const std::string animationMissing = Summary(GameDataRule::StylerAnimationMissing, kAnimations);
    struct Case {
        const char* what;
        StylerData data;
        std::vector<std::string> expected;
    };
    // A decoration fault is filed under the decoration (kBackgroundStylerDecoration). With no
    // decorations at all, the failure goes to the one layout that names a styler. A missing
    // animation is reported once per decoration with a glint, hence two failures.
    const Case cases[] = {
        {"complete", {complete, complete}, {}},
        // Only the layout that names a styler needs its decoration.
        {"no decorations",
         {"", ""},
         {Summary(GameDataRule::StylerDecorationMissing, "project/Popups/Styled")}},
        {"a background that is no picture",
         {"<TText><Styler_Background><Text>x</Text></Styler_Background></TText>", complete},
         {missing}},
        {"a background that loads on demand",
         {"<TImage><Styler_Background><Source>gfx/back</Source><LoadOnDemand>true</LoadOnDemand>"
          "</Styler_Background></TImage>",
          complete},
         {missing}},
        {"no corner animation",
         {complete, complete, "<Animation><Name>ani_Other</Name></Animation>"},
         {animationMissing, animationMissing}},
        {"no popup animations", {complete, complete, "", false}, {animationMissing, animationMissing}},
        // Without a glint the animation is not needed.
        {"no glint",
         {std::string(kBackground) + "</TImage>", std::string(kBackground) + "</TImage>", ""},
         {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Summarise(Check(c.data)), c.expected) << c.what;
    }
}

// The engine shows a screen whose styler is not registered without decoration:
// only the game's two names, letter case included, pass.
TEST(StylerDataCheck, ALayoutMayNameOnlyTheGamesStylers) {
    // Both decorations are present without a glint, so only the styler names can fail.
    const std::string complete = std::string(kBackground) + "</TImage>";
    const std::string popups =
        "<Known><Styler>BackgroundStyler</Styler></Known>"
        "<OtherCase><Styler>backgroundStyler</Styler></OtherCase>"
        "<Unknown><Styler>FancyStyler</Styler></Unknown>"
        "<Empty><Styler></Styler></Empty>";
    // Known passes, OtherCase fails on letter case alone, Unknown fails, and an empty Styler
    // element passes as naming none.
    EXPECT_EQ(
        Summarise(Check({complete, complete, ""}, popups)),
        (std::vector<std::string>{Summary(GameDataRule::StylerNotRegistered, "project/Popups/OtherCase"),
                                  Summary(GameDataRule::StylerNotRegistered, "project/Popups/Unknown")}));
}

// The decorations' pictures are checked as every layout's are.
TEST(StylerDataCheck, TheLayoutCheckWalksTheDecorations) {
    testing::LoaderDataFolder data;
    data.WriteFrameworkSettings("");
    data.WriteGameData("xml/edition.xml",
                       "<edition><OperatingSystem>Windows</OperatingSystem><FormFactor>PC</FormFactor>"
                       "<GraphicsSet>Desktop</GraphicsSet><GraphicsSets><Desktop><Source>desktop</Source>"
                       "<Scale>1</Scale></Desktop></GraphicsSets></edition>");
    data.WriteGameData("xml/project.xml",
                       "<project><Screens/><TutorialBackgroundStyler><TImage><Styler_Background>"
                       "<Source>gfx/absent</Source></Styler_Background></TImage></TutorialBackgroundStyler>"
                       "</project>");
    // BackgroundStyler and screens are absent, so the only layout walked is the tutorial
    // decoration. Its missing gfx/absent is reported like any layout's picture.
    const LayoutCheckReport report = CheckDataRoot(data.Root());
    EXPECT_EQ(report.layoutPaths, std::vector<std::string>{kTutorialBackgroundStylerDecoration});
    ASSERT_EQ(report.missing.size(), 1u);
    EXPECT_EQ(report.missing[0].name, "gfx/absent");
}

}  // namespace
}  // namespace kol::impl
