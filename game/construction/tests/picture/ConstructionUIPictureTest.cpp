// The construction screen over its map drawn on the software device. After a
// change, look at the new picture (KOL_UPDATE_GOLDEN=1 rewrites it) before
// committing it.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/testing/ReferencePicture.h"
#include "game/construction/tests/ConstructionUIScreenTestBed.h"
#include "game/ui/testing/PictureProcess.h"

namespace Ombrion {
namespace {

using testing::DrawsInThisProcess;

class ConstructionUIPictureTest : public testing::ConstructionUIScreenTestBed {
protected:
    ConstructionUIPictureTest()
        : ConstructionUIScreenTestBed(kol::testing::TestRenderer::SoftwareDirect3D8) {}
};

// Building 0 built and building 1 selected with its blueprint won: the map
// zoomed onto it under the chooser (entry 1 marked), the build panel at the
// right, the description's texts, the balance at the top right, and of the
// menu buttons "Zoom" and "Play" ("Menu" goes while a building is selected);
// every panel slid in.
TEST_F(ConstructionUIPictureTest, TheControlsOverTheMap) {
    if (!DrawsInThisProcess()) {
        return;
    }
    State().MarkStoryShown("Intro");
    MakeScreen("3,2,1,0", 6);
    OpenScreen();
    StepFor(3.0f);
    screen->GetChooser().Select(1);
    screen->SelectBuilding(1);
    StepFor(3.0f);

    const kol::testing::Picture picture = bed.Draw([&] { screen->Render(); });

    kol::testing::ExpectReferencePicture(std::string(KOL_TEST_DATA_DIR) + "/construction_ui.png", picture);
}

}  // namespace
}  // namespace Ombrion
