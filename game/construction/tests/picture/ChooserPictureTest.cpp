// The chooser's strip drawn on the software device. After a change to the
// chooser, look at the new pictures (KOL_UPDATE_GOLDEN=1 rewrites them) before
// committing them.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/testing/ReferencePicture.h"
#include "game/construction/tests/ChooserTestBed.h"
#include "game/ui/testing/PictureProcess.h"

namespace Ombrion {
namespace {

using testing::DrawsInThisProcess;

class ChooserPictureTest : public testing::ChooserTestBed {
protected:
    ChooserPictureTest() : ChooserTestBed(kol::testing::TestRenderer::SoftwareDirect3D8) {}

    kol::testing::Picture DrawChooser() const {
        return bed.Draw([&] { chooser->Draw(); }, kClear);
    }

    static kol::Color PixelAt(const kol::testing::Picture& picture, int x, int y) {
        const uint8_t* pixel = picture.At(x, y);
        return {pixel[0], pixel[1], pixel[2], 255};
    }

    static constexpr kol::Color kClear{19, 26, 69, 255};
};

// Entries 0 to 4 in view at the top: complete, built without the stones for
// its upgrade (marked), blueprint won with and without the stones to build,
// locked. Each sample stands at its thumbnail's corner, the marker along
// its top.
TEST_F(ChooserPictureTest, EachStateWithItsSample) {
    if (!DrawsInThisProcess()) {
        return;
    }
    State().GetBuildings().GetBuilding(3).buildingCost = 9;
    MakeChooser("4,3,2,2,0,1,0,0,0,0", 5);
    chooser->Select(1);
    const kol::testing::Picture picture = DrawChooser();

    const testing::ChooserColours& colours = kColours;
    struct Probe {
        const char* what;
        int x;
        int y;
        kol::Color colour;
    };
    const Probe probes[] = {
        {"complete: the gold picture", 50, 120, colours.gold},
        {"complete: all done", 25, 65, colours.allDone},
        {"built: the building", 50, 220, colours.building},
        {"built: the upgrade is too dear", 25, 165, colours.upgradeUnavailable},
        {"built and selected: the marker", 90, 165, colours.marker},
        {"blueprint won: build", 25, 265, colours.build},
        {"blueprint won, too dear: no build", 25, 365, colours.buildUnavailable},
        {"locked: the lock", 25, 465, colours.lock},
        {"locked: no marker", 90, 465, colours.building},
        {"between two entries", 50, 150, kClear},
        {"the sixth entry is out of view", 50, 600 - 20, kClear},
    };
    for (const Probe& probe : probes) {
        EXPECT_EQ(PixelAt(picture, probe.x, probe.y), probe.colour) << probe.what;
    }
    kol::testing::ExpectReferencePicture(std::string(KOL_TEST_DATA_DIR) + "/chooser_states.png", picture);
}

// A quarter of an entry into a scroll down: the strip is cut off under the
// "Up" button's place and above the "Down" button's.
TEST_F(ChooserPictureTest, TheStripIsClippedBetweenTheButtons) {
    if (!DrawsInThisProcess()) {
        return;
    }
    MakeChooser("0,0,0,0,0,0,0,0,0,0");
    chooser->ScrollBy(-1);
    chooser->Update(0.05f);
    ASSERT_FLOAT_EQ(chooser->GetScroll().GetPosition(), -0.25f);
    const kol::testing::Picture picture = DrawChooser();

    EXPECT_EQ(PixelAt(picture, 50, 39), kClear) << "the first entry reaches up to 35, cut at 40";
    EXPECT_EQ(PixelAt(picture, 50, 40), kColours.building);
    EXPECT_EQ(PixelAt(picture, 50, 559), kColours.building) << "the sixth entry from 535, cut at 560";
    EXPECT_EQ(PixelAt(picture, 50, 560), kClear);
    kol::testing::ExpectReferencePicture(std::string(KOL_TEST_DATA_DIR) + "/chooser_clipped.png", picture);
}

}  // namespace
}  // namespace Ombrion
