#pragma once

namespace kol {

// A window of a fixed number of rows over a list of items: the item the
// cursor marks (-1 for none, or an index past the list for one that is not
// in it) and the item that the window's first row shows. Moving the cursor
// scrolls the window just enough to keep it in view; a slider stands for
// the cursor's share of the list. Plain arithmetic for every scrolled list.
class ScrollWindow {
public:
    ScrollWindow() = default;
    // The window at the list's start, the cursor on none.
    ScrollWindow(int itemCount, int rowCount);

    int GetItemCount() const { return itemCount_; }
    int GetRowCount() const { return rowCount_; }
    int GetTop() const { return top_; }
    int GetCursor() const { return cursor_; }
    // The item the row shows: the top plus the row.
    int GetItemAt(int row) const { return top_ + row; }
    // Whether a row of the window shows the item.
    bool Shows(int item) const { return item >= top_ && item < top_ + rowCount_; }

    // A list grown or shrunk to the count; the window and the cursor stay.
    void SetItemCount(int itemCount) { itemCount_ = itemCount; }
    // Puts the cursor on the item without scrolling.
    void SetCursor(int item) { cursor_ = item; }
    // Scrolls as little as keeps the cursor in view; a cursor on none, or
    // before the list, scrolls to the start.
    void ScrollToCursor();
    // The window's middle row on the cursor, as far as the list reaches.
    void CentreOnCursor();
    // Scrolls to the top, kept between the list's start and the last top
    // that still fills the window.
    void SetTop(int top);
    // The cursor one item up or down, when there is one; the window follows
    // when the cursor leaves it on that side.
    void MoveUp();
    void MoveDown();

    // The cursor's share of the list from 0 to 1: 0 for a list of fewer than
    // two items.
    float GetSliderValue() const;
    // The cursor on the item nearest to the share, kept in view.
    void MoveToSliderValue(float value);

private:
    int itemCount_ = 0;
    int rowCount_ = 0;
    int top_ = 0;
    int cursor_ = -1;
};

}  // namespace kol
