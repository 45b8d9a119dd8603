/*
 * Checks a scroll window's cursor, top row and slider share over a table of cases. Each case
 * builds a window, sets its top and cursor, runs one step and compares all three results. A cursor
 * of -1 stands for no cursor. The slider is expected to be the cursor's share of the last index,
 * items - 1, and 0 when there is none or one item.
 */
#include "engine/stdscreens/ScrollWindow.h"

#include <gtest/gtest.h>

#include <functional>

namespace kol {
namespace {

// Ten items under five rows unless a case says otherwise.
TEST(ScrollWindowTest, TheWindowKeepsTheCursorInViewAndTheSliderStandsForItsShare) {
    // Each row holds the start state, the step and the expected state; "what" labels a failing
    // row.
    const struct {
        const char* what;
        int items;
        int rows;
        // Cursor before the step; -1 means nothing is marked.
        int cursor;
        int top;
        std::function<void(ScrollWindow&)> step;
        int cursorAfter;
        int topAfter;
        // Expected slider value, for example 3 / 9 for cursor 3 of ten items.
        float slider;
    } cases[] = {
        {"down inside the window", 10, 5, 2, 0, &ScrollWindow::MoveDown, 3, 0, 3.0f / 9.0f},
        {"down past the last row", 10, 5, 4, 0, &ScrollWindow::MoveDown, 5, 1, 5.0f / 9.0f},
        {"down at the list's end", 10, 5, 9, 5, &ScrollWindow::MoveDown, 9, 5, 1.0f},
        {"down from none", 10, 5, -1, 0, &ScrollWindow::MoveDown, 0, 0, 0.0f},
        {"up past the first row", 10, 5, 5, 5, &ScrollWindow::MoveUp, 4, 4, 4.0f / 9.0f},
        {"up at the list's start", 10, 5, 0, 0, &ScrollWindow::MoveUp, 0, 0, 0.0f},
        {"up from none", 10, 5, -1, 0, &ScrollWindow::MoveUp, -1, 0, 0.0f},
        {"centred in the middle", 10, 5, 5, 0, &ScrollWindow::CentreOnCursor, 5, 3, 5.0f / 9.0f},
        {"centred near the start", 10, 5, 1, 4, &ScrollWindow::CentreOnCursor, 1, 0, 1.0f / 9.0f},
        {"centred near the end", 10, 5, 8, 0, &ScrollWindow::CentreOnCursor, 8, 5, 8.0f / 9.0f},
        {"centred past the list", 10, 5, 10, 0, &ScrollWindow::CentreOnCursor, 10, 5, 1.0f},
        {"centred in a list the rows hold", 3, 3, 2, 0, &ScrollWindow::CentreOnCursor, 2, 0, 1.0f},
        {"half the slider", 10, 5, 0, 0, [](ScrollWindow& w) { w.MoveToSliderValue(0.5f); }, 5, 1,
         5.0f / 9.0f},
        {"the slider's end", 10, 5, 0, 0, [](ScrollWindow& w) { w.MoveToSliderValue(1.0f); }, 9, 5, 1.0f},
        {"the slider's start", 10, 5, 9, 5, [](ScrollWindow& w) { w.MoveToSliderValue(0.0f); }, 0, 0, 0.0f},
        {"the slider rounds", 10, 5, 0, 0, [](ScrollWindow& w) { w.MoveToSliderValue(0.16f); }, 1, 0,
         1.0f / 9.0f},
        {"one item", 1, 5, 0, 0, [](ScrollWindow& w) { w.MoveToSliderValue(1.0f); }, 0, 0, 0.0f},
        {"no item", 0, 5, -1, 0, [](ScrollWindow& w) { w.MoveToSliderValue(1.0f); }, -1, 0, 0.0f},
        {"a top past the last full window", 10, 5, 0, 0, [](ScrollWindow& w) { w.SetTop(7); }, 0, 5, 0.0f},
        {"a top before the start", 10, 5, 0, 3, [](ScrollWindow& w) { w.SetTop(-2); }, 0, 0, 0.0f},
        {"a top in a list the rows hold", 3, 5, 0, 0, [](ScrollWindow& w) { w.SetTop(2); }, 0, 0, 0.0f},
        {"none scrolls to the start", 10, 5, -1, 3, &ScrollWindow::ScrollToCursor, -1, 0, 0.0f},
        {"a shrunk list", 10, 5, 9, 5,
         [](ScrollWindow& w) {
             w.SetItemCount(3);
             w.SetCursor(2);
             w.ScrollToCursor();
         },
         2, 2, 1.0f},
    };
    // Worked rows: moving down from 4 to 5 under five rows gives top 5 - 5 + 1 = 1; centring 5
    // gives top 5 - 2 = 3; centring 8 wants 6 but is held to the last full window, 10 - 5 = 5;
    // slider 0.5 gives 0.5 * 9 = 4.5, read as cursor 5, and 0.16 * 9 = 1.44 gives 1; cursor 10 is
    // still expected to report slider 1.
    for (const auto& c : cases) {
        ScrollWindow window(c.items, c.rows);
        // The top is set before the cursor, and only the step that follows is measured against the
        // expectations.
        window.SetTop(c.top);
        window.SetCursor(c.cursor);
        c.step(window);
        EXPECT_EQ(window.GetCursor(), c.cursorAfter) << c.what;
        EXPECT_EQ(window.GetTop(), c.topAfter) << c.what;
        EXPECT_FLOAT_EQ(window.GetSliderValue(), c.slider) << c.what;
    }
}

}  // namespace
}  // namespace kol
