// The freeplay chooser's sideways scroll: page jumps within the positions,
// the slide back to rest, and the marker's drag and drop.
#include "game/modes/FreeplayScroll.h"

#include <gtest/gtest.h>

namespace Ombrion {
namespace {

constexpr float kColumn = 100.0f;
constexpr float kBullet = 10.0f;

// 45 levels, three columns of three in view, a page slide of half a second.
FreeplayScroll MakeScroll() {
    return FreeplayScroll(FreeplayGrid(45, 3, 3), kColumn, kBullet, 0.5f);
}

// Runs the slide to its end; false if it does not end within ten seconds.
bool SlideToRest(FreeplayScroll& scroll) {
    for (int frame = 0; frame < 600 && scroll.IsSliding(); ++frame) {
        scroll.Advance(1.0f / 60.0f, false);
    }
    return !scroll.IsSliding();
}

TEST(FreeplayScroll, TurnsPagesWithinTheFirstAndLastPosition) {
    const struct {
        int32_t start;
        int32_t delta;
        int32_t end;
        bool back;
        bool on;
    } cases[] = {
        {0, 3, 3, true, true},
        {0, -3, 0, false, true},
        {9, 3, 12, true, false},
        // From 11 "Next" goes to the last position, 12.
        {11, 3, 12, true, false},
        {12, 3, 12, true, false},
        {12, -3, 9, true, true},
        {1, -3, 0, false, true},
        {3, 100, 12, true, false},
    };
    for (const auto& c : cases) {
        FreeplayScroll scroll = MakeScroll();
        scroll.ScrollBy(c.start);
        ASSERT_TRUE(SlideToRest(scroll));
        scroll.ScrollBy(c.delta);
        EXPECT_EQ(scroll.GetPosition(), c.end) << c.start << " by " << c.delta;
        EXPECT_EQ(scroll.CanScrollBack(), c.back) << c.start << " by " << c.delta;
        EXPECT_EQ(scroll.CanScrollOn(), c.on) << c.start << " by " << c.delta;
    }
}

TEST(FreeplayScroll, WithOnePositionNeitherWayLeadsAnywhere) {
    FreeplayScroll scroll(FreeplayGrid(5, 3, 3), kColumn, kBullet, 0.5f);
    EXPECT_FALSE(scroll.CanScrollBack());
    EXPECT_FALSE(scroll.CanScrollOn());
    scroll.ScrollBy(3);
    EXPECT_EQ(scroll.GetPosition(), 0);
    EXPECT_FALSE(scroll.IsSliding());
}

// A page jump from rest leaves the thumbnails where they were and slides a
// page's width in the slide time, towards 0 from either side.
TEST(FreeplayScroll, SlidesAPageBackToRestInTheSlideTime) {
    for (const int32_t delta : {3, -3}) {
        FreeplayScroll scroll = MakeScroll();
        scroll.ScrollBy(6);
        ASSERT_TRUE(SlideToRest(scroll));
        scroll.ScrollBy(delta);
        EXPECT_FLOAT_EQ(scroll.GetPageOffset(), static_cast<float>(delta) * kColumn);
        EXPECT_FLOAT_EQ(scroll.GetDirection(), delta > 0 ? -1.0f : 1.0f);
        EXPECT_FLOAT_EQ(scroll.GetSpeed(), 3.0f * kColumn / 0.5f);
        const float halfWay = static_cast<float>(delta) * kColumn * 0.5f;
        scroll.Advance(0.25f, false);
        EXPECT_NEAR(scroll.GetPageOffset(), halfWay, 0.001f);
        // A drag holds the slide.
        scroll.Advance(0.1f, true);
        EXPECT_NEAR(scroll.GetPageOffset(), halfWay, 0.001f);
        // It stops at rest rather than run past it.
        scroll.Advance(0.3f, false);
        EXPECT_EQ(scroll.GetPageOffset(), 0.0f);
    }
}

// A second page turned during a slide keeps the slide time for the longer way.
TEST(FreeplayScroll, ALongerWaySlidesFaster) {
    FreeplayScroll scroll = MakeScroll();
    scroll.ScrollBy(3);
    scroll.ScrollBy(3);
    EXPECT_FLOAT_EQ(scroll.GetPageOffset(), 6.0f * kColumn);
    EXPECT_FLOAT_EQ(scroll.GetSpeed(), 6.0f * kColumn / 0.5f);
    scroll.Advance(0.5f, false);
    EXPECT_EQ(scroll.GetPageOffset(), 0.0f);
}

// The marker moves a bullet step per page and stops at the first and the last
// bullet; the grid follows it, and the drop turns to the nearest bullet's page.
TEST(FreeplayScroll, DraggingTheMarkerStopsAtEitherEnd) {
    const struct {
        int32_t start;
        float dx;
        float markerX;
        int32_t dropped;
    } cases[] = {
        {0, 4.0f, 4.0f, 0},     {0, 6.0f, 6.0f, 3},    {0, -50.0f, 0.0f, 0}, {6, -1000.0f, 0.0f, 0},
        {9, 500.0f, 40.0f, 12}, {12, 4.9f, 40.0f, 12}, {6, -14.0f, 6.0f, 3}, {3, 16.0f, 26.0f, 9},
    };
    const float firstBullet = -2.0f * kBullet;
    for (const auto& c : cases) {
        FreeplayScroll scroll = MakeScroll();
        scroll.ScrollBy(c.start);
        ASSERT_TRUE(SlideToRest(scroll));
        scroll.DragMarker(c.dx);
        EXPECT_FLOAT_EQ(scroll.GetMarkerX(), firstBullet + c.markerX) << c.start << " " << c.dx;
        EXPECT_FLOAT_EQ(scroll.GetPageOffset(),
                        (static_cast<float>(c.start) - c.markerX * 3.0f / kBullet) * kColumn)
            << c.start << " " << c.dx;
        scroll.DropMarker();
        EXPECT_EQ(scroll.GetPosition(), c.dropped) << c.start << " " << c.dx;
        EXPECT_FLOAT_EQ(scroll.GetMarkerX(), scroll.GetGrid().GetBulletX(c.dropped / 3, kBullet));
        EXPECT_TRUE(SlideToRest(scroll)) << c.start << " " << c.dx;
    }
}

// With more levels than bullets the marker rests on the bullet of the page in
// view at every page turn, from the first bullet to the last and no further.
TEST(FreeplayScroll, TheMarkerRestsOnTheBulletOfThePageInView) {
    for (const int32_t levels : {45, 40, 10, 100, 5}) {
        FreeplayScroll scroll(FreeplayGrid(levels, 3, 3), kColumn, kBullet, 0.5f);
        const FreeplayGrid& grid = scroll.GetGrid();
        for (int32_t turn = 0; turn <= grid.GetPageCount(); ++turn) {
            const int32_t page = grid.GetCurrentPage(scroll.GetPosition());
            EXPECT_FLOAT_EQ(scroll.GetMarkerX(), grid.GetBulletX(page, kBullet))
                << levels << " page " << page;
            scroll.ScrollBy(3);
        }
        EXPECT_FLOAT_EQ(scroll.GetMarkerX(), grid.GetBulletX(grid.GetPageCount() - 1, kBullet)) << levels;
        scroll.DragMarker(1000.0f);
        EXPECT_FLOAT_EQ(scroll.GetMarkerX(), grid.GetBulletX(grid.GetPageCount() - 1, kBullet)) << levels;
        scroll.DragMarker(-1000.0f);
        EXPECT_FLOAT_EQ(scroll.GetMarkerX(), grid.GetBulletX(0, kBullet)) << levels;
    }
}

}  // namespace
}  // namespace Ombrion
