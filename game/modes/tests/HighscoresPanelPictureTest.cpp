// The live highscores panel drawn on the software device while the player's
// line passes the line above it, a quarter of the way: the player's red line
// drawn over the passed blue one, the new entry above not yet shown.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/base/testing/ReferencePicture.h"
#include "engine/stdscreens/TScreen.h"
#include "game/modes/HighscoresDrawer.h"
#include "game/modes/testing/HighscoresPanelLayout.h"
#include "game/ui/testing/PanelBed.h"

namespace Ombrion {
namespace {

TEST(HighscoresPanelPictureTest, ThePlayersLineHalfWayPastTheLineAbove) {
    const testing::PanelBed bed(testing::WriteHighscoresPanelData,
                                kol::testing::TestRenderer::SoftwareDirect3D8);
    bed.WriteScreens("<Scores>" + testing::HighscoresPanel() + "</Scores>");
    kol::RefCounterPtr<kol::TScreen> screen = bed.MakeScreen("Scores");
    kol::RefCounterPtr<kol::TPanel> panel;
    ASSERT_TRUE(screen->GetObjects().FindObjectRecursive("Highscores", panel));
    const auto source = kol::MakeRef<testing::FixedListSource>(
        std::vector<int64_t>{900, 800, 700, 600, 500, 400, 300, 200, 100});
    auto drawer = kol::MakeRef<HighscoresDrawer>(panel, source, 5, 0);
    drawer->GetTable()->SetCurrentScore(150);
    drawer->Update(0.25f);
    kol::testing::ExpectReferencePicture(std::string(KOL_TEST_DATA_DIR) + "/highscores_panel_passing.png",
                                         bed.Draw([&] { screen->Render(); }));
    drawer.Reset();
    panel.Reset();
    screen.Reset();
}

}  // namespace
}  // namespace Ombrion
