// The freeplay chooser over its shipped layout and art: every card of the
// page in view lies inside the screen and no card of a neighbouring page
// peeks in at rest; the marker ships and rests on the bullet of the page.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/app/ProgressInfo.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/ui/TImage.h"
#include "game/modes/FreeplayScreen.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/GameStateTuning.h"
#include "game/ui/testing/ShippedPanelBed.h"

namespace Ombrion {
namespace {

std::string Describe(const kol::FloatRect& rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + " - " + std::to_string(rect.right) +
           "," + std::to_string(rect.bottom);
}

class ShippedFreeplayTest : public ::testing::Test {
protected:
    ShippedFreeplayTest() {
        kol::ProgressInfo progress;
        bed.MakeState(ReadGameStateTuning(progress));
        bed.GetState().GetAdventure().RaiseFreeplayAvailableLevel(bed.GetState().GetLevelCount() - 1);
        bed.GetState().GetAdventure().SetFreeplayShownLevel(bed.GetState().GetLevelCount() - 1);
        manager = kol::MakeRef<kol::ScreenManager>(bed.GetContextPtr());
        screen = kol::MakeRef<FreeplayScreen>(manager, bed.GetStatePtr(), kol::ProgressInfo());
        screen->SetActive(true);
        screen->Show(0);
    }
    ~ShippedFreeplayTest() override {
        screen.Reset();
        manager.Reset();
    }

    // Runs the slide-in and any page slide to their ends.
    void RunToRest() const {
        for (int frame = 0;
             frame < 600 && (screen->GetSlideInOffset() > 0.0f || screen->GetScroll().IsSliding()); ++frame) {
            screen->GetClock().delta = 1.0f / 60.0f;
            screen->Update();
        }
        ASSERT_EQ(screen->GetSlideInOffset(), 0.0f);
        ASSERT_FALSE(screen->GetScroll().IsSliding());
    }

    testing::ShippedPanelBed bed{KOL_SHIPPED_DATA_ROOT, kol::testing::TestRenderer::Recording};
    kol::RefCounterPtr<kol::ScreenManager> manager;
    kol::RefCounterPtr<FreeplayScreen> screen;
};

// On every page at rest the drawn cards are either the page's, wholly inside
// the screen, or lie wholly beyond its edges.
TEST_F(ShippedFreeplayTest, EveryCardOfThePageLiesInsideTheScreen) {
    const FreeplayGrid& grid = screen->GetScroll().GetGrid();
    ASSERT_GT(grid.GetPageCount(), 1);
    const kol::FloatRect bounds = screen->GetBounds();
    for (int32_t page = 0; page < grid.GetPageCount(); ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        RunToRest();
        const int32_t position = screen->GetScroll().GetPosition();
        for (int32_t column = screen->GetFirstDrawnColumn(); column <= screen->GetLastDrawnColumn();
             ++column) {
            for (int32_t row = 0; row < grid.GetRowsPerColumn(); ++row) {
                const int32_t level = grid.GetLevelAt(column, row);
                if (level < 0) {
                    continue;
                }
                const kol::FloatRect card = screen->GetSlotBounds(level);
                const bool inView = column >= position && column < position + grid.GetColumnsShown();
                const bool inside = card.left >= bounds.left && card.right <= bounds.right &&
                                    card.top >= bounds.top && card.bottom <= bounds.bottom;
                const bool beyond = card.right <= bounds.left || card.left >= bounds.right;
                EXPECT_TRUE(inView ? inside : beyond) << "level " << level << " at " << Describe(card);
            }
        }
        screen->ScrollBy(grid.GetColumnsShown());
    }
}

// The shipped marker rests on the lit bullet of every page, the last one's too.
TEST_F(ShippedFreeplayTest, TheMarkerRestsOnTheBulletOfThePage) {
    kol::TImage* marker = screen->GetMarker();
    ASSERT_NE(marker, nullptr);
    const FreeplayGrid& grid = screen->GetScroll().GetGrid();
    const float bulletStep = screen->GetLayout().bulletOffset.x;
    const float middle = (screen->GetBounds().left + screen->GetBounds().right) / 2;
    for (int32_t turn = 0; turn <= grid.GetPageCount(); ++turn) {
        RunToRest();
        const int32_t page = grid.GetCurrentPage(screen->GetScroll().GetPosition());
        const kol::FloatRect ring = marker->GetImageSprite().GetBounds(true);
        EXPECT_NEAR((ring.left + ring.right) / 2, middle + grid.GetBulletX(page, bulletStep), 0.5f)
            << "page " << page;
        screen->ScrollBy(grid.GetColumnsShown());
    }
    EXPECT_EQ(grid.GetCurrentPage(screen->GetScroll().GetPosition()), grid.GetPageCount() - 1);
}

}  // namespace
}  // namespace Ombrion
