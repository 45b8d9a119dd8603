/*
 * Tests the main-menu check against a menu layout, the game tooltip in "xml/project", the menu
 * tooltip texts in "xml/text_project" and the menu's animations in "xml/animations". MenuParts
 * holds each replaceable piece as a string, and Write assembles all four files from them. Check
 * writes them into a fresh LoaderDataFolder and runs CheckMenuScreenObjects. One test strips the
 * walls and effect and checks which animations remain required. The other plants one fault per
 * case in a complete menu and expects a single failure of the right rule and source, with a detail
 * naming what is missing.
 */
#include "tools/koldatacheck/MenuScreenObjectCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/ui/AnimationLibrary.h"
#include "tools/koldatacheck/tests/FailureSummary.h"

namespace kol::impl {
namespace {

const std::string kMenu = kMainMenuLayout;
const std::string kTooltip = kMainMenuTooltipLayout;
// Animation failures are reported at the animations resource and the layout it serves, joined by
// ": ".
const std::string kAnimations = std::string(kAnimationsResource) + ": " + kMainMenuLayout;
// Text failures name the texts resource without its ".xml".
const std::string kTexts = "xml/text_project";

// The default content gives every piece a Source, so a name alone makes a complete object.
std::string Element(const std::string& name, const std::string& content = "<Source>gfx/a</Source>") {
    return "<" + name + ">" + content + "</" + name + ">";
}

// The parts of a complete menu, each replaceable by a test's fault.
struct MenuParts {
    // Removing any of these three buttons gives a MenuScreenObjectMissing for the menu layout.
    std::string buttons = Element("Adventure") + Element("Tournament") + Element("Freeplay");
    // Any wall in the layout asks for open_WallRightFront, even a single left wall.
    std::string walls = Element("WallLeftBack") + Element("WallLeftFront") + Element("WallRightBack") +
                        Element("WallRightFront");
    // The AdventurePE emitter asks for open_AdventureButton; without the emitter, no effect
    // animation is needed.
    std::string effect = "<TParticleEmitter>" + Element("AdventurePE") + "</TParticleEmitter>";
    // Exactly the three animations the complete menu needs: the opening's end, the walls' and the
    // effect's.
    std::vector<std::string> animations = {"open_BottomLeftPanel", "open_WallRightFront",
                                           "open_AdventureButton"};
    // The tooltip's image needs all four pieces; dropping Corner is reported at the tooltip
    // layout.
    std::string tooltipPieces = Element("Body") + Element("Right") + Element("Bottom") + Element("Corner");
    // The locale lists EN and DE, so each tooltip text needs both; clearing this leaves Freeplay
    // without German.
    std::string germanFreeplay = "<DE>Frei</DE>";

    void Write(const testing::LoaderDataFolder& data) const {
        data.WriteFrameworkSettings(
            "<Locale><Languages>EN,DE</Languages><StandardLanguage>EN</StandardLanguage></Locale><Screens>" +
            Element("MainMenu", "<TPanel><Modes><TButton>" + buttons + "</TButton>" + effect +
                                    "</Modes></TPanel><TImage>" + walls + "</TImage>") +
            "</Screens>");
        data.WriteGameData("xml/project.xml", "<project><Tooltips><TooltipGame><TImage>" + tooltipPieces +
                                                  "</TImage><TText>" + Element("Text") +
                                                  "</TText></TooltipGame></Tooltips></project>");
        data.WriteGameData("xml/text_project.xml",
                           "<Texts><OtherTooltips><Menu><Adventure><EN>A</EN><DE>A</DE></Adventure>"
                           "<Tournament><EN>T</EN><DE>T</DE></Tournament><Freeplay><EN>F</EN>" +
                               germanFreeplay + "</Freeplay></Menu></OtherTooltips></Texts>");
        std::string entry;
        for (const std::string& name : animations) {
            entry += "<Animation><Name>" + name + "</Name><Object>Exit</Object></Animation>";
        }
        // ScreenName ties the animation group to the menu layout. Every entry gets the same
        // Object, so only the names vary between tests.
        data.WriteGameData("xml/animations.xml", "<Animations><MainMenu><ScreenName>" + kMenu +
                                                     "</ScreenName>" + entry + "</MainMenu></Animations>");
    }
};

GameDataFailures Check(const MenuParts& parts) {
    testing::LoaderDataFolder data;
    parts.Write(data);
    GameDataFailures failures;
    CheckMenuScreenObjects(failures);
    return failures;
}

TEST(MenuScreenObjectCheck, PassesACompleteMenu) {
    const GameDataFailures failures = Check(MenuParts());
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(Summarise(failures));
}

// A menu without walls needs no wall animation, one without the effect no
// effect animation; the opening's end is needed all the same.
TEST(MenuScreenObjectCheck, AsksForTheAnimationsOfWhatTheLayoutHolds) {
    MenuParts bare;
    bare.walls.clear();
    bare.effect.clear();
    // With neither walls nor effect, the opening's end alone is enough and no failure is expected.
    bare.animations = {"open_BottomLeftPanel"};
    EXPECT_TRUE(Check(bare).empty());
    // Clearing it too gives one failure, since the end of the opening is needed whatever the
    // layout holds.
    bare.animations.clear();
    EXPECT_EQ(Summarise(Check(bare)),
              std::vector<std::string>{Summary(GameDataRule::MenuAnimationMissing, kAnimations)});
}

// One fault planted in a complete menu: the checker names the layout, the
// animations or the texts, and what is missing.
TEST(MenuScreenObjectCheck, RefusesAMenuThatLacksAButtonAnimationTooltipPieceOrText) {
    struct Fault {
        const char* what;
        // Each change is a captureless lambda, so it converts to this function pointer.
        void (*change)(MenuParts&);
        std::string expected;
        std::string detailPart;
    };
    const Fault faults[] = {
        {"no Freeplay button", [](MenuParts& p) { p.buttons = Element("Adventure") + Element("Tournament"); },
         Summary(GameDataRule::MenuScreenObjectMissing, kMenu), "no TButton \"Freeplay\""},
        {"no end of the opening", [](MenuParts& p) { p.animations.erase(p.animations.begin()); },
         Summary(GameDataRule::MenuAnimationMissing, kAnimations), "open_BottomLeftPanel"},
        {"walls without their animation", [](MenuParts& p) { p.animations.erase(p.animations.begin() + 1); },
         Summary(GameDataRule::MenuAnimationMissing, kAnimations), "open_WallRightFront"},
        {"one wall without the animation",
         [](MenuParts& p) {
             // Only a left wall remains, yet the missing open_WallRightFront is still reported,
             // because any wall asks for it.
             p.walls = Element("WallLeftBack");
             p.animations = {"open_BottomLeftPanel", "open_AdventureButton"};
         },
         Summary(GameDataRule::MenuAnimationMissing, kAnimations), "open_WallRightFront"},
        {"the effect without its animation", [](MenuParts& p) { p.animations.pop_back(); },
         Summary(GameDataRule::MenuAnimationMissing, kAnimations), "open_AdventureButton"},
        {"a tooltip without its corner",
         [](MenuParts& p) { p.tooltipPieces = Element("Body") + Element("Right") + Element("Bottom"); },
         Summary(GameDataRule::MenuScreenObjectMissing, kTooltip), "\"Corner\""},
        {"a tooltip text missing in German", [](MenuParts& p) { p.germanFreeplay.clear(); },
         Summary(GameDataRule::MenuTextMissing, kTexts), "OtherTooltips/Menu/Freeplay"},
    };
    for (const Fault& fault : faults) {
        MenuParts parts;
        // Each fault starts from a complete menu, so it is the only thing wrong.
        fault.change(parts);
        const GameDataFailures failures = Check(parts);
        EXPECT_EQ(Summarise(failures), std::vector<std::string>{fault.expected}) << fault.what;
        // The detail is read only when exactly one failure came back; any other count is already
        // reported by the EXPECT_EQ above.
        if (failures.size() == 1) {
            EXPECT_NE(failures[0].detail.find(fault.detailPart), std::string::npos)
                << fault.what << ": " << failures[0].detail;
        }
    }
}

}  // namespace
}  // namespace kol::impl
