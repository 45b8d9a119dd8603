#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/base/testing/ProgramRunner.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/ui/testing/TestArt.h"
#include "tools/koldatacheck/LayoutChecker.h"
#include "tools/koldatacheck/tests/GameTuningData.h"

namespace kol::impl {
namespace {

// A data root in the shape the build lays out: the desktop edition (graphics
// set folder "desktop"), English and German, and one of each resource a
// layout can name.
class LayoutCheckerTest : public ::testing::Test {
protected:
    LayoutCheckerTest() {
        data.WriteGameData("xml/edition.xml",
                           "<edition><OperatingSystem>Windows</OperatingSystem><FormFactor>PC</FormFactor>"
                           "<GraphicsSet>Desktop</GraphicsSet><GraphicsSets><Desktop><Source>desktop</Source>"
                           "<Scale>1</Scale></Desktop></GraphicsSets></edition>");
        for (const char* image : {"logo", "box_true_s", "box_false_s", "half_true_s", "caret", "wall"}) {
            testing::WriteDataPicture(data, std::string("gfx/desktop/") + image,
                                      testing::MakeFilledPicture(4, 4, Color{}));
        }
        // Wide enough for its caption "OK".
        testing::WriteDataPicture(data, "gfx/desktop/button_s", testing::MakeFilledPicture(40, 20, Color{}));
        for (const std::string& picture : testing::kCheckedCityPictures) {
            testing::WriteDataPicture(data, "gfx/desktop/" + picture,
                                      testing::MakeFilledPicture(4, 4, Color{}));
        }
        // The backdrops of the checked game data's adventure screen.
        for (int number = 1; number <= 10; ++number) {
            testing::WriteDataPicture(data, "gfx/desktop/backdrop_" + std::to_string(number),
                                      testing::MakeFilledPicture(4, 4, Color{}));
        }
        data.WriteGameData("gfx_packed/desktop/quads.xml",
                           "<quads><Image><Source>gfx/desktop/sky</Source><Atlas>pages</Atlas>"
                           "<PackedRects>4 4 1 (0 1 (0 0 0 4 0 4))</PackedRects></Image>"
                           "<Image><Source>gfx/desktop/moon</Source><Atlas>moon_page</Atlas>"
                           "<PackedRects>4 4 1 (0 1 (0 0 0 4 0 4))</PackedRects></Image></quads>");
        // The moon's atlas picture is stored in capitals.
        testing::WriteDataPicture(data, "gfx_packed/desktop/Moon_Page",
                                  testing::MakeFilledPicture(4, 4, Color{}));
        data.WriteGameData("gfx/common/fonts/Sans.xml", "<Sans><ALL><Source>Sans.ttf</Source></ALL></Sans>");
        // A legacy font lies in the graphics set's folder.
        testing::WriteBoxFont(data, "Boxes", testing::PrintableAsciiCharacters(), 8, 12);
        const std::filesystem::path plain = std::filesystem::path(data.Root()) / "GameData/gfx";
        std::filesystem::rename(plain / "fonts", plain / "desktop/fonts");
        data.WriteFrameworkTexts(
            "<Screens><Menu><Title><EN>Ombrion</EN><DE>Ombrion</DE></Title>"
            "<Hint><EN>Only in English</EN></Hint></Menu></Screens>" +
            testing::CheckedFrameworkTextElements({{"Common/Ok", "<EN>OK</EN><DE>OK</DE>"}}));
    }

    // The framework settings with the languages, the given layouts, the
    // particle emitters' defaults and any further elements.
    void WriteLayouts(const std::string& screens, const std::string& popups = std::string(),
                      const std::string& more = std::string()) const {
        data.WriteFrameworkSettings(
            "<Locale><Languages>EN,DE</Languages><StandardLanguage>EN</StandardLanguage>"
            "</Locale><Screens>" +
            screens + "</Screens><Popups>" + popups + "</Popups>" + testing::kCheckedEmitterDefaults + more);
    }

    LayoutCheckReport Check() const { return CheckDataRoot(data.Root()); }

    testing::LoaderDataFolder data;
};

// A screen and a popup that name one of everything, each of it present.
const char* const kCompleteScreen =
    "<Menu>"
    "<TImage><Logo><Source>gfx/logo</Source></Logo></TImage>"
    "<TPackedImage><Sky><Source>gfx/sky</Source></Sky><Wall><Source>gfx/wall</Source></Wall></TPackedImage>"
    "<TText><Title><Source>Sans,FFFFFF</Source><TextId>Screens/Menu/Title</TextId></Title>"
    "<Shared><Source>Boxes</Source><TextId>framework/Common/Ok</TextId></Shared></TText>"
    "<TButton><Play><Source>gfx/button</Source><Caption><Source>Boxes,FFE45C</Source>"
    "<PressedFont>Sans</PressedFont><TextId>Common/Ok</TextId></Caption></Play></TButton>"
    "<TCheckBox><Music><Source>gfx/box</Source></Music></TCheckBox>"
    "<TPanel><Frame><TObjects><TImage><Inner><Source>gfx/logo</Source></Inner></TImage></TObjects>"
    "</Frame></TPanel>"
    "</Menu>";
const char* const kCompletePopup =
    "<Ask><TEdit><Name><Source>Sans</Source><Cursor><Source>gfx/caret</Source></Cursor></Name></TEdit>"
    "<TSlider><Volume><Source>gfx/button</Source></Volume></TSlider>"
    "<TMessage><Sure><SourceImage>gfx/logo</SourceImage><Header><TextId>framework/Common/Ok</TextId></Header>"
    "</Sure></TMessage></Ask>";

TEST_F(LayoutCheckerTest, LayoutsWhoseNamesAllResolvePass) {
    WriteLayouts(kCompleteScreen, kCompletePopup);

    const LayoutCheckReport report = Check();

    for (const MissingResource& missing : report.missing) {
        ADD_FAILURE() << DescribeMissing(missing);
    }
    EXPECT_TRUE(report.unreadable.empty());
    EXPECT_TRUE(report.Passed());
    EXPECT_EQ(report.layoutPaths,
              (std::vector<std::string>{"framework/Screens/Menu", "framework/Popups/Ask"}));
}

struct MissingCase {
    const char* what;
    const char* layout;  // the objects of the screen "Broken"
    const char* more;    // further framework settings
    const char* objectPath;
    const char* key;
    NamedResourceKind kind;
    const char* name;
    std::vector<std::string> languages;
};

const std::vector<std::string> kBoth = {"EN", "DE"};

const MissingCase kMissingCases[] = {
    {"image", "<TImage><Logo><Source>gfx/gone</Source></Logo></TImage>", "", "TImage/Logo", "Source{ff}",
     NamedResourceKind::Image, "gfx/gone", kBoth},
    {"button's normal look", "<TButton><Go><Source>gfx/logo</Source></Go></TButton>", "", "TButton/Go",
     "Source{ff}", NamedResourceKind::Image, "gfx/logo_s", kBoth},
    {"check box's unchecked look", "<TCheckBox><Box><Source>gfx/half</Source></Box></TCheckBox>", "",
     "TCheckBox/Box", "Source{ff}", NamedResourceKind::Image, "gfx/half_false_s", kBoth},
    {"packed image", "<TPackedImage><Sky><Source>gfx/night</Source></Sky></TPackedImage>", "",
     "TPackedImage/Sky", "Source{ff}", NamedResourceKind::PackedImage, "gfx/night", kBoth},
    {"text's font", "<TText><Title><Source>Serif,FFFFFF</Source></Title></TText>", "", "TText/Title",
     "Source{ff}", NamedResourceKind::Font, "Serif", kBoth},
    {"caption's pressed font",
     "<TButton><Go><Source>gfx/button</Source><Caption><Source>Sans</Source><PressedFont>Bold</PressedFont>"
     "</Caption></Go></TButton>",
     "", "TButton/Go", "Caption/PressedFont{ff}", NamedResourceKind::Font, "Bold", kBoth},
    {"edit's cursor image",
     "<TEdit><Name><Source>Sans</Source><Cursor><Source>gfx/bar</Source></Cursor></Name></TEdit>", "",
     "TEdit/Name", "Cursor/Source{ff}", NamedResourceKind::Image, "gfx/bar", kBoth},
    {"text id", "<TText><Title><Source>Sans</Source><TextId>Screens/Menu/Subtitle</TextId></Title></TText>",
     "", "TText/Title", "TextId{ff}", NamedResourceKind::TextId, "framework/Screens/Menu/Subtitle", kBoth},
    {"text id of one language",
     "<TText><Title><Source>Sans</Source><TextId>Screens/Menu/Hint</TextId></Title></TText>",
     "",
     "TText/Title",
     "TextId{ff}",
     NamedResourceKind::TextId,
     "framework/Screens/Menu/Hint",
     {"DE"}},
    {"caption's text id",
     "<TButton><Go><Source>gfx/button</Source><Caption><Source>Sans</Source><TextId>Common/Cancel</TextId>"
     "</Caption></Go></TButton>",
     "", "TButton/Go", "Caption/TextId{ff}", NamedResourceKind::TextId, "framework/Common/Cancel", kBoth},
    {"message's text id",
     "<TMessage><Ask><Header><TextId>framework/Common/Sure</TextId></Header></Ask></TMessage>", "",
     "TMessage/Ask", "Header/TextId{ff}", NamedResourceKind::QualifiedId, "framework/Common/Sure", kBoth},
    {"image inside a panel",
     "<TPanel><Frame><TImage><Inner><Source>gfx/gone</Source></Inner></TImage></Frame></TPanel>", "",
     "TPanel/Frame/TImage/Inner", "Source{ff}", NamedResourceKind::Image, "gfx/gone", kBoth},
    {"image inside a group",
     "<TObjects><Top><TImage><Logo><Source>gfx/gone</Source></Logo></TImage></Top></TObjects>", "",
     "TObjects/Top/TImage/Logo", "Source{ff}", NamedResourceKind::Image, "gfx/gone", kBoth},
    {"image of the group's defaults", "<TImage><TImage><Source>gfx/gone</Source></TImage><Logo/></TImage>",
     "", "TImage/Logo", "Source{ff}", NamedResourceKind::Image, "gfx/gone", kBoth},
    {"image of the type's defaults", "<TButton><Go/></TButton>",
     "<TButton><Source>gfx/round</Source></TButton>", "TButton/Go", "Source{ff}", NamedResourceKind::Image,
     "gfx/round_s", kBoth},
};

TEST_F(LayoutCheckerTest, EachMissingNameIsReportedWithItsLayoutObjectAndKey) {
    for (const MissingCase& test : kMissingCases) {
        SCOPED_TRACE(test.what);
        WriteLayouts(kCompleteScreen + std::string("<Broken>") + test.layout + "</Broken>", kCompletePopup,
                     test.more);

        const LayoutCheckReport report = Check();

        EXPECT_FALSE(report.Passed());
        ASSERT_EQ(report.missing.size(), 1u);
        const MissingResource& missing = report.missing.front();
        EXPECT_EQ(missing.layoutPath, "framework/Screens/Broken");
        EXPECT_EQ(missing.objectPath, std::string("framework/Screens/Broken/") + test.objectPath);
        EXPECT_EQ(missing.key, test.key);
        EXPECT_EQ(missing.kind, test.kind);
        EXPECT_EQ(missing.name, test.name);
        EXPECT_EQ(missing.languages, test.languages);
    }
}

// The engine finds an image stored under a name of another letter case; a
// file system that tells letter case apart would not, so it is named with
// where it is stored, for an image and for a packed image read as a file.
TEST_F(LayoutCheckerTest, AnImageStoredInAnotherLetterCaseIsNamedWithItsStoredName) {
    WriteLayouts(
        "<Broken><TImage><Logo><Source>gfx/Logo</Source></Logo></TImage>"
        "<TPackedImage><Wall><Source>gfx/WALL</Source></Wall></TPackedImage></Broken>");

    const LayoutCheckReport report = Check();

    ASSERT_EQ(report.missing.size(), 2u);
    EXPECT_EQ(report.missing[0].storedAs, "GameData/gfx/desktop/logo.png");
    EXPECT_EQ(
        DescribeMissing(report.missing[0]),
        "framework/Screens/Broken: framework/Screens/Broken/TImage/Logo Source{ff}: letter case differs: "
        "image \"gfx/Logo\" stored as GameData/gfx/desktop/logo.png (EN, DE)");
    EXPECT_EQ(DescribeMissing(report.missing[1]),
              "framework/Screens/Broken: framework/Screens/Broken/TPackedImage/Wall Source{ff}: letter case "
              "differs: packed image \"gfx/WALL\" stored as GameData/gfx/desktop/wall.png (EN, DE)");
}

// A font's file and a packed image's atlas picture are opened by the names
// the layout and the atlas index give.
TEST_F(LayoutCheckerTest, AFontOrAtlasStoredInAnotherLetterCaseIsNamedWithItsStoredName) {
    WriteLayouts(
        "<Broken><TText><Title><Source>sans,FFFFFF</Source><TextId>Screens/Menu/Title</TextId></Title>"
        "<Shared><Source>boxes</Source><TextId>framework/Common/Ok</TextId></Shared></TText>"
        "<TPackedImage><Moon><Source>gfx/moon</Source></Moon></TPackedImage></Broken>");

    const LayoutCheckReport report = Check();

    std::vector<std::string> described;
    for (const MissingResource& missing : report.missing) {
        described.push_back(DescribeMissing(missing));
    }
    const std::string broken = "framework/Screens/Broken: framework/Screens/Broken/";
    EXPECT_EQ(
        described,
        (std::vector<std::string>{
            broken + "TPackedImage/Moon Source{ff}: letter case differs: packed image \"gfx/moon\" stored as "
                     "GameData/gfx_packed/desktop/Moon_Page.png (EN, DE)",
            broken + "TText/Shared Source{ff}: letter case differs: font \"boxes\" stored as "
                     "GameData/gfx/desktop/fonts/Boxes.txt (EN, DE)",
            broken + "TText/Title Source{ff}: letter case differs: font \"sans\" stored as "
                     "GameData/gfx/common/fonts/Sans.xml (EN, DE)",
        }));
}

TEST_F(LayoutCheckerTest, ACopiedObjectIsReportedUnderTheLayoutThatCopiesIt) {
    WriteLayouts("<Broken><TImage><Logo copy_contents=\"framework/Shared/Logo\"/></TImage></Broken>", "",
                 "<Shared><Logo><Source>gfx/gone</Source></Logo></Shared>");

    const LayoutCheckReport report = Check();

    ASSERT_EQ(report.missing.size(), 1u);
    EXPECT_EQ(report.missing.front().layoutPath, "framework/Screens/Broken");
    EXPECT_EQ(report.missing.front().objectPath, "framework/Shared/Logo");
    EXPECT_EQ(
        DescribeMissing(report.missing.front()),
        "framework/Screens/Broken: framework/Shared/Logo Source{ff}: missing image \"gfx/gone\" (EN, DE)");
}

// The city's side panels complete the "TextId" of their benefit texts with a
// benefit key: there it names no text of its own and is not looked up, while
// any other text's is, in their layout and elsewhere.
TEST_F(LayoutCheckerTest, LeavesTheSidePanelsBenefitTextPrefixesToTheirCode) {
    WriteLayouts(kCompleteScreen);
    data.WriteGameData(
        "xml/text_project.xml",
        "<Texts><Benefits><Benefit_Tool1_normal><EN>Hammer</EN><DE>Hammer</DE></Benefit_Tool1_normal>"
        "</Benefits></Texts>");
    const std::string prefixed = "<Source>Sans</Source><TextId>Benefits/Benefit_</TextId>";
    data.WriteGameData("xml/project.xml",
                       "<project><Screens><ConstructionUI><TPanel><BuildPanel><TText><BenefitDescription>" +
                           prefixed + "</BenefitDescription><UpgradeDescription>" + prefixed +
                           "</UpgradeDescription><BuildingName>" + prefixed +
                           "</BuildingName></TText></BuildPanel></TPanel></ConstructionUI><Records><TText>"
                           "<BenefitDescription>" +
                           prefixed + "</BenefitDescription></TText></Records></Screens></project>");

    const LayoutCheckReport report = Check();

    std::vector<std::string> objects;
    for (const MissingResource& missing : report.missing) {
        objects.push_back(missing.objectPath);
    }
    EXPECT_EQ(objects,
              (std::vector<std::string>{"project/Screens/ConstructionUI/TPanel/BuildPanel/TText/BuildingName",
                                        "project/Screens/Records/TText/BenefitDescription"}));
}

// The game's popups, among them the engine's text input, and its panels are
// checked too; their texts come from the game's table.
TEST_F(LayoutCheckerTest, TheGamesPopupsAndPanelsAreCheckedAgainstTheGamesTexts) {
    WriteLayouts(kCompleteScreen);
    data.WriteGameData("xml/text_project.xml",
                       "<Texts><Popups><Input><TText><Caption><EN>Code</EN><DE>Code</DE>"
                       "</Caption></TText></Input></Popups></Texts>");
    data.WriteGameData("xml/project.xml",
                       "<project><Popups><Input><TText><Caption><Source>Sans</Source></Caption>"
                       "</TText><TImage><Panel><Source>gfx/gone</Source></Panel></TImage></Input>"
                       "</Popups><Panels><Time><TImage><Bar><Source>gfx/no_bar</Source></Bar></TImage>"
                       "</Time></Panels></project>");

    const LayoutCheckReport report = Check();

    EXPECT_EQ(report.layoutPaths, (std::vector<std::string>{"framework/Screens/Menu", "project/Panels/Time",
                                                            "project/Popups/Input"}));
    ASSERT_EQ(report.missing.size(), 2u);
    EXPECT_EQ(DescribeMissing(report.missing[0]),
              "project/Panels/Time: project/Panels/Time/TImage/Bar Source{ff}: missing image "
              "\"gfx/no_bar\" (EN, DE)");
    EXPECT_EQ(DescribeMissing(report.missing[1]),
              "project/Popups/Input: project/Popups/Input/TImage/Panel Source{ff}: missing image "
              "\"gfx/gone\" (EN, DE)");
}

// The engine makes no object of these, so what they name is never looked up.
TEST_F(LayoutCheckerTest, WhatTheEngineDoesNotLoadIsNotChecked) {
    WriteLayouts(
        "<Quiet>"
        "<TImage><Phone><Source>gfx/gone</Source><OperatingSystem>iOS</OperatingSystem></Phone>"
        "<Tablet><Source>gfx/gone</Source><FormFactor>Tablet</FormFactor></Tablet></TImage>"
        "<TUnknown><Thing><Source>gfx/gone</Source></Thing></TUnknown>"
        "<Notes><TImage><Logo><Source>gfx/gone</Source></Logo></TImage></Notes>"
        "<TImage><TImage><Source>gfx/gone</Source></TImage><Logo><Source>gfx/logo</Source></Logo></TImage>"
        "<TText><Free><Source>Sans</Source><Text>Written out</Text></Free></TText>"
        "</Quiet>");

    const LayoutCheckReport report = Check();

    for (const MissingResource& missing : report.missing) {
        ADD_FAILURE() << DescribeMissing(missing);
    }
    EXPECT_TRUE(report.Passed());
}

TEST_F(LayoutCheckerTest, ALayoutThatCannotBeWalkedIsReportedAndTheOthersStillChecked) {
    WriteLayouts(
        "<Loop><TImage copy_contents=\"framework/Screens/Loop\"/></Loop>"
        "<Broken><TImage><Logo><Source>gfx/gone</Source></Logo></TImage></Broken>");

    const LayoutCheckReport report = Check();

    EXPECT_FALSE(report.Passed());
    ASSERT_EQ(report.unreadable.size(), 1u);
    EXPECT_TRUE(report.unreadable.front().starts_with("framework/Screens/Loop: "))
        << report.unreadable.front();
    ASSERT_EQ(report.missing.size(), 1u);
    EXPECT_EQ(report.missing.front().layoutPath, "framework/Screens/Broken");
}

// The pages of a slide show are screens of their own, made only when shown:
// each page's objects are checked with the show, and as nothing fills in a
// page's texts, a text without "Text" or "TextId" needs its own.
TEST_F(LayoutCheckerTest, TheSlideShowsPagesAreCheckedWithTheirShow) {
    data.WriteFrameworkTexts(
        "<Screens><Menu><Title><EN>Ombrion</EN><DE>Ombrion</DE></Title></Menu>"
        "<Show><SlideScreens><One><TText><Title><EN>One</EN><DE>Eins</DE></Title>"
        "<Line><EN>Only in English</EN></Line></TText></One></SlideScreens></Show></Screens>"
        "<Common><Ok><EN>OK</EN><DE>OK</DE></Ok></Common>");
    WriteLayouts(
        "<Show><TPackedImage><Background><Source>gfx/sky</Source></Background></TPackedImage><SlideScreens>"
        "<Transition><Type>Fade</Type><Source>gfx/gone</Source></Transition>"
        "<One><TImage><Picture><Source>gfx/logo</Source></Picture></TImage>"
        "<TText><Title><Source>Sans</Source></Title><Line><Source>Sans</Source></Line>"
        "<Written><Source>Sans</Source><Text>Written out</Text></Written>"
        "<Named><Source>Sans</Source><TextId>Common/Ok</TextId></Named></TText></One>"
        "<Two><TImage><Picture><Source>gfx/gone</Source></Picture></TImage>"
        "<TText><Title><Source>Serif</Source></Title></TText></Two>"
        "<Pictures><SlideSource>gfx/slide</SlideSource>"
        "<TImage><Logo><Source>gfx/gone</Source></Logo></TImage></Pictures>"
        "</SlideScreens></Show>");

    const LayoutCheckReport report = Check();

    EXPECT_EQ(report.layoutPaths, (std::vector<std::string>{"framework/Screens/Show"}));
    std::vector<std::string> found;
    for (const MissingResource& missing : report.missing) {
        EXPECT_EQ(missing.layoutPath, "framework/Screens/Show");
        found.push_back(DescribeMissing(missing));
    }
    const std::string pages = "framework/Screens/Show: framework/Screens/Show/SlideScreens/";
    EXPECT_EQ(found, (std::vector<std::string>{
                         pages + "One/TText/Line TextId{ff}: missing text id "
                                 "\"framework/Screens/Show/SlideScreens/One/TText/Line\" (DE)",
                         pages + "Two/TImage/Picture Source{ff}: missing image \"gfx/gone\" (EN, DE)",
                         pages + "Two/TText/Title Source{ff}: missing font \"Serif\" (EN, DE)",
                         pages + "Two/TText/Title TextId{ff}: missing text id "
                                 "\"framework/Screens/Show/SlideScreens/Two/TText/Title\" (EN, DE)",
                     }));
}

// Outside a slide show's pages a text without an id of its own is left
// alone: the screens that show such texts fill them in.
TEST_F(LayoutCheckerTest, TextsOutsideTheSlidesNeedNoTextOfTheirOwn) {
    WriteLayouts(
        "<Show><TText><Version><Source>Sans</Source></Version></TText>"
        "<SlideScreens><One><TImage><Picture><Source>gfx/logo</Source></Picture></TImage></One>"
        "</SlideScreens></Show>");

    const LayoutCheckReport report = Check();

    for (const MissingResource& missing : report.missing) {
        ADD_FAILURE() << DescribeMissing(missing);
    }
    EXPECT_TRUE(report.Passed());
}

int RunKoldatacheck(const std::vector<std::string>& arguments, std::string* output) {
    std::vector<std::string> command = {KOLDATACHECK_PROGRAM};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return testing::RunProgram(command, output);
}

// The checked game data adds the match screen, the adventure and tournament
// screens, the tournament's end popup, the records screen, the freeplay
// chooser, the city's map and controls, the play-mode question and the
// game's popups to the layouts, and the tests the game's main menu, the
// settings popup with its mode panel and resolution list, and the engine's
// popups and pages that the game opens.
TEST_F(LayoutCheckerTest, TheProgramFailsExactlyWhenANameIsMissing) {
    testing::WriteCheckedGameData(data);
    WriteLayouts(kCompleteScreen + testing::kCheckedMenuLayout + testing::kCheckedFrameworkScreens,
                 kCompletePopup + testing::kCheckedSettingsPopup + testing::kCheckedFrameworkPopups);
    std::string output;
    EXPECT_EQ(RunKoldatacheck({data.Root()}, &output), 0);
    EXPECT_EQ(output, "koldatacheck: layouts checked: 25, problems found: 0\n");

    WriteLayouts(kCompleteScreen + testing::kCheckedMenuLayout + testing::kCheckedFrameworkScreens +
                     std::string("<Broken><TImage><Logo><Source>gfx/gone</Source></Logo></TImage>"
                                 "<TText><Title><Source>Serif</Source></Title></TText></Broken>"),
                 kCompletePopup + testing::kCheckedSettingsPopup + testing::kCheckedFrameworkPopups);
    EXPECT_EQ(RunKoldatacheck({data.Root()}, &output), 1);
    EXPECT_EQ(output, "koldatacheck: layouts checked: 26, problems found: 2\n");

    EXPECT_EQ(RunKoldatacheck({}, &output), 2);
}

// The game would stop loading on this tuning: the program counts it as a problem.
TEST_F(LayoutCheckerTest, TheProgramFailsOnATuningTheGameRefuses) {
    WriteLayouts(kCompleteScreen + testing::kCheckedMenuLayout + testing::kCheckedFrameworkScreens,
                 kCompletePopup + testing::kCheckedSettingsPopup + testing::kCheckedFrameworkPopups);
    testing::WriteCheckedGameData(data, "<ResourceSymbolCount>0</ResourceSymbolCount>");
    std::string output;
    EXPECT_EQ(RunKoldatacheck({data.Root()}, &output), 1);
    EXPECT_EQ(output, "koldatacheck: layouts checked: 25, problems found: 1\n");

    // Without "project/Game" the level count and the Wave's tuning are
    // missing too, without "project/Screens" the adventure, tournament and
    // records screens, the freeplay chooser, the main menu's tooltip and the
    // Wave's template, without "project/Popups" the tournament's end popup,
    // the play-mode question and the game's seven other popups, and without
    // "project/StoryData" the four stories' texts and voice-overs.
    data.WriteGameData("xml/project.xml", "<project/>");
    EXPECT_EQ(RunKoldatacheck({data.Root()}, &output), 1);
    EXPECT_EQ(output, "koldatacheck: layouts checked: 9, problems found: 22\n");
}

// A board whose tile level has no image on the match screen would end the
// game in play: the program counts each such board as a problem.
TEST_F(LayoutCheckerTest, TheProgramFailsOnABoardWithoutItsTileImage) {
    WriteLayouts(kCompleteScreen + testing::kCheckedMenuLayout + testing::kCheckedFrameworkScreens,
                 kCompletePopup + testing::kCheckedSettingsPopup + testing::kCheckedFrameworkPopups);
    testing::WriteCheckedGameData(
        data, "",
        "<Match><Wave/><TImage><Tile0/></TImage><TParticleEmitter><Help/></TParticleEmitter>" +
            testing::kMatchScreenParts + "</Match>" + testing::AdventureScreenParts().Layout() +
            testing::TournamentScreenParts().Layout() + testing::TournamentScreenParts().records +
            testing::kCheckedCityScreens + testing::kCheckedFreeplayScreen);
    std::string output;
    EXPECT_EQ(RunKoldatacheck({data.Root()}, &output), 1);
    EXPECT_EQ(output, "koldatacheck: layouts checked: 25, problems found: 2\n");
}

// A tool's sound missing would leave it silent in play: the program counts it as a problem.
TEST_F(LayoutCheckerTest, TheProgramFailsOnAMissingToolSound) {
    WriteLayouts(kCompleteScreen + testing::kCheckedMenuLayout + testing::kCheckedFrameworkScreens,
                 kCompletePopup + testing::kCheckedSettingsPopup + testing::kCheckedFrameworkPopups);
    testing::WriteCheckedGameData(data);
    testing::ToolDataParts parts;
    parts.sounds.pop_back();
    testing::WriteToolAndCityData(data, parts, testing::ConstructionDataParts::ForCheckedCity());
    std::string output;
    EXPECT_EQ(RunKoldatacheck({data.Root()}, &output), 1);
    EXPECT_EQ(output, "koldatacheck: layouts checked: 25, problems found: 1\n");
}

// An emitter whose effect the build did not make would throw while its
// screen is made, and an event without its file would play nothing: the
// program counts each as a problem.
TEST_F(LayoutCheckerTest, TheProgramFailsOnAMissingEffectOrSoundFile) {
    WriteLayouts(
        kCompleteScreen + testing::kCheckedMenuLayout + testing::kCheckedFrameworkScreens +
            "<Sparks><TParticleEmitter><Burst><EmitterName>Gone</EmitterName></Burst></TParticleEmitter>"
            "</Sparks>",
        kCompletePopup + testing::kCheckedSettingsPopup + testing::kCheckedFrameworkPopups);
    testing::WriteCheckedGameData(data);
    ASSERT_TRUE(std::filesystem::remove(std::filesystem::path(data.Root()) / "GameData/sfx/common/main.ogg"));
    std::string output;
    EXPECT_EQ(RunKoldatacheck({data.Root()}, &output), 1);
    EXPECT_EQ(output, "koldatacheck: layouts checked: 26, problems found: 2\n");
}

TEST(ShippedLayouts, NameOnlyWhatTheShippedDataHolds) {
    std::string output;
    EXPECT_EQ(RunKoldatacheck({KOL_SHIPPED_DATA_ROOT}, &output), 0);
    EXPECT_TRUE(output.ends_with(", problems found: 0\n")) << output;
}

}  // namespace
}  // namespace kol::impl
