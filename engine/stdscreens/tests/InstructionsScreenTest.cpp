/*
 * Tests the instructions screen, a slide show of three slides with the buttons Menu, Back,
 * Forward, Play and Help, through the slide-show fixture. Each test writes a show with speed 0 and
 * these buttons, starts it, sets a button mode and runs one zero-second step before checking
 * anything. The tests then drive the screen with direct button clicks, key, mouse and touch events
 * and timed steps. They read back the page index, the shown and grayed buttons, whether the screen
 * is shown, and its result.
 */
#include "engine/platform/EngineKeyCode.h"
#include "engine/stdscreens/InstructionsScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/stdscreens/tests/SlideShowTestSupport.h"

namespace kol {
namespace {

// Gives one button element whose picture comes from gfx/button. For example, Button("Back") gives
// <Back><Source>gfx/button</Source></Back>.
std::string Button(const char* name) {
    return std::string("<") + name + "><Source>gfx/button</Source></" + name + ">";
}

// Lists every button the tests look up, all under one TButton element.
const std::string kButtons = "<TButton>" + Button("Menu") + Button("Back") + Button("Forward") +
                             Button("Play") + Button("Help") + "</TButton>";

class InstructionsScreenTest : public testing::SlideShowFixture {
protected:
    // Writes the 60 by 20 button picture before any show is written or started.
    InstructionsScreenTest() {
        testing::WriteDataPicture(environment.GetData(), "gfx/button_s",
                                  testing::MakeFilledPicture(60, 20, {60, 150, 70, 255}));
    }

    // The transitions go ahead of the three slides. The mode is set after the show starts but
    // before the zero-second step, so the buttons read afterwards are those of the first page
    // under that mode.
    RefCounterPtr<InstructionsScreen> StartPages(int buttonMode, const std::string& transitions = "") {
        WriteShow("<Speed>0</Speed>" + kButtons, transitions + ThreeSlides());
        const auto pages = StartShow<InstructionsScreen>();
        pages->SetButtonMode(buttonMode);
        Step(*pages, 0.0f);
        return pages;
    }
    // Uses EXPECT rather than ASSERT, so it can be called from helpers that return a value; the
    // missing name is printed.
    static RefCounterPtr<TButton> Find(const InstructionsScreen& pages, const char* name) {
        RefCounterPtr<TButton> button;
        EXPECT_TRUE(pages.GetObjects().FindObject(name, button)) << name;
        return button;
    }
    // Enabled buttons as their names, grayed ones with a "~".
    static std::string Buttons(const InstructionsScreen& pages) {
        // Help is never listed. A button that is grayed but not enabled, like Back in mode 13, is
        // left out, so the "~" only marks enabled buttons.
        std::string shown;
        for (const char* name : {"Menu", "Back", "Forward", "Play"}) {
            const RefCounterPtr<TButton> button = Find(pages, name);
            if (button->IsEnabled()) {
                shown +=
                    std::string(shown.empty() ? "" : " ") + (button->GetCore().IsGrayed() ? "~" : "") + name;
            }
        }
        return shown;
    }
    // Calls the click handler directly, with no mouse events and no step afterwards.
    void Click(InstructionsScreen& pages, const char* name) { pages.OnButtonClick(*Find(pages, name)); }
    // A touch from x to each later x, a quarter of the seconds apart, then lifted.
    void Swipe(InstructionsScreen& pages, const std::vector<int>& xs, float seconds) {
        // Every point has y = 300. The time is split evenly: xs {400, 370, 340} over 0.3 s gives
        // two steps of 0.15 s each.
        TouchInputEvent touch;
        touch.x = xs.front();
        touch.y = 300;
        pages.OnTouchBegin(nullptr, {touch});
        for (size_t index = 1; index < xs.size(); ++index) {
            Step(pages, seconds / static_cast<float>(xs.size() - 1));
            touch.x = xs[index];
            // Only the points in between are moves; the last point ends the touch at its own x.
            if (index + 1 < xs.size()) {
                pages.OnTouchMove(nullptr, {touch});
            } else {
                pages.OnTouchEnd(nullptr, {touch});
            }
        }
    }
};

// The rows show how the mode bits act. 1 turns the first page's Back into Menu, 2 turns the last
// page's Forward into Play, 4 grays the first Back and 8 grays the last Forward. Mode 13 combines
// 1, 4 and 8.
TEST_F(InstructionsScreenTest, TheButtonModeShapesTheFirstAndTheLastPage) {
    const struct {
        int mode;
        const char* first;
        const char* middle;
        const char* last;
    } cases[] = {
        {0, "Back Forward", "Back Forward", "Back Forward"},
        {1, "Menu Forward", "Back Forward", "Back Forward"},
        {2, "Back Forward", "Back Forward", "Back Play"},
        {4, "~Back Forward", "Back Forward", "Back Forward"},
        {8, "Back Forward", "Back Forward", "Back ~Forward"},
        {13, "Menu Forward", "Back Forward", "Back ~Forward"},
    };
    // Each mode gets fresh pages. The zero-second step after each click lets the page change take
    // effect before the buttons are read.
    for (const auto& c : cases) {
        const RefCounterPtr<InstructionsScreen> pages = StartPages(c.mode);
        EXPECT_EQ(Buttons(*pages), c.first) << c.mode;
        Click(*pages, "Forward");
        Step(*pages, 0.0f);
        EXPECT_EQ(Buttons(*pages), c.middle) << c.mode;
        Click(*pages, "Forward");
        Step(*pages, 0.0f);
        EXPECT_EQ(Buttons(*pages), c.last) << c.mode;
    }
}

// Mode 13 includes bit 1, which hides Back on the first page, and bit 4, which grays it, so Back
// is both disabled and grayed.
TEST_F(InstructionsScreenTest, TheGamesButtonModeGraysTheHiddenBackButton) {
    const RefCounterPtr<InstructionsScreen> pages = StartPages(13);
    EXPECT_FALSE(Find(*pages, "Back")->IsEnabled());
    EXPECT_TRUE(Find(*pages, "Back")->GetCore().IsGrayed());
}

// Back on the first page and Forward on the last page close the screen with their own command.
// Menu, Play and Help close it at once on any page.
TEST_F(InstructionsScreenTest, ButtonsPageAndCloseAtTheEnds) {
    const RefCounterPtr<InstructionsScreen> pages = StartPages(0);
    Click(*pages, "Back");
    EXPECT_FALSE(pages->IsShown());
    EXPECT_EQ(pages->GetResult(), ModalResult::MakeCommand("Back"));

    const RefCounterPtr<InstructionsScreen> again = StartPages(0);
    Click(*again, "Forward");
    Click(*again, "Forward");
    EXPECT_EQ(again->GetCurrentIndex(), 2);
    Click(*again, "Back");
    EXPECT_EQ(again->GetCurrentIndex(), 1);
    Click(*again, "Forward");
    EXPECT_TRUE(again->IsShown());
    Click(*again, "Forward");
    EXPECT_FALSE(again->IsShown());
    EXPECT_EQ(again->GetResult(), ModalResult::MakeCommand("Forward"));

    for (const char* name : {"Menu", "Play", "Help"}) {
        const RefCounterPtr<InstructionsScreen> other = StartPages(0);
        Click(*other, name);
        EXPECT_EQ(other->GetResult(), ModalResult::MakeCommand(name));
        EXPECT_FALSE(other->IsShown());
    }
}

// With a 0.5 s fade, clicks made during the transition are dropped, so the index stays at 1. The
// five 0.25 s steps give 1.25 s, which is more than the fade needs.
TEST_F(InstructionsScreenTest, ClicksWaitUntilThePagesStopMoving) {
    const RefCounterPtr<InstructionsScreen> pages =
        StartPages(0, "<Transition><Type>Fade</Type><Duration>0.5</Duration></Transition>");
    Click(*pages, "Forward");
    ASSERT_TRUE(pages->IsTransitionRunning());
    Click(*pages, "Forward");
    Click(*pages, "Back");
    EXPECT_EQ(pages->GetCurrentIndex(), 1);
    for (int step = 0; step < 5; ++step) {
        Step(*pages, 0.25f);
    }
    ASSERT_FALSE(pages->IsTransitionRunning());
    Click(*pages, "Forward");
    EXPECT_EQ(pages->GetCurrentIndex(), 2);
}

// Key 30, a mouse press and a touch that does not move leave the page unchanged. Escape closes the
// screen with an empty result.
TEST_F(InstructionsScreenTest, OnlyButtonsSwipesAndEscapeWork) {
    const RefCounterPtr<InstructionsScreen> pages = StartPages(0);
    pages->OnKeyDown(nullptr, 30);
    pages->OnMouseDown(nullptr, {});
    pages->OnTouchBegin(nullptr, {{}});
    pages->OnTouchEnd(nullptr, {{}});
    EXPECT_EQ(pages->GetCurrentIndex(), 0);
    pages->OnKeyDown(nullptr, kKeyEscape);
    EXPECT_FALSE(pages->IsShown());
    EXPECT_EQ(pages->GetResult(), ModalResult{});
}

TEST_F(InstructionsScreenTest, AQuickLongSwipePages) {
    const struct {
        const char* what;
        std::vector<int> xs;
        float seconds;
        int index;  // after the swipe, from the middle page
    } cases[] = {
        {"60 to the left in 0.3 s", {400, 370, 340}, 0.3f, 2},
        {"60 to the left in 0.6 s", {400, 370, 340}, 0.6f, 1},
        {"60 to the right in 0.3 s", {340, 370, 400}, 0.3f, 0},
        {"40 to the left", {400, 380, 360}, 0.3f, 1},
        // A turn starts the swipe again at the first point after it.
        {"80 right, then 65 back left", {300, 380, 375, 310}, 0.3f, 2},
        {"80 right, then 35 back left", {300, 380, 375, 340}, 0.3f, 1},
    };
    for (const auto& c : cases) {
        const RefCounterPtr<InstructionsScreen> pages = StartPages(0);
        Click(*pages, "Forward");
        Swipe(*pages, c.xs, c.seconds);
        EXPECT_EQ(pages->GetCurrentIndex(), c.index) << c.what;
    }
}

// The first swipe goes right from page 0 and has nowhere to go. The third leftward swipe, on the
// last page, neither pages nor closes the screen.
TEST_F(InstructionsScreenTest, SwipesStopAtTheFirstAndTheLastPage) {
    const RefCounterPtr<InstructionsScreen> pages = StartPages(0);
    Swipe(*pages, {300, 400}, 0.2f);
    EXPECT_EQ(pages->GetCurrentIndex(), 0);
    Swipe(*pages, {400, 300}, 0.2f);
    Swipe(*pages, {400, 300}, 0.2f);
    EXPECT_EQ(pages->GetCurrentIndex(), 2);
    Swipe(*pages, {400, 300}, 0.2f);
    EXPECT_EQ(pages->GetCurrentIndex(), 2);
    EXPECT_TRUE(pages->IsShown());
}

// The reload replaces the screen, and held follows the replacement. The button mode and display
// time carry over, while the options are 0 and the index is back at 0.
TEST_F(InstructionsScreenTest, AReplacementKeepsTheButtonMode) {
    const RefCounterPtr<InstructionsScreen> pages = StartPages(13);
    pages->SetDisplayTime(3.0f);
    ScreenRefCounterPtr<InstructionsScreen> held(pages);
    pages->Reload(ProgressInfo());
    ASSERT_NE(held.Get(), pages.Get());
    EXPECT_EQ(held->GetButtonMode(), 13);
    EXPECT_EQ(held->GetOptions(), 0);
    EXPECT_EQ(held->GetDisplayTime(), 3.0f);
    EXPECT_EQ(held->GetCurrentIndex(), 0);
}

}  // namespace
}  // namespace kol
