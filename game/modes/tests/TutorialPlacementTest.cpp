#include "game/modes/TutorialPlacement.h"

#include <gtest/gtest.h>

namespace Ombrion {
namespace {

TEST(TutorialPlacement, CellPointIsScaledByTheCellSizeAndMovedByTheField) {
    EXPECT_EQ(CellPointOnScreen({2.5f, 3.5f}, {40.0f, 30.0f}, {100.0f, 50.0f}, {5.0f, -5.0f}),
              (kol::FloatPoint{205.0f, 150.0f}));
}

TEST(TutorialPlacement, ArrowComesFromTheSideThatKeepsThePopupOnTheScreen) {
    const kol::FloatRect screen{0.0f, 0.0f, 1000.0f, 800.0f};
    const kol::FloatRect movedScreen{100.0f, 50.0f, 1100.0f, 850.0f};
    const struct {
        const char* name;
        kol::FloatRect screen;
        kol::FloatPoint target;
        float width;
        ArrowDirection direction;
    } cases[] = {
        {"upper left, near the top", screen, {100.0f, 100.0f}, 100.0f, {-1, -1}},
        {"upper left", screen, {100.0f, 300.0f}, 100.0f, {-1, 0}},
        {"upper right, near the top", screen, {900.0f, 100.0f}, 100.0f, {1, -1}},
        {"lower right", screen, {900.0f, 500.0f}, 100.0f, {1, 0}},
        {"lower left, near the bottom", screen, {100.0f, 700.0f}, 100.0f, {-1, 1}},
        {"lower right, near the bottom", screen, {900.0f, 700.0f}, 100.0f, {1, 1}},
        {"on the centre line counts as right and lower", screen, {500.0f, 400.0f}, 100.0f, {1, 0}},
        {"left, popup just fits", screen, {499.0f, 300.0f}, 501.0f, {-1, 0}},
        {"left, popup too wide", screen, {450.0f, 100.0f}, 600.0f, {0, -1}},
        {"right, popup too wide", screen, {550.0f, 700.0f}, 600.0f, {0, 1}},
        {"moved screen, inside the top quarter", movedScreen, {200.0f, 240.0f}, 100.0f, {-1, -1}},
        {"moved screen, below the top quarter", movedScreen, {200.0f, 260.0f}, 100.0f, {-1, 0}},
        {"moved screen, right of its centre", movedScreen, {650.0f, 840.0f}, 100.0f, {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChooseArrowDirection(c.target, c.screen, c.width), c.direction);
    }
}

}  // namespace
}  // namespace Ombrion
