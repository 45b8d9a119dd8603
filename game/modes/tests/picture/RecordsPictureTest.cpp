// The shipped records screen with three players, drawn through the Direct3D 8
// back end over the software device and compared byte for byte with its
// reference in tests/data. After a change to the screen, its layout or art
// on purpose, rewrite it, look at it, and commit it with the change:
//
//   KOL_UPDATE_GOLDEN=1 build/check/game/modes/ombrion_modes_picture_tests --gtest_filter='Records*'
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app/PlayerManager.h"
#include "engine/core/base/testing/FakeClock.h"
#include "engine/core/base/testing/ReferencePicture.h"
#include "engine/platform/WorldProjection.h"
#include "engine/render/Renderer.h"
#include "game/modes/OmbrionRecordsScreen.h"
#include "game/modes/testing/RecordsFixedSource.h"
#include "game/ui/testing/PictureProcess.h"
#include "game/ui/testing/ShippedPanelBed.h"

namespace Ombrion::testing {
namespace {

// 2026-12-16 12:00:00 UTC.
constexpr int64_t kNow = 1797422400;

// The active player's latest score is second; the third row is their older
// one. The dates are a few minutes and hours ago and a day long past, at noon
// UTC so that every time zone shows the same date.
TEST(RecordsPictureTest, TheScreenWithThreePlayers) {
    if (!DrawsInThisProcess()) {
        return;
    }
    kol::testing::FakeClock clock;
    clock.calendarTime = kNow;
    ShippedPanelBed bed{KOL_SHIPPED_DATA_ROOT, kol::testing::TestRenderer::SoftwareDirect3D8};
    const std::string own = kol::PlayerManager::GetInstance()->GetActivePlayer()->GetName();
    const std::vector<HighscoresEntry> entries{
        {1, "Clara", 48250, kNow - 3 * 3600, 0},
        {2, own, 35120, kNow - 120, HighscoresEntry::kActivePlayer | HighscoresEntry::kLatestOfActivePlayer},
        {3, own, 21900, 1339761600, HighscoresEntry::kActivePlayer},
        {4, "Bruno", 9870, 1339761600, 0},
    };
    const auto source = kol::MakeRef<RecordsFixedSource>(entries);
    const auto screen = kol::MakeRef<OmbrionRecordsScreen>(bed.GetContextPtr(), source, kol::ProgressInfo());
    screen->SetActive(true);
    screen->Show(0);
    screen->Update();
    kol::testing::ExpectReferencePicture(std::string(KOL_TEST_DATA_DIR) + "/records_three_players.png",
                                         bed.Draw([&] { screen->Render(); }));
}

// Twenty-five entries dragged to rank 8 on the top row: both arrows show, the
// scroll bar has faded in beside the list, cut to the share it shows, and the
// player's latest score on the fifth row glitters.
TEST(RecordsPictureTest, ALongListWhileItIsDragged) {
    if (!DrawsInThisProcess()) {
        return;
    }
    kol::testing::FakeClock clock;
    clock.calendarTime = kNow;
    ShippedPanelBed bed{KOL_SHIPPED_DATA_ROOT, kol::testing::TestRenderer::SoftwareDirect3D8};
    const std::string own = kol::PlayerManager::GetInstance()->GetActivePlayer()->GetName();
    std::vector<HighscoresEntry> entries;
    for (int32_t rank = 1; rank <= 25; ++rank) {
        const bool latest = rank == 12;
        entries.push_back(
            {rank, latest ? own : "Player " + std::to_string(rank), 60000 - rank * 1750,
             kNow - rank * 86400 * 30,
             latest ? HighscoresEntry::kActivePlayer | HighscoresEntry::kLatestOfActivePlayer : 0u});
    }
    const auto source = kol::MakeRef<RecordsFixedSource>(entries);
    const auto screen = kol::MakeRef<OmbrionRecordsScreen>(bed.GetContextPtr(), source, kol::ProgressInfo());
    screen->SetActive(true);
    screen->Show(0);
    screen->ScrollTo(8.0f, true);

    const kol::WorldMapping mapping = screen->GetWorldProjection()->GetMapping(*bed.GetContext().GetWindow());
    const kol::FloatRect& list = screen->GetListArea();
    const kol::WindowPoint press =
        kol::MapWorldToWindow({(list.left + list.right) / 2.0f, (list.top + list.bottom) / 2.0f}, mapping);
    kol::MouseButtonEvent down;
    down.event.x = press.x;
    down.event.y = press.y;
    screen->OnMouseDown(nullptr, down);
    ASSERT_TRUE(screen->IsDragging());
    kol::Renderer& renderer = *bed.GetContextPtr()->GetRenderer();
    renderer.AdvanceClocks(0.0f);
    screen->Update();
    // One second of frames: the bar fades in and the glitter spreads.
    for (int frame = 0; frame < 30; ++frame) {
        renderer.AdvanceClocks(1.0f / 30.0f);
        screen->Update();
    }
    ASSERT_EQ(screen->GetScrollIndicatorAlpha(), 1.0f);
    ASSERT_EQ(screen->GetScroll().GetOffset(), 8.0f);
    kol::testing::ExpectReferencePicture(std::string(KOL_TEST_DATA_DIR) + "/records_long_list_dragged.png",
                                         bed.Draw([&] { screen->Render(); }));
}

}  // namespace
}  // namespace Ombrion::testing
