/*
 * Each method changes the top, the cursor or both from the item and row counts alone, with no
 * drawing.
 */
#include "engine/stdscreens/ScrollWindow.h"

#include <algorithm>
#include <cmath>

namespace kol {

ScrollWindow::ScrollWindow(int itemCount, int rowCount) : itemCount_(itemCount), rowCount_(rowCount) {}

void ScrollWindow::ScrollToCursor() {
    if (cursor_ < top_) {
        top_ = std::max(cursor_, 0);
    } else if (cursor_ >= top_ + rowCount_) {
        // With 8 rows, a cursor of 10 gives top 3, so the cursor sits on the last row.
        top_ = cursor_ - rowCount_ + 1;
    }
}

void ScrollWindow::CentreOnCursor() {
    const int half = rowCount_ / 2;
    // With 8 rows and 20 items, cursor 10 gives top 6, and cursor 17 gives top 12, the last full
    // window.
    if (cursor_ - half < 0) {
        top_ = 0;
    } else if (itemCount_ - 1 < cursor_ + half) {
        top_ = std::max(itemCount_ - rowCount_, 0);
    } else {
        top_ = cursor_ - half;
    }
}

void ScrollWindow::SetTop(int top) {
    // A list shorter than the window keeps the top at 0.
    top_ = std::clamp(top, 0, std::max(itemCount_ - rowCount_, 0));
}

void ScrollWindow::MoveUp() {
    if (cursor_ >= 1) {
        --cursor_;
        top_ = std::min(top_, cursor_);
    }
}

void ScrollWindow::MoveDown() {
    if (cursor_ < itemCount_ - 1) {
        ++cursor_;
        top_ = std::max(top_, cursor_ - rowCount_ + 1);
    }
}

float ScrollWindow::GetSliderValue() const {
    if (itemCount_ < 2) {
        return 0.0f;
    }
    return std::clamp(static_cast<float>(cursor_) / static_cast<float>(itemCount_ - 1), 0.0f, 1.0f);
}

void ScrollWindow::MoveToSliderValue(float value) {
    if (itemCount_ == 0) {
        return;
    }
    // Rounds to the nearest item: 0.5 over 10 items is 4.5 + 0.5, so item 5.
    cursor_ = static_cast<int>(std::floor(value * static_cast<float>(itemCount_ - 1) + 0.5f));
    ScrollToCursor();
}

}  // namespace kol
