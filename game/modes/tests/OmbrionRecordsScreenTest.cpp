// The records screen over a source of a fixed list: the rows it shows, the
// ranks it fetches, keys, arrows, dragging and the selection buttons.
#include "game/modes/OmbrionRecordsScreen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/app/PlayerManager.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/platform/EngineKeyCode.h"
#include "engine/platform/WorldProjection.h"
#include "engine/ui/TCheckBox.h"
#include "engine/ui/TSlider.h"
#include "engine/ui/testing/TestArt.h"
#include "game/modes/testing/RecordsFixedSource.h"
#include "game/ui/testing/PanelBed.h"

namespace Ombrion {
namespace {

using testing::RecordsFixedSource;

// Builds count entries ranked from 1 upward with strictly falling scores, 10000 minus ten per
// rank, so rank 1 scores 9990 and rank 25 scores 9750. The entry at ownRank takes ownName and both
// active-player flags; the default ownRank of 0 marks no entry, because ranks start at 1.
std::vector<HighscoresEntry> MakeEntries(int32_t count, const std::string& ownName = "",
                                         int32_t ownRank = 0) {
    std::vector<HighscoresEntry> entries;
    for (int32_t rank = 1; rank <= count; ++rank) {
        const bool own = rank == ownRank;
        entries.push_back(
            {rank, own ? ownName : "P" + std::to_string(rank), 10000 - rank * 10, 0,
             own ? HighscoresEntry::kActivePlayer | HighscoresEntry::kLatestOfActivePlayer : 0u});
    }
    return entries;
}

// Ten rows 20 pixels apart; the row background is 300 x 20 at (50, 100), so
// the list area runs from y 101 to 299.
class OmbrionRecordsScreenTest : public ::testing::Test {
protected:
    // Three row templates. The "-" rank, the "nobody" name and the empty score are what a row past
    // the end of the list shows, and the selected color is the one the own-entry test expects as
    // full red.
    static constexpr const char* kTexts =
        "<Rank><Source>Box</Source><Text>-</Text><Position>left+50,top+100</Position><Color>FFFFFFFF</Color>"
        "<SelectedColor>FF0000FF</SelectedColor></Rank>"
        "<Name><Source>Box</Source><Text>nobody</Text><Width>150</Width><Position>left+80,top+100</Position>"
        "<Color>FFFFFFFF</Color><SelectedColor>FF0000FF</SelectedColor><EmptyColor>808080FF</EmptyColor></"
        "Name>"
        "<Score><Source>Box</Source><Position>left+250,top+100</Position></Score>";

    // Wraps the templates in a whole records layout: 10 visible rows spaced 20 apart, a 0.5 slide
    // time, the Up, Down, Week and Back buttons, a vertical slider 200 tall beside the list, and
    // the Scope check box. A test can pass trimmed templates to see how the screen reacts to a
    // broken layout.
    static std::string Layout(const std::string& texts = kTexts) {
        return "<project><Screens><Records><Width>400</Width><Height>400</Height>"
               "<Properties><VisibleItems>10</VisibleItems><ItemOffset>20</ItemOffset><SlideTime>0.5</"
               "SlideTime>"
               "</Properties>"
               "<TPackedImage><Item><Source>gfx/row</Source><Position>left+50,top+100</Position></Item>"
               "<ItemActive><Source>gfx/row_active</Source><Position>left+50,top+100</Position></ItemActive>"
               "<ItemBefore><Source>gfx/row_before</Source><Position>left+50,top+100</Position></ItemBefore>"
               "</TPackedImage>"
               "<TButton><Up><Source>gfx/button</Source><Position>left+360,top+100</Position></Up>"
               "<Down><Source>gfx/button</Source><Position>left+360,top+280</Position></Down>"
               "<Week><Source>gfx/button</Source><Position>left+100,top+20</Position></Week>"
               "<Back><Source>gfx/button</Source><Position>left+10,top+360</Position></Back></TButton>"
               "<TSlider><Slider><Source>gfx/button</Source><Position>left+380,top+100</Position>"
               "<Width>20</Width><Height>200</Height><Orientation>vertical</Orientation></Slider></TSlider>"
               "<TCheckBox><Scope><Source>gfx/check</Source><Position>left+300,top+20</Position></Scope>"
               "</TCheckBox>"
               "<TText>" +
               texts + "</TText></Records></Screens></project>";
    }

    // The bed's data callback only writes an empty project, so each test starts from this full
    // layout instead.
    OmbrionRecordsScreenTest() { WriteLayout(Layout()); }

    // Clearing the loader cache after writing makes the next screen read this layout and not one
    // cached from an earlier read.
    void WriteLayout(const std::string& layout) const {
        bed.GetEnvironment().GetData().WriteGameData("xml/project.xml", layout);
        kol::ResourceLoader::GetInstance()->ClearCache();
    }

    // The screen is made active and shown before it is returned, so a test can send keys, clicks
    // and pointer moves right away.
    kol::RefCounterPtr<OmbrionRecordsScreen> MakeScreen(
        const kol::RefCounterPtr<RecordsFixedSource>& source) const {
        const auto screen =
            kol::MakeRef<OmbrionRecordsScreen>(bed.GetContextPtr(), source, kol::ProgressInfo());
        screen->SetActive(true);
        screen->Show(0);
        return screen;
    }

    static std::string ActiveName() {
        return kol::PlayerManager::GetInstance()->GetActivePlayer()->GetName();
    }

    static kol::MouseButtonEvent Press(int x, int y) {
        kol::MouseButtonEvent event;
        event.event.x = x;
        event.event.y = y;
        return event;
    }

    static kol::MouseInputEvent At(int x, int y) {
        kol::MouseInputEvent event;
        event.x = x;
        event.y = y;
        return event;
    }

    static std::string TextOf(const kol::RefCounterPtr<kol::TText>& text) {
        return text->GetTextGraphic().GetText();
    }

    // Looks a control up by its layout name; a failed lookup reports that name.
    static kol::TButton& Button(const OmbrionRecordsScreen& screen, const std::string& name) {
        kol::RefCounterPtr<kol::TButton> button;
        EXPECT_TRUE(screen.GetObjects().FindObject(name, button)) << name;
        return *button;
    }

    // The bed records drawing, and its data callback writes the fonts and pictures before any
    // layout is read.
    testing::PanelBed bed{WriteData, kol::testing::TestRenderer::Recording};

private:
    // Every picture matches a size the layout relies on: rows 300 x 20 at the list position,
    // buttons and check looks 20 x 20.
    static void WriteData(const kol::testing::LoaderDataFolder& data) {
        using kol::testing::MakeFilledPicture;
        using kol::testing::WriteDataPicture;
        data.WriteFrameworkSettings("");
        kol::testing::WriteBoxFont(data, "Box", kol::testing::PrintableAsciiCharacters(), 10, 10);
        WriteDataPicture(data, "gfx/row", MakeFilledPicture(300, 20, {40, 40, 120, 255}));
        WriteDataPicture(data, "gfx/row_active", MakeFilledPicture(300, 20, {200, 160, 40, 255}));
        WriteDataPicture(data, "gfx/row_before", MakeFilledPicture(300, 20, {120, 100, 40, 255}));
        WriteDataPicture(data, "gfx/button_s", MakeFilledPicture(20, 20, {90, 140, 60, 255}));
        for (const char* look : {"gfx/check_true_s", "gfx/check_false_s"}) {
            WriteDataPicture(data, look, MakeFilledPicture(20, 20, {60, 60, 200, 255}));
        }
        data.WriteGameData("xml/text_project.xml", "<Texts/>");
        data.WriteGameData("xml/project.xml", "<project/>");
        kol::ResourceLoader::GetInstance()->ClearCache();
    }
};

// Each pass cuts one row template out of the layout, from its opening tag through the end of its
// closing tag, and building the screen must then fail with the same message as a missing text
// object of that name.
TEST_F(OmbrionRecordsScreenTest, NeedsTheRowTemplates) {
    for (const char* missing : {"Rank", "Name", "Score"}) {
        SCOPED_TRACE(missing);
        std::string texts = kTexts;
        const std::string open = std::string("<") + missing + ">";
        const std::string close = std::string("</") + missing + ">";
        texts.erase(texts.find(open), texts.find(close) + close.size() - texts.find(open));
        WriteLayout(Layout(texts));
        const auto source = kol::MakeRef<RecordsFixedSource>(MakeEntries(3));
        EXPECT_EQ(kol::testing::ThrownMessage([&] { MakeScreen(source); }),
                  kol::testing::ThrownMessage([&] { kol::RaiseTObjectNotFound<kol::TText>(missing); }));
    }
}

// Twelve entries and ten visible rows: the screen keeps one more row than it shows, so eleven
// ranks are filled at the top.
TEST_F(OmbrionRecordsScreenTest, ShowsTheFirstRowsAndTemplatesBelowTheList) {
    const auto source = kol::MakeRef<RecordsFixedSource>(MakeEntries(12));
    const auto screen = MakeScreen(source);
    ASSERT_EQ(screen->GetRows().size(), 11u);
    EXPECT_EQ(TextOf(screen->GetRows()[0].rank), "1");
    EXPECT_EQ(TextOf(screen->GetRows()[0].name), "P1");
    // Rank 1 scores 10000 - 10 = 9990, shown with a space between the thousands.
    EXPECT_EQ(TextOf(screen->GetRows()[0].score), "9 990");
    EXPECT_EQ(TextOf(screen->GetRows()[10].rank), "11");

    // Only the ranks of the rows shown were fetched.
    for (const auto& [first, last] : source->ranges) {
        EXPECT_LE(last, 11) << first << ".." << last;
    }

    // With rank 3 jumped to the top the eleventh row would be rank 13, one past the twelve
    // entries, so it shows the template texts and an empty score.
    screen->ScrollTo(3.0f, true);
    const auto rows = screen->GetRows();
    EXPECT_EQ(TextOf(rows[10].rank), "-") << "rank 13 is past the list";
    EXPECT_EQ(TextOf(rows[10].name), "nobody");
    EXPECT_EQ(TextOf(rows[10].score), "");
}

TEST_F(OmbrionRecordsScreenTest, KeysScrollTwentyFiveEntriesOfTenRows) {
    const auto source = kol::MakeRef<RecordsFixedSource>(MakeEntries(25));
    const auto screen = MakeScreen(source);
    struct Step {
        kol::EngineKeyCode key;
        float target;
    };
    // With 25 entries and ten rows the last top rank is 25 - 10 + 1 = 16. A page moves nine rows,
    // so PageDown from 1 gives 10 and PageUp from 15 gives 6, and every move stops at 1 or at 16,
    // as the second PageDown and the last Up show.
    const Step steps[] = {{kol::kKeyPageDown, 10.0f}, {kol::kKeyDown, 11.0f}, {kol::kKeyEnd, 16.0f},
                          {kol::kKeyPageDown, 16.0f}, {kol::kKeyUp, 15.0f},   {kol::kKeyPageUp, 6.0f},
                          {kol::kKeyHome, 1.0f},      {kol::kKeyUp, 1.0f}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        screen->OnKeyDown(nullptr, step.key);
        EXPECT_EQ(screen->GetScroll().GetTarget(), step.target);
    }
}

TEST_F(OmbrionRecordsScreenTest, AFarScrollJumpsAndANearOneSlides) {
    const auto source = kol::MakeRef<RecordsFixedSource>(MakeEntries(25));
    const auto screen = MakeScreen(source);
    // A page from rank 1 is nine rows; the scroll starts to slide towards 10, so right after the
    // key the offset and the first row still show rank 1.
    screen->OnKeyDown(nullptr, kol::kKeyPageDown);
    EXPECT_TRUE(screen->GetScroll().IsMoving()) << "nine rows slide";
    EXPECT_EQ(screen->GetScroll().GetOffset(), 1.0f);
    EXPECT_EQ(TextOf(screen->GetRows()[0].rank), "1");

    const auto other = MakeScreen(source);
    // From rank 1, End is fifteen rows away: the scroll lands at once, with ranks 16 to 25 filling
    // the ten rows.
    other->OnKeyDown(nullptr, kol::kKeyEnd);
    EXPECT_FALSE(other->GetScroll().IsMoving()) << "fifteen rows jump";
    EXPECT_EQ(TextOf(other->GetRows()[0].rank), "16");
    EXPECT_EQ(TextOf(other->GetRows()[9].name), "P25");
}

// At the ends of the list the arrows stay in view, greyed, and a click on a
// greyed arrow does nothing.
TEST_F(OmbrionRecordsScreenTest, ArrowsAreGreyedWhereTheyLeadNowhere) {
    const auto source = kol::MakeRef<RecordsFixedSource>(MakeEntries(25));
    const auto screen = MakeScreen(source);
    // At rank 1 the Up arrow is greyed but stays enabled, so it is still drawn.
    kol::TButton& up = Button(*screen, "Up");
    kol::TButton& down = Button(*screen, "Down");
    EXPECT_TRUE(up.IsEnabled()) << "shown";
    EXPECT_TRUE(up.GetCore().IsGrayed());
    EXPECT_FALSE(down.GetCore().IsGrayed());
    // One press event is reused for every arrow click below.
    const kol::MouseButtonEvent click = Press(0, 0);
    up.OnCoreClick(up.GetCore(), click);
    // A click on the greyed Up arrow leaves the target at rank 1.
    EXPECT_EQ(screen->GetScroll().GetTarget(), 1.0f);

    // Down moves one row and wakes the Up arrow, since a row above is now hidden.
    down.OnCoreClick(down.GetCore(), click);
    EXPECT_EQ(screen->GetScroll().GetTarget(), 2.0f);
    EXPECT_FALSE(up.GetCore().IsGrayed());

    // At the last top rank Down greys and its click keeps the target where End put it.
    screen->OnKeyDown(nullptr, kol::kKeyEnd);
    EXPECT_FALSE(up.GetCore().IsGrayed());
    EXPECT_TRUE(down.GetCore().IsGrayed());
    EXPECT_TRUE(down.IsEnabled()) << "shown";
    const float end = screen->GetScroll().GetTarget();
    down.OnCoreClick(down.GetCore(), click);
    EXPECT_EQ(screen->GetScroll().GetTarget(), end);

    // With no entries there is no row to reach either way.
    const auto empty = MakeScreen(kol::MakeRef<RecordsFixedSource>(MakeEntries(0)));
    EXPECT_TRUE(Button(*empty, "Up").GetCore().IsGrayed());
    EXPECT_TRUE(Button(*empty, "Down").GetCore().IsGrayed());
}

// The layout here has no scroll indicator ("ScrollTop"): the count's arrival
// alone must ungrey the arrows of a list longer than its rows, also when it
// comes after the screen is shown, as it does for a new selection.
TEST_F(OmbrionRecordsScreenTest, TheCountWakesTheArrowsWithoutAScrollIndicator) {
    // Week starts a new selection, so the count arrives after the screen was shown; 11 is the
    // shortest list with a rank below the ten rows.
    for (const int32_t count : {11, 12, 25}) {
        const auto screen = MakeScreen(kol::MakeRef<RecordsFixedSource>(MakeEntries(count)));
        screen->OnButtonClick(Button(*screen, "Week"));
        EXPECT_TRUE(Button(*screen, "Up").GetCore().IsGrayed()) << count;
        EXPECT_FALSE(Button(*screen, "Down").GetCore().IsGrayed()) << count;
    }
    // Ten entries fill the rows exactly, so there is nothing below to reach.
    const auto fits = MakeScreen(kol::MakeRef<RecordsFixedSource>(MakeEntries(10)));
    fits->OnButtonClick(Button(*fits, "Week"));
    EXPECT_TRUE(Button(*fits, "Down").GetCore().IsGrayed()) << "ten entries fill the ten rows";
}

// The pointer's window points as the screen sees them in its world.
TEST_F(OmbrionRecordsScreenTest, DraggingScrollsByTheRowsThePointerMoved) {
    const auto source = kol::MakeRef<RecordsFixedSource>(MakeEntries(25));
    const auto screen = MakeScreen(source);
    // Turns a window y into the screen's world through the projection's mapping onto the bed's
    // window, so the expected rows do not depend on the window's size.
    const auto worldY = [&](int windowY) {
        const kol::WorldMapping mapping =
            screen->GetWorldProjection()->GetMapping(*bed.GetContext().GetWindow());
        return kol::MapWindowToWorld({100, windowY}, mapping).y;
    };
    // World y 250 lies inside the list area, which runs from 101 to 299, so the press there starts
    // a drag.
    const int start =
        kol::MapWorldToWindow({100.0f, 250.0f},
                              screen->GetWorldProjection()->GetMapping(*bed.GetContext().GetWindow()))
            .y;
    screen->OnMouseDown(nullptr, Press(100, start));
    ASSERT_TRUE(screen->IsDragging());
    // Moving the pointer up scrolls the list down: every 20 world pixels, one row height, add one
    // to the target, and the target keeps its fraction while the drag lasts.
    for (const int moved : {start - 20, start - 50, start - 35}) {
        SCOPED_TRACE(moved);
        screen->OnMouseMove(nullptr, At(100, moved));
        const float rows = (worldY(start) - worldY(moved)) / 20.0f;
        EXPECT_FLOAT_EQ(screen->GetScroll().GetTarget(), 1.0f + rows);
        EXPECT_EQ(screen->GetScroll().GetOffset(), screen->GetScroll().GetTarget()) << "a drag moves at once";
    }
    // The release rounds the fractional target to the nearest whole row.
    screen->OnMouseUp(nullptr, Press(100, start - 35));
    EXPECT_FALSE(screen->IsDragging());
    EXPECT_EQ(screen->GetScroll().GetTarget(),
              std::round(1.0f + (worldY(start) - worldY(start - 35)) / 20.0f))
        << "the release rounds to a whole row";

    // Dragging down at the top stays at rank 1.
    screen->OnKeyDown(nullptr, kol::kKeyHome);
    // Dragging 60 pixels down from rank 1 would give a target below 1, so it is held at rank 1.
    screen->OnMouseDown(nullptr, Press(100, start));
    screen->OnMouseMove(nullptr, At(100, start + 60));
    EXPECT_EQ(screen->GetScroll().GetTarget(), 1.0f);
    screen->OnMouseUp(nullptr, Press(100, start + 60));

    // Outside the list area, and with another button, nothing is dragged.
    screen->OnMouseDown(nullptr, Press(100, 5));
    EXPECT_FALSE(screen->IsDragging());
    kol::MouseButtonEvent right = Press(100, 200);
    right.button = kol::kMouseButtonRight;
    screen->OnMouseDown(nullptr, right);
    EXPECT_FALSE(screen->IsDragging());
}

TEST_F(OmbrionRecordsScreenTest, ThePointerLeavingEndsTheDrag) {
    const auto source = kol::MakeRef<RecordsFixedSource>(MakeEntries(25));
    const auto screen = MakeScreen(source);
    // The pointer moves up 60 window pixels, which must be more than one row of scroll for the
    // target to pass 2.
    screen->OnMouseDown(nullptr, Press(100, 200));
    screen->OnMouseMove(nullptr, At(100, 140));
    const float dragged = screen->GetScroll().GetTarget();
    ASSERT_GT(dragged, 2.0f);
    // Leaving ends the drag the way a release does, by rounding the target to a whole row.
    screen->OnMouseLeave(nullptr);
    EXPECT_FALSE(screen->IsDragging());
    EXPECT_EQ(screen->GetScroll().GetTarget(), std::round(dragged));
}

TEST_F(OmbrionRecordsScreenTest, TheActivePlayersLatestScoreIsSelectedAndCarriesTheEffectRow) {
    // The own entry at rank 4 lands in the fourth row, index 3, with rank 1 at the top.
    const auto source = kol::MakeRef<RecordsFixedSource>(MakeEntries(25, ActiveName(), 4));
    const auto screen = MakeScreen(source);
    const OmbrionRecordsScreen::RowTexts& own = screen->GetRows()[3];
    EXPECT_EQ(TextOf(own.name), ActiveName());
    // The name and the rank of the own row take the selected color; the rows around it keep the
    // plain one.
    EXPECT_EQ(own.name->GetTextGraphic().GetColor(), (kol::Color{255, 0, 0, 255}));
    EXPECT_EQ(own.rank->GetTextGraphic().GetColor(), (kol::Color{255, 0, 0, 255}));
    EXPECT_EQ(screen->GetRows()[2].name->GetTextGraphic().GetColor(), (kol::Color{255, 255, 255, 255}));
    EXPECT_EQ(screen->GetCurrentPlayerRow(), 3);

    // End puts rank 16 at the top and rank 4 out of view; the row at index 3 then holds another
    // entry and goes back to the plain color.
    screen->OnKeyDown(nullptr, kol::kKeyEnd);
    EXPECT_EQ(screen->GetCurrentPlayerRow(), -1) << "scrolled out of view";
    EXPECT_EQ(screen->GetRows()[3].name->GetTextGraphic().GetColor(), (kol::Color{255, 255, 255, 255}));
}

TEST_F(OmbrionRecordsScreenTest, APeriodButtonStartsTheSelectionAgainAtRankOne) {
    const auto source = kol::MakeRef<RecordsFixedSource>(MakeEntries(25));
    const auto screen = MakeScreen(source);
    // Scrolling away first shows that the new selection resets the offset; clearing the recorded
    // ranges keeps only what the new selection fetches.
    screen->OnKeyDown(nullptr, kol::kKeyEnd);
    source->ranges.clear();
    screen->OnButtonClick(Button(*screen, "Week"));
    EXPECT_EQ(screen->GetPeriod(), 1);
    ASSERT_FALSE(source->selections.empty());
    // The recorded pair is scope then period: Week asks for period 1 with the scope still 0.
    EXPECT_EQ(source->selections.back(), std::make_pair(0, 1));
    EXPECT_EQ(screen->GetScroll().GetOffset(), 1.0f);
    ASSERT_FALSE(source->ranges.empty());
    // The first fetch after the selection covers exactly the ten visible ranks.
    EXPECT_EQ(source->ranges.front(), std::make_pair(1, 10));
    EXPECT_TRUE(Button(*screen, "Week").GetCore().IsDepressed());
}

TEST_F(OmbrionRecordsScreenTest, TheSliderStandsForTheTargetAndScrollsTheList) {
    const auto source = kol::MakeRef<RecordsFixedSource>(MakeEntries(25));
    const auto screen = MakeScreen(source);
    kol::RefCounterPtr<kol::TSlider> slider;
    ASSERT_TRUE(screen->GetObjects().FindObject("Slider", slider));
    // The slider runs from 0 at rank 1 to 1 at the last top rank, 16.
    EXPECT_EQ(slider->GetValue(), 0.0f);
    screen->OnKeyDown(nullptr, kol::kKeyEnd);
    EXPECT_EQ(slider->GetValue(), 1.0f);
    screen->OnKeyDown(nullptr, kol::kKeyHome);
    EXPECT_EQ(slider->GetValue(), 0.0f);

    // Half way along 15 scrollable ranks rounds to 8 rows down; the slider
    // keeps where the player put it.
    slider->SetValue(0.5f);
    // Half of the 15 scrollable ranks is 7.5, which rounds to 8, so rank 1 + 8 = 9 goes to the
    // top.
    EXPECT_EQ(screen->GetScroll().GetTarget(), 9.0f);
    EXPECT_EQ(slider->GetValue(), 0.5f);
    slider->SetValue(1.0f);
    EXPECT_EQ(screen->GetScroll().GetTarget(), 16.0f);
}

TEST_F(OmbrionRecordsScreenTest, TheScopeBoxChoosesTheScopeAndStartsAgain) {
    const auto source = kol::MakeRef<RecordsFixedSource>(MakeEntries(25));
    const auto screen = MakeScreen(source);
    kol::RefCounterPtr<kol::TCheckBox> scope;
    ASSERT_TRUE(screen->GetObjects().FindObject("Scope", scope));
    // The checked box stands for scope 0.
    EXPECT_TRUE(scope->IsEnabled()) << "the source knows scopes";
    EXPECT_TRUE(scope->IsChecked()) << "scope 0";
    screen->OnKeyDown(nullptr, kol::kKeyEnd);
    // Unchecking asks the source for scope 1 with period 2 and scrolls back to rank 1.
    scope->SetChecked(false);
    EXPECT_EQ(screen->GetScope(), 1);
    EXPECT_EQ(source->selections.back(), std::make_pair(1, 2));
    EXPECT_EQ(screen->GetScroll().GetTarget(), 1.0f);
    const auto selections = source->selections.size();
    // Checking again returns to scope 0 with exactly one more request.
    scope->SetChecked(true);
    EXPECT_EQ(screen->GetScope(), 0);
    EXPECT_EQ(source->selections.size(), selections + 1) << "one request for one change";
}

TEST_F(OmbrionRecordsScreenTest, OtherButtonsAndEscapeClose) {
    const auto screen = MakeScreen(kol::MakeRef<RecordsFixedSource>(MakeEntries(3)));
    // Back closes the screen with its own name as the command result.
    screen->OnButtonClick(Button(*screen, "Back"));
    EXPECT_TRUE(kol::ModalResult::IsCommand(screen->GetResult(), "Back"));
    EXPECT_FALSE(screen->IsShown());

    const auto escaped = MakeScreen(kol::MakeRef<RecordsFixedSource>(MakeEntries(3)));
    // Escape closes the screen with an empty result.
    escaped->OnKeyDown(nullptr, kol::kKeyEscape);
    EXPECT_EQ(escaped->GetResult(), kol::ModalResult{});
    EXPECT_FALSE(escaped->IsShown());
}

}  // namespace
}  // namespace Ombrion
