/*
 * Tests the player-selection popup from XML layouts that the fixture writes into a world of 800 x
 * 600. Each test makes players, writes layouts and starts the manager, then either inspects the
 * popup directly or shows it in the runner's loop. While the popup is shown, Answer handlers press
 * keys; as the expected "shown" lists bear out, they act on the popups that come up, in order.
 * Assertions on rows, the top index, the marked index and player files then check the outcome
 * after the loop returns.
 */
#include "engine/stdscreens/SelectPlayerScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/app/PlayerDataFile.h"
#include "engine/core/io/XmlFactory.h"
#include "engine/platform/EngineKeyCode.h"
#include "engine/stdscreens/StandardScreenFactory.h"
#include "engine/stdscreens/tests/PlayerScreensTestSupport.h"

namespace kol {
namespace {

using Names = std::vector<std::string>;

// The new-player popup's layout: an edit field and OK and Cancel buttons, which Insert,
// "NewPlayer" and the entry box open.
constexpr const char* kNewPlayerLayout =
    "<NewPlayer><Width>400</Width><Height>200</Height><Position>center,center</Position>"
    "<Center>0.5,0.5</Center>"
    "<TEdit><Edit><Source>Box</Source><Width>200</Width><Height>10</Height></Edit></TEdit>"
    "<TButton><OK><Source>gfx/button</Source></OK><Cancel><Source>gfx/button</Source></Cancel></TButton>"
    "</NewPlayer>";

// A popup of 500 x 500 in the middle of the 800 x 600 world (its corner at
// 150, 50): the first row's check box at (170, 70), its text beside it.
std::string SelectPlayerLayout(const std::string& keys, bool withNewPlayer = true,
                               const std::string& element = "SelectPlayer") {
    // The keys go straight into the popup's own element, so a test can set row count, pitch,
    // limits or colour. The element name lets a second copy, "Plain", share one layout write.
    return "<" + element +
           "><Width>500</Width><Height>500</Height><Position>center,center</Position>"
           "<Center>0.5,0.5</Center>" +
           keys +
           "<TCheckBox><Entry><Source>gfx/box</Source><Position>left+20,top+20</Position></Entry></TCheckBox>"
           "<TText><Entry><Source>Box</Source><Width>200</Width><Position>left+60,top+20</Position>"
           "</Entry></TText>"
           "<TButton><OK><Source>gfx/button</Source></OK><Cancel><Source>gfx/button</Source></Cancel>"
           "<Delete><Source>gfx/button</Source></Delete>"
           "<ScrollUp><Source>gfx/button</Source></ScrollUp><ScrollDown><Source>gfx/button</Source></"
           "ScrollDown>" +
           (withNewPlayer ? "<NewPlayer><Source>gfx/button</Source></NewPlayer>" : "") +
           "</TButton>"
           "<TSlider><Slider><Source>gfx/thumb</Source><Position>left+400,top+20</Position>"
           "<Width>20</Width><Height>300</Height></Slider></TSlider>"
           "</" +
           element + ">";
}

// A yes/no message layout that the delete test adds to the popup's keys so that deleting asks
// first.
constexpr const char* kDeleteQuestion =
    "<TMessage><DeletePlayer><Buttons>yes,no</Buttons><Message><TextId>framework/DeleteQuestion</TextId>"
    "</Message></DeletePlayer></TMessage>";

// Each test fills the player manager through Players() and keeps the standard popup in `popup`.
class SelectPlayerScreenTest : public testing::PlayerScreensFixture {
protected:
    // Players "P0", "P1" ... of which the one at the index is active (-1: none).
    static void MakePlayers(int count, int active) {
        for (int index = 0; index < count; ++index) {
            // Names run "P0", "P1" and so on in creation order, which is what Expected rebuilds.
            const RefCounterPtr<Player> player = Players().CreatePlayer("P" + std::to_string(index));
            if (index == active) {
                Players().SetActivePlayer(player);
            }
        }
    }
    // The layout "SelectPlayer" with the keys, and "Plain" without "NewPlayer".
    void Start(const std::string& keys) {
        // All three layouts go in one write: the new-player popup, "SelectPlayer" with the keys
        // and "Plain" with the same keys but no "NewPlayer" button.
        WriteLayouts(kNewPlayerLayout + SelectPlayerLayout(keys) + SelectPlayerLayout(keys, false, "Plain"));
        StartManager();
        // Fills `popup` from the standard screens; later tests may replace it with MakePopup.
        EXPECT_TRUE(manager->GetStandardScreens().CreateSelectPlayerScreen(popup));
    }
    RefCounterPtr<SelectPlayerScreen> MakePopup(const std::string& name) const {
        // Builds a separate screen from the named layout and leaves `popup` untouched.
        return MakeRef<SelectPlayerScreen>(*manager, "framework/Popups/" + name, ProgressInfo());
    }
    ModalResult ShowPopup() {
        // The show runs inside the runner's loop, where the Answer handlers press keys; the result
        // is read once the loop has returned.
        RunInLoop([&] { manager->ShowModal(popup, true, 0.0); });
        return popup->GetResult();
    }
    // The names of the enabled rows, the checked one in brackets.
    static Names Rows(const SelectPlayerScreen& screen) {
        Names rows;
        for (size_t row = 0; row < screen.GetEntryBoxes().size(); ++row) {
            const TCheckBox& box = *screen.GetEntryBoxes()[row];
            // Disabled rows are skipped, so when there are fewer players than rows, only the
            // players are compared.
            if (!box.IsEnabled()) {
                continue;
            }
            const std::string name = screen.GetEntryTexts()[row]->GetTextGraphic().GetText();
            rows.push_back(box.IsChecked() ? "[" + name + "]" : name);
        }
        return rows;
    }
    // The players from the index on, the selected one in brackets.
    static Names Expected(int first, int count, int selected) {
        Names rows;
        for (int index = first; index < first + count; ++index) {
            const std::string name = "P" + std::to_string(index);
            rows.push_back(index == selected ? "[" + name + "]" : name);
        }
        return rows;
    }
    // The top edge of the row's check box graphic; for "SelectPlayer" the first is expected at 50
    // + 20 = 70.
    static float RowTop(const SelectPlayerScreen& screen, size_t row) {
        return screen.GetEntryBoxes()[row]->GetGraphic()->GetBounds(true).top;
    }
    bool IsGrayed(const char* name) const {
        RefCounterPtr<TButton> button;
        // A missing button fails the test and then reads as not grayed.
        EXPECT_TRUE(popup->GetObjects().FindObjectRecursive(name, button)) << name;
        return button && button->GetCore().IsGrayed();
    }
    void Touch(void (SelectPlayerScreen::*event)(TouchInputEventSource*, const TouchList&), float y) const {
        TouchInputEvent touch;
        // An x of 175 falls 5 inside the check boxes at 170; y is truncated to whole pixels, and
        // the handler is called with no source.
        touch.x = 175;
        touch.y = static_cast<int32_t>(y);
        (popup.Get()->*event)(nullptr, {touch});
    }

    RefCounterPtr<SelectPlayerScreen> popup;
};

// With "NewPlayer" the templates become the first row; each further row lies
// one pitch lower. The active player is the marked row, scrolled into view.
TEST_F(SelectPlayerScreenTest, TheRowsFollowTheEntriesCountAndTheActivePlayerIsInView) {
    // Twelve players over eight entries: "SelectPlayer" gets nine rows, with the template row
    // added, and "Plain" gets eight.
    MakePlayers(12, -1);
    Start("<EntriesCount>8</EntriesCount>");
    struct Case {
        const char* layout;
        int active;
        size_t rows;
        int top;
        float firstRowTop;
    };
    // With active 10 and nine rows, top 2 puts 10 on the last row. "Plain" needs top 3 for its
    // eight rows and starts one pitch lower, at 110. Active 3 keeps top 0. Active 11 gives top 12
    // - 9 = 3.
    const Case cases[] = {
        {"SelectPlayer", 10, 9, 2, 70.0f},
        {"Plain", 10, 8, 3, 110.0f},
        {"SelectPlayer", 3, 9, 0, 70.0f},
        {"SelectPlayer", 11, 9, 3, 70.0f},
    };
    for (const Case& c : cases) {
        Players().SetActivePlayer(Players().GetPlayers()[c.active]);
        const RefCounterPtr<SelectPlayerScreen> screen = MakePopup(c.layout);
        const std::string label = std::string(c.layout) + " " + std::to_string(c.active);
        ASSERT_EQ(screen->GetEntryBoxes().size(), c.rows) << label;
        EXPECT_EQ(screen->GetSelectedIndex(), c.active) << label;
        EXPECT_EQ(screen->GetTopIndex(), c.top) << label;
        EXPECT_EQ(Rows(*screen), Expected(c.top, static_cast<int>(c.rows), c.active)) << label;
        EXPECT_FLOAT_EQ(RowTop(*screen, 0), c.firstRowTop) << label;
        for (size_t row = 1; row < c.rows; ++row) {
            // Rows are 40 apart, the default pitch when none is set.
            EXPECT_FLOAT_EQ(RowTop(*screen, row) - RowTop(*screen, 0), 40.0f * static_cast<float>(row))
                << label;
        }
    }
}

// A pitch of 0 and a count without bound are refused; a count of 0 gives one row.
TEST_F(SelectPlayerScreenTest, UnusableRowSettingsFallBackToTheirDefaults) {
    struct Case {
        const char* keys;
        size_t rows;
        float pitch;
    };
    // Pitch 0 and -5 fall back to 40. A count of 3 plus the template row gives 4 rows. The counts
    // 2000000000 and -4 fall back to eight plus one, while pitch 25 is kept. A count of 0 still
    // gives one row plus the template.
    const Case cases[] = {
        {"<OffsetEntries>0</OffsetEntries>", 9, 40.0f},
        {"<OffsetEntries>-5</OffsetEntries><EntriesCount>3</EntriesCount>", 4, 40.0f},
        {"<OffsetEntries>25</OffsetEntries><EntriesCount>2000000000</EntriesCount>", 9, 25.0f},
        {"<EntriesCount>-4</EntriesCount>", 9, 40.0f},
        {"<EntriesCount>0</EntriesCount>", 2, 40.0f},
    };
    Start("");
    for (const Case& c : cases) {
        // Each case rewrites only "SelectPlayer", and MakePopup reads the fresh layout.
        WriteLayouts(SelectPlayerLayout(c.keys));
        const RefCounterPtr<SelectPlayerScreen> screen = MakePopup("SelectPlayer");
        EXPECT_EQ(screen->GetEntryBoxes().size(), c.rows) << c.keys;
        EXPECT_FLOAT_EQ(screen->GetEntryPitch(), c.pitch) << c.keys;
    }
}

// Up and Down move the mark and scroll it into view; Enter makes the marked
// player active and closes with OK.
TEST_F(SelectPlayerScreenTest, KeysMoveTheMarkAndEnterChoosesThePlayer) {
    // Active player 8 with three entries, so four rows are shown.
    MakePlayers(12, 8);
    Start("<EntriesCount>3</EntriesCount>");
    struct Step {
        EngineKeyCode key;
        int selected;
        int top;
    };
    // Up from 8 stays in window 5..8 until 4 pushes the top to 4. Down then stays in 4..7 until 8
    // pushes the top to 5.
    const Step steps[] = {{kKeyUp, 7, 5},   {kKeyUp, 6, 5},   {kKeyUp, 5, 5},   {kKeyUp, 4, 4},
                          {kKeyDown, 5, 4}, {kKeyDown, 6, 4}, {kKeyDown, 7, 4}, {kKeyDown, 8, 5}};
    std::vector<std::pair<int, int>> seen;
    bool grayedAtEnds = false;
    Answer([&](Screen&) {
        for (const Step& step : steps) {
            Press(step.key);
            seen.emplace_back(popup->GetSelectedIndex(), popup->GetTopIndex());
        }
        // Five more Downs reach 11 and stop there; the top ends at 12 - 4 = 8, leaving only
        // ScrollUp usable.
        for (int press = 0; press < 5; ++press) {
            Press(kKeyDown);
        }
        grayedAtEnds = IsGrayed("ScrollDown") && !IsGrayed("ScrollUp");
        EXPECT_EQ(Rows(*popup), Expected(8, 4, 11));
        // The first Enter, pressed with the flag set, leaves the popup open; only the plain press
        // that follows chooses the player.
        Press(kKeyAnyEnter, true);
        EXPECT_TRUE(popup->IsShown());
        Press(kKeyAnyEnter);
    });
    const ModalResult result = ShowPopup();

    std::vector<std::pair<int, int>> expected;
    for (const Step& step : steps) {
        expected.emplace_back(step.selected, step.top);
    }
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(grayedAtEnds);
    EXPECT_EQ(result.kind, ModalResult::kOk);
    EXPECT_EQ(Players().GetActivePlayer()->GetName(), "P11");
}

TEST_F(SelectPlayerScreenTest, EscapeAndClicksOutsideCancelOnlyWhilePlayersExist) {
    // Escape here closes the popup with result kind kNone and leaves P0 active.
    MakePlayers(2, 0);
    Start("");
    Answer([&](Screen&) { Press(kKeyEscape); });
    EXPECT_EQ(ShowPopup().kind, ModalResult::kNone);
    EXPECT_EQ(Players().GetActivePlayer()->GetName(), "P0");
    EXPECT_FALSE(popup->IsShown());

    // Without players: the list of the last showing is kept while the manager's is empty.
    for (const RefCounterPtr<Player>& player : std::vector<RefCounterPtr<Player>>(Players().GetPlayers())) {
        // Removal runs over a copy because each removal shrinks the manager's own list.
        Players().RemovePlayer(player);
    }
    Answer([&](Screen&) {
        EXPECT_TRUE(IsGrayed("Cancel"));
        EXPECT_TRUE(IsGrayed("OK"));
        Press(kKeyEscape);
        // With no players, Escape, a click outside and Enter all leave the popup open. It is
        // closed explicitly so that ShowPopup can return.
        popup->OnClickOutside({});
        Press(kKeyAnyEnter);
        EXPECT_TRUE(popup->IsShown());
        popup->CloseWithResult({});
    });
    ShowPopup();
}

// The 11th profile is refused when ten are the most; Insert and "NewPlayer"
// otherwise open the new-player popup, which may be cancelled, and a created
// player closes this popup with OK.
TEST_F(SelectPlayerScreenTest, NewPlayersComeFromTheNewPlayerPopupUpToTheMaximum) {
    MakePlayers(10, 0);
    Start("<MaximumProfileNumber>10</MaximumProfileNumber>");
    Answer([&](Screen&) {
        // The eleventh profile would pass the maximum, so Insert shows the "Too many" message,
        // which the next Answer closes. The popup stays open until Escape.
        Press(kKeyInsert);
        EXPECT_TRUE(popup->IsShown());
        Press(kKeyEscape);
    });
    Answer(CloseWith(ModalResult::kOk));
    ShowPopup();
    EXPECT_EQ(answerer->shown, (Names{"select player", "message: Too many"}));
    EXPECT_EQ(Players().GetPlayers().size(), 10u);

    // Dropping to nine players makes room, so the same Insert now opens the new-player popup.
    Players().RemovePlayer(Players().GetPlayers()[9]);
    // Cleared so that the next expectation lists only this round's popups.
    answerer->shown.clear();
    bool cancelAllowed = false;
    Answer([&](Screen&) { Press(kKeyInsert); });
    Answer([&](Screen& newPlayer) {
        cancelAllowed = dynamic_cast<NewPlayerScreen&>(newPlayer).IsCancelAllowed();
        Type("Nina");
        Press(kKeyAnyEnter);
    });
    const ModalResult result = ShowPopup();
    EXPECT_EQ(answerer->shown, (Names{"select player", "new player: "}));
    EXPECT_TRUE(cancelAllowed);
    EXPECT_EQ(result.kind, ModalResult::kOk);
    EXPECT_EQ(Players().GetActivePlayer()->GetName(), "Nina");
}

// With the question the files go only after Yes, and the name is put into
// the question as plain text; without it the player goes at once.
TEST_F(SelectPlayerScreenTest, DeletingAsksWhenTheLayoutHasTheQuestion) {
    struct Case {
        const char* layoutKeys;
        int32_t answer;
        bool asked;
        bool deleted;
    };
    const Case cases[] = {
        {kDeleteQuestion, ModalResult::kNo, true, false},
        {kDeleteQuestion, ModalResult::kYes, true, true},
        {"", ModalResult::kNone, false, true},
    };
    // A name full of braces. Both the question and the row are expected to show every brace as a
    // parenthesis, so none of it acts as markup.
    const std::string name = "{br}B{color:FF0000}o{/color}b{PlayerName}";
    // "Al" stays throughout, so one player remains after a deletion and two remain when it is
    // refused.
    Players().CreatePlayer("Al");
    Start(kDeleteQuestion);
    for (const Case& c : cases) {
        RefCounterPtr<Player> marked;
        // After a refused deletion the player survives into the next case and is found rather than
        // created again.
        if (!Players().FindPlayer(name, std::nullopt, marked)) {
            marked = Players().CreatePlayer(name);
        }
        Players().SetActivePlayer(marked);
        const RefCounterPtr<XmlNode> save = XmlFactory::CreateDocument("save");
        // Writes a data file for the player so the test can check whether deletion removed it.
        SavePlayerData(*marked, *save, "save");
        WriteLayouts(kNewPlayerLayout + SelectPlayerLayout(c.layoutKeys));
        // The cache is cleared so the popup is rebuilt from the layout just written.
        manager->GetStandardScreens().ClearCache();
        ASSERT_TRUE(manager->GetStandardScreens().CreateSelectPlayerScreen(popup));
        answerer->shown.clear();
        Answer([&](Screen&) {
            Press(kKeyDelete);
            // The popup is closed after Delete so the show ends whether or not a question came up.
            popup->CloseWithResult({});
        });
        if (c.asked) {
            Answer(CloseWith(c.answer));
        }
        ShowPopup();
        const std::string plainName = "(br)B(color:FF0000)o(/color)b(PlayerName)";
        Names expectedShown{"select player"};
        if (c.asked) {
            expectedShown.push_back("message: Delete " + plainName + "? Sure, " + plainName + "?");
        }
        EXPECT_EQ(answerer->shown, expectedShown) << c.answer;
        EXPECT_EQ(std::filesystem::exists(GetPlayerDataFilePath("save", *marked)), !c.deleted) << c.answer;
        EXPECT_EQ(PlayerNames().size(), c.deleted ? 1u : 2u) << c.answer;
        if (!c.deleted) {
            // After No, the kept player is still marked, as the second listed row.
            EXPECT_EQ(Rows(*popup)[1], "[" + plainName + "]");
        }
    }
}

// Activation fails while the list file cannot be written: the error is shown,
// the previous player stays active and the popup stays open.
TEST_F(SelectPlayerScreenTest, AFailedChoiceIsShownAndKeepsThePopupOpen) {
    MakePlayers(2, 0);
    Start("");
    const std::filesystem::path list = Players().GetUserDataFolder() + "/PlayerManager.xml";
    Answer([&](Screen&) {
        std::filesystem::remove(list);
        // A directory now stands at the list file's path, so saving the list fails; choosing P1
        // then shows "Data damaged", which the next Answer closes.
        std::filesystem::create_directories(list / "blocker");
        Press(kKeyDown);
        Press(kKeyAnyEnter);
        EXPECT_TRUE(popup->IsShown());
        EXPECT_EQ(Players().GetActivePlayer()->GetName(), "P0");
        // With the path clear again, the second Enter saves and closes the popup with OK.
        std::filesystem::remove_all(list);
        Press(kKeyAnyEnter);
    });
    Answer(CloseWith(ModalResult::kOk));
    const ModalResult result = ShowPopup();
    EXPECT_EQ(answerer->shown, (Names{"select player", "message: Data damaged"}));
    EXPECT_EQ(result.kind, ModalResult::kOk);
    EXPECT_EQ(Players().GetActivePlayer()->GetName(), "P1");
}

// Deleting the last player opens the new-player popup, which cannot be cancelled then.
TEST_F(SelectPlayerScreenTest, DeletingTheLastPlayerAsksForANewOne) {
    MakePlayers(1, 0);
    Start("");
    bool cancelAllowed = true;
    // Deleting the only player opens the new-player popup at once.
    Answer([&](Screen&) { Press(kKeyDelete); });
    Answer([&](Screen& newPlayer) {
        cancelAllowed = dynamic_cast<NewPlayerScreen&>(newPlayer).IsCancelAllowed();
        // Escape must not close the popup here, so the typed name still creates the player.
        Press(kKeyEscape);
        Type("Zoe");
        Press(kKeyAnyEnter);
    });
    const ModalResult result = ShowPopup();
    EXPECT_FALSE(cancelAllowed);
    EXPECT_EQ(result.kind, ModalResult::kOk);
    EXPECT_EQ(PlayerNames(), Names{"Zoe"});
    EXPECT_EQ(Players().GetActivePlayer()->GetName(), "Zoe");
}

// Twelve players over nine rows of 40 from y 70: a drag scrolls by whole
// rows within the list's ends.
TEST_F(SelectPlayerScreenTest, ATouchDragOverTheRowsScrollsThem) {
    MakePlayers(12, 0);
    Start("<EntriesCount>8</EntriesCount>");
    ASSERT_FLOAT_EQ(RowTop(*popup, 0), 70.0f);
    // Five pixels into each row: row 3 lies at 195 and row 9, just below the nine rows, at 435.
    const auto rowY = [](int row) { return 75.0f + 40.0f * static_cast<float>(row); };
    Touch(&SelectPlayerScreen::OnTouchBegin, rowY(3));
    std::vector<int> tops;
    for (const int row : {3, 1, 0, -3, 8, 8}) {
        Touch(&SelectPlayerScreen::OnTouchMove, rowY(row));
        tops.push_back(popup->GetTopIndex());
    }
    Touch(&SelectPlayerScreen::OnTouchEnd, rowY(8));
    Touch(&SelectPlayerScreen::OnTouchMove, rowY(0));
    tops.push_back(popup->GetTopIndex());
    // A touch that begins below the list does not drag.
    Touch(&SelectPlayerScreen::OnTouchBegin, rowY(9));
    Touch(&SelectPlayerScreen::OnTouchMove, rowY(5));
    tops.push_back(popup->GetTopIndex());

    // Dragging from row 3 up to row 1 scrolls two rows, to top 2. Row 0 reaches the last top, 12 -
    // 9 = 3, and -3 stays there. Row 8 returns to 0. After the touch ends, and when a touch begins
    // below the rows, moves change nothing.
    EXPECT_EQ(tops, (std::vector<int>{0, 2, 3, 3, 0, 0, 0, 0}));
    // Dragging scrolls only; the mark stays on P0.
    EXPECT_EQ(Rows(*popup), Expected(0, 9, 0));
    EXPECT_EQ(popup->GetSelectedIndex(), 0);
}

// The slider marks the player at its share of the list; the rows follow.
TEST_F(SelectPlayerScreenTest, TheSliderMovesTheMarkAndFollowsIt) {
    MakePlayers(5, 0);
    // Five players over two entries plus the template give three rows.
    Start("<EntriesCount>2</EntriesCount><TextSelectedColor>FF000000</TextSelectedColor>");
    RefCounterPtr<TSlider> slider;
    ASSERT_TRUE(popup->GetObjects().FindObject("Slider", slider));
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.0f);
    // 0.6 of the last index 4 is 2.4, marking P2, which is already in view at top 0. A value of
    // 1.0 marks P4 and scrolls to top 5 - 3 = 2.
    slider->SetValue(0.6f);
    EXPECT_EQ(popup->GetSelectedIndex(), 2);
    EXPECT_EQ(popup->GetTopIndex(), 0);
    EXPECT_EQ(Rows(*popup), Expected(0, 3, 2));
    slider->SetValue(1.0f);
    EXPECT_EQ(popup->GetSelectedIndex(), 4);
    EXPECT_EQ(popup->GetTopIndex(), 2);
    popup->MoveUp();
    popup->MoveUp();
    // Two steps up from 4 mark 2, and the slider follows to 2 / 4 = 0.5.
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
    EXPECT_EQ(popup->GetSelectedIndex(), 2);

    popup->Update();
    const Color red{255, 0, 0, 0};
    for (size_t row = 0; row < popup->GetEntryTexts().size(); ++row) {
        const bool checked = popup->GetEntryBoxes()[row]->IsChecked();
        // After one Update, a row's text has the layout's selected colour exactly when its box is
        // checked.
        EXPECT_EQ(popup->GetEntryTexts()[row]->GetTextGraphic().GetColor() == red, checked) << row;
    }
}

// A row's check box marks its player; without "NewPlayer" the "Entry" check
// box stays in the popup and asks for a new player when checked.
TEST_F(SelectPlayerScreenTest, CheckingARowMarksItsPlayerAndTheEntryBoxAsksForANewOne) {
    MakePlayers(6, 0);
    Start("<EntriesCount>3</EntriesCount>");
    // "Plain" has no "NewPlayer" button, so its three rows are the players and "Entry" stays a
    // separate check box.
    popup = MakePopup("Plain");
    popup->MoveDown();
    popup->MoveDown();
    popup->MoveDown();
    // Three steps down from 0 mark 3 and scroll the window to 1..3.
    ASSERT_EQ(popup->GetTopIndex(), 1);
    popup->GetEntryBoxes()[0]->SetChecked(true);
    // Row 0 now shows player 1, so checking its box marks that player.
    EXPECT_EQ(popup->GetSelectedIndex(), 1);
    EXPECT_EQ(Rows(*popup), Expected(1, 3, 1));

    RefCounterPtr<TCheckBox> entry;
    ASSERT_TRUE(popup->GetObjects().FindObject("Entry", entry));
    ASSERT_NE(entry, popup->GetEntryBoxes()[0]);
    bool checkedWhileAsked = true;
    Answer([&](Screen&) {
        checkedWhileAsked = entry->IsChecked();
        Press(kKeyEscape);
    });
    // Checking the entry box shows the new-player popup, so it runs inside the loop; the box is
    // expected to read unchecked both while the popup is open and after.
    RunInLoop([&] { entry->SetChecked(true); });
    EXPECT_EQ(answerer->shown, Names{"new player: "});
    EXPECT_FALSE(checkedWhileAsked);
    EXPECT_FALSE(entry->IsChecked());
}

// A rebuilt popup lists the players afresh in place of the old one.
TEST_F(SelectPlayerScreenTest, AReloadListsThePlayersAgainInPlace) {
    MakePlayers(3, 1);
    Start("");
    // `held` is expected to move to the rebuilt screen, while `popup` keeps pointing at the old
    // one, so the two differ after Reload.
    const ScreenRefCounterPtr<SelectPlayerScreen> held(popup);
    Players().CreatePlayer("P3");
    popup->Reload(ProgressInfo());
    ASSERT_NE(held.Get(), popup.Get());
    // The rebuilt screen lists the new fourth player, keeps P1 marked and has no result yet.
    EXPECT_EQ(Rows(*held), Expected(0, 4, 1));
    EXPECT_EQ(held->GetResult(), ModalResult{});
}

}  // namespace
}  // namespace kol
