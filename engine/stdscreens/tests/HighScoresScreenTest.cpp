/*
 * Tests the highscores screen. Layout builds the screen's framework XML from extra keys, TText row
 * templates, two buttons and a defaults block. The fixture writes a box font, a button picture and
 * default-name texts for Name1, Name2 and Name4 only, so default 3 has no name text. The screen
 * reads its layout when it is constructed; after Show, its rows hold the stored records topped up
 * with defaults. The tests cover where the row clones are placed, layouts that are refused, how
 * rows are filled and ranked, plain-text names, language changes, closing, and the standard
 * factory.
 */
#include "engine/platform/EngineKeyCode.h"
#include "engine/stdscreens/HighScoresScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app/Locale.h"
#include "engine/core/base/Exception.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/StandardScreenFactory.h"
#include "engine/stdscreens/tests/HighScoresTestSupport.h"
#include "engine/stdscreens/tests/StdScreensFixture.h"
#include "engine/ui/TButton.h"
#include "engine/ui/testing/TestArt.h"

namespace kol {
namespace {

constexpr const char* kPath = "framework/Screens/HighScores";

// One row template in the Box font, 200 wide, at the given position.
std::string Text(const char* id, const char* position) {
    return std::string("<") + id + "><Source>Box</Source><Width>200</Width><Position>" + position +
           "</Position></" + id + ">";
}

// Four rows of rank, name, points and time, 30 pixels apart (names 31); a
// close button and another one.
std::string Layout(const std::string& keys, const std::string& texts, const std::string& defaults) {
    // The keys go before the TText block and the defaults after the buttons. Passing an empty
    // string for keys, texts or defaults leaves that part out.
    return "<Screens><HighScores><TableSize>4</TableSize><Type>points,minutes</Type>" + keys + "<TText>" +
           texts +
           "</TText>"
           "<TButton><Close><Source>gfx/button</Source></Close><More><Source>gfx/button</Source></More></"
           "TButton>" +
           defaults + "</HighScores></Screens>";
}

// All four columns start at y 50, at x 100, 150, 400 and 500.
const std::string kTexts = Text("Positions", "100,50") + Text("Names", "150,50") + Text("Values", "400,50") +
                           Text("Values1", "500,50");
// Rows are 30 pixels apart, but the Names column uses its own 31. So names sit at 50, 81, 112 and
// 143, while the other columns sit at 50, 80, 110 and 140.
const std::string kOffsets = "<OffsetPositions>30</OffsetPositions><OffsetNames>31</OffsetNames>";
// Value3 has an empty time after the comma; test 542 expects it to show as 0:00.
const std::string kDefaults =
    "<DefaultValues><Value1>100,60</Value1><Value2>300,90</Value2><Value3>200,</Value3>"
    "<Value4>400,30</Value4></DefaultValues>";

class HighScoresScreenTest : public testing::StdScreensFixture {
protected:
    HighScoresScreenTest() {
        const testing::LoaderDataFolder& data = environment.GetData();
        testing::WriteBoxFont(data, "Box", testing::PrintableAsciiCharacters(), 10, 10);
        testing::WriteDataPicture(data, "gfx/button_s",
                                  testing::MakeFilledPicture(60, 20, {60, 150, 70, 255}));
        data.WriteFrameworkTexts(testing::EnglishText("Screens/HighScores/DefaultNames/Name1", "Alpha") +
                                 testing::EnglishText("Screens/HighScores/DefaultNames/Name2", "Beta") +
                                 testing::EnglishText("Screens/HighScores/DefaultNames/Name4", "Delta"));
        // The context is made once. Each MakeScreen writes its own framework afterwards, and the
        // screen built then reads it.
        MakeContext();
    }

    RefCounterPtr<HighScoresScreen> MakeScreen(const std::string& layout) const {
        WriteFramework(layout);
        return MakeRef<HighScoresScreen>(context, kPath, ProgressInfo());
    }
    // Show(0) is what fills the rows. A screen that has only been built keeps whatever its
    // templates show.
    RefCounterPtr<HighScoresScreen> MakeShownScreen() const {
        const RefCounterPtr<HighScoresScreen> screen = MakeScreen(Layout(kOffsets, kTexts, kDefaults));
        screen->Show(0);
        return screen;
    }

    // The shown texts of the row objects of one template, top to bottom.
    static std::vector<std::string> Column(const HighScoresScreen& screen, const std::string& id) {
        // Relies on the clones being listed top to bottom after their template, as test 486 shows,
        // so index 0 is the first row.
        std::vector<std::string> texts;
        for (const auto& object : screen.GetObjects().GetObjects()) {
            const auto* text = dynamic_cast<const TText*>(object.Get());
            if (text != nullptr && object->GetId() == id) {
                texts.push_back(text->GetTextGraphic().GetText());
            }
        }
        return texts;
    }
};

TEST_F(HighScoresScreenTest, RowsAreClonesOfTheTemplatesSpacedByTheirOffsets) {
    // No defaults block, because only the layout of the objects is checked here.
    const RefCounterPtr<HighScoresScreen> screen = MakeScreen(Layout(kOffsets, kTexts, ""));
    std::vector<std::string> order;
    for (const auto& object : screen->GetObjects().GetObjects()) {
        // A position is the sum of all placement offsets, so a clone's place includes its
        // template's position plus the row step.
        const FloatPoint at =
            SumPlacementOffsets(object->AsTObject()->GetGraphic()->GetPlacement().positions);
        order.push_back(object->GetId() + "@" + std::to_string(static_cast<int>(at.x)) + "," +
                        std::to_string(static_cast<int>(at.y)));
    }
    // Buttons come first at 0,0 because they have no Position. Each template is followed by its
    // three clones. For example, Positions in row 4 is at 50 + 3 × 30 = 140, and Names in row 4 is
    // at 50 + 3 × 31 = 143.
    EXPECT_EQ(order, (std::vector<std::string>{
                         "Close@0,0",
                         "More@0,0",
                         "Positions@100,50",
                         "Positions@100,80",
                         "Positions@100,110",
                         "Positions@100,140",
                         "Names@150,50",
                         "Names@150,81",
                         "Names@150,112",
                         "Names@150,143",
                         "Values@400,50",
                         "Values@400,80",
                         "Values@400,110",
                         "Values@400,140",
                         "Values1@500,50",
                         "Values1@500,80",
                         "Values1@500,110",
                         "Values1@500,140",
                     }));
}

// A layout with a missing offset or a missing row template must throw an Exception whose message
// names the missing key. If a screen gets built, the case fails.
TEST_F(HighScoresScreenTest, ALayoutWithoutAnOffsetOrARowTemplateIsRefused) {
    const struct {
        const char* what;
        std::string layout;
        const char* message;
    } cases[] = {
        {"no OffsetPositions", Layout("<OffsetNames>31</OffsetNames>", kTexts, ""), "OffsetPositions"},
        {"no Values1",
         Layout(kOffsets, Text("Positions", "1,1") + Text("Names", "1,1") + Text("Values", "1,1"), ""),
         "Values1"},
        {"no Names",
         Layout(kOffsets, Text("Positions", "1,1") + Text("Values", "1,1") + Text("Values1", "1,1"), ""),
         "Names"},
    };
    for (const auto& c : cases) {
        try {
            MakeScreen(c.layout);
            ADD_FAILURE() << c.what << ": built";
        } catch (const Exception& error) {
            EXPECT_NE(error.GetMessage().find(c.message), std::string::npos)
                << c.what << ": " << error.GetMessage();
        }
    }
}

TEST_F(HighScoresScreenTest, StoredRecordsAreToppedUpWithTheFirstDefaults) {
    const struct {
        const char* what;
        std::string stored;
        std::string defaults;
        std::vector<std::string> rows;  // rank, name, points, time
    } cases[] = {
        // Default 3 has no name text and takes the default player's; its
        // empty time piece is skipped and padded with zero.
        {"only defaults, ranked",
         "",
         kDefaults,
         {"1 Delta 400 0:30", "2 Beta 300 1:30", "3 Default 200 0:00", "4 Alpha 100 1:00"}},
        // Rows 2 and 3 are offered the defaults 1 and 0.
        {"two stored records",
         testing::StoredRecord(1, "Zed", {"350", "70"}) + testing::StoredRecord(2, "Yan", {"50", "10"}),
         kDefaults,
         {"1 Zed 350 1:10", "2 Beta 300 1:30", "3 Alpha 100 1:00", "4 Yan 50 0:10"}},
        {"no defaults",
         testing::StoredRecord(1, "Zed", {"350", "70"}),
         "",
         {"1 Zed 350 1:10", "2   ", "3   ", "4   "}},
    };
    for (const auto& c : cases) {
        // The stored records are written before each screen is built, so each case loads only its
        // own records.
        testing::WriteStoredHighScores(c.stored);
        const RefCounterPtr<HighScoresScreen> screen = MakeScreen(Layout(kOffsets, kTexts, c.defaults));
        screen->Show(0);
        const std::vector<std::string> ranks = Column(*screen, "Positions");
        const std::vector<std::string> names = Column(*screen, "Names");
        const std::vector<std::string> points = Column(*screen, "Values");
        const std::vector<std::string> times = Column(*screen, "Values1");
        std::vector<std::string> rows;
        // .at is used for the other columns so that a column shorter than Positions fails the test
        // instead of reading past its end.
        for (size_t row = 0; row < ranks.size(); ++row) {
            rows.push_back(ranks[row] + " " + names.at(row) + " " + points.at(row) + " " + times.at(row));
        }
        EXPECT_EQ(rows, c.rows) << c.what;
    }
}

// The braces of color and name tags are dropped rather than taken as markup, and the line feed
// stored as "&#10;" shows as a space. Rows 3 and 4 come from the defaults, so only four names are
// expected.
TEST_F(HighScoresScreenTest, NamesAreShownAsPlainText) {
    testing::WriteStoredHighScores(testing::StoredRecord(1, "{color:FF0000}Eve{/color}", {"900", "9"}) +
                                   testing::StoredRecord(2, "{PlayerName}{br}Max&#10;Line", {"800", "8"}));
    const RefCounterPtr<HighScoresScreen> screen = MakeShownScreen();
    const std::vector<std::string> names = Column(*screen, "Names");
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0], "color:FF0000Eve/color");
    EXPECT_EQ(names[1], "PlayerNamebrMax Line");
}

// Reload is called on every object after Show; the row texts must not go back to their templates.
TEST_F(HighScoresScreenTest, TheRowsKeepTheirTextsWhenTheLanguageChanges) {
    const RefCounterPtr<HighScoresScreen> screen = MakeShownScreen();
    for (const auto& object : screen->GetObjects().GetObjects()) {
        object->AsTObject()->Reload();
    }
    EXPECT_EQ(Column(*screen, "Names"), (std::vector<std::string>{"Delta", "Beta", "Default", "Alpha"}));
}

// After SetLanguage("DE", true), closing and showing again still gives Delta. Only after the call
// with false does Show read the German name Falke.
TEST_F(HighScoresScreenTest, AFinalLanguageChangeReadsTheDefaultNamesAgain) {
    environment.GetData().WriteFrameworkTexts(
        "<Screens><HighScores><DefaultNames><Name4><EN>Delta</EN><DE>Falke</DE></Name4>"
        "</DefaultNames></HighScores></Screens>");
    const RefCounterPtr<HighScoresScreen> screen = MakeShownScreen();
    ASSERT_EQ(Column(*screen, "Names")[0], "Delta");
    Locale::GetInstance()->SetLanguage("DE", true);
    screen->Close();
    screen->Show(0);
    EXPECT_EQ(Column(*screen, "Names")[0], "Delta");
    Locale::GetInstance()->SetLanguage("DE", false);
    screen->Close();
    screen->Show(0);
    EXPECT_EQ(Column(*screen, "Names")[0], "Falke");
}

// The More button and the Enter key leave the screen open; the Close button and Escape both close
// it. The screen is shown again before the Escape check.
TEST_F(HighScoresScreenTest, CloseAndEscapeCloseTheScreenOtherButtonsDoNot) {
    const RefCounterPtr<HighScoresScreen> screen = MakeShownScreen();
    RefCounterPtr<TButton> more;
    ASSERT_TRUE(screen->GetObjects().FindObject("More", more));
    screen->OnButtonClick(*more);
    screen->OnKeyDown(nullptr, kKeyEnter);
    EXPECT_TRUE(screen->IsShown());

    RefCounterPtr<TButton> close;
    ASSERT_TRUE(screen->GetObjects().FindObject("Close", close));
    screen->OnButtonClick(*close);
    EXPECT_FALSE(screen->IsShown());

    screen->Show(0);
    screen->OnKeyDown(nullptr, kKeyEscape);
    EXPECT_FALSE(screen->IsShown());
}

// The manager's standard screens build a HighScoresScreen for the HighScores kind from this
// framework. The screen is released before ReleaseScreens so the manager drops the last reference.
TEST_F(HighScoresScreenTest, TheStandardFactoryBuildsItForItsKind) {
    WriteFramework(Layout(kOffsets, kTexts, kDefaults));
    const auto manager = MakeRef<ScreenManager>(context);
    ScreenRefCounterPtr<Screen> screen;
    ASSERT_TRUE(
        manager->GetStandardScreens().CreateScreen(StandardScreenKind::HighScores, ProgressInfo(), screen));
    EXPECT_NE(dynamic_cast<HighScoresScreen*>(screen.Get()), nullptr);
    screen.Reset();
    manager->ReleaseScreens();
}

}  // namespace
}  // namespace kol
