/*
 * Tests the drawer that lays one marker image on a set of cells. The fixture writes the marker
 * atlas and a match screen whose objects default to one TileMarker image, then builds the board
 * parts for a 4 by 4 match. Show switches the marker on or off and replaces its list of cells;
 * Draw then sends one quad per marked cell while shown. DrawnCentres records a single Draw and
 * reduces each quad to its centre, so tests compare placements only. A screen without the
 * TileMarker object is refused at construction, with the object named.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/Exception.h"
#include "game/board/cells/CellDrawerTileMarker.h"
#include "game/board/tests/BoardDrawerTestSupport.h"
#include "game/board/tests/BoardTestBed.h"

namespace Ombrion {
namespace {

using kol::FloatPoint;
using kol::MakeRef;
using kol::RefCounterPtr;

// The same field centre and cell size as the other board tests, so the cell-to-screen mapping is
// the same.
constexpr const char* kProperties =
    "<FieldCenterPosition>500,350</FieldCenterPosition><CellSize>40</CellSize>";
// A marker 6 pixels wide, centred on its position, placed by the screen at (20, 30).
constexpr const char* kMarker =
    "<TImage><TileMarker><Enabled>false</Enabled><Source>gfx/board/marks</Source><Sprite>marker</Sprite>"
    "<Center>0.5,0.5</Center><Position>20,30</Position></TileMarker></TImage>";

// The marker atlas is written in the constructor, so a screen made later in any test can load the
// sprite.
class TileMarkerDrawerTest : public ::testing::Test {
protected:
    TileMarkerDrawerTest() { bed.WriteAtlas("gfx/board/marks", {{"marker", 6}}); }

    // A test can pass other screen objects, or an empty string, to build a screen without the
    // marker.
    testing::BoardParts MakeParts(const std::string& objects = kMarker) {
        bed.WriteMatchScreen(kProperties, "<Ids>1</Ids><Source>gfx/board/borders</Source>", objects);
        return testing::BoardParts(bed, testing::MakeMatchLogic(4, 4));
    }

    // Each quad is reduced to its centre, so the checks below compare only where the marker lands,
    // cell by cell in the order of the list.
    std::vector<FloatPoint> DrawnCentres(CellDrawerTileMarker& marker) const {
        std::vector<FloatPoint> centres;
        for (const auto& quad : testing::RecordDrawnQuads(bed.GetBed(), [&] { marker.Draw(); })) {
            centres.push_back(testing::QuadCentre(quad));
        }
        return centres;
    }

    testing::BoardTestBed bed;
};

// The Position of 20,30 in the screen's TileMarker does not move the drawn markers: each quad
// still sits on the centre of its cell.
TEST_F(TileMarkerDrawerTest, TheMarkerIsDrawnOnEveryMarkedCellWhileShown) {
    const testing::BoardParts parts = MakeParts();
    const auto marker = MakeRef<CellDrawerTileMarker>(parts.context);
    const auto centre = [&](const CellPosition& cell) {
        return parts.context->CellToScreen({cell.x + 0.5f, cell.y + 0.5f});
    };
    EXPECT_TRUE(DrawnCentres(*marker).empty()) << "hidden at first";

    const std::vector<CellPosition> three{{1, 1}, {2, 1}, {3, 4}};
    marker->Show(true, three);
    EXPECT_TRUE(marker->Update(0.1f));
    EXPECT_EQ(DrawnCentres(*marker),
              (std::vector<FloatPoint>{centre({1, 1}), centre({2, 1}), centre({3, 4})}));

    // Hiding with the same list draws nothing but does not ask for the cells to be dropped.
    marker->Show(false, three);
    EXPECT_TRUE(DrawnCentres(*marker).empty());

    // The one-cell form of Show replaces the whole list with that cell and also makes it the
    // drawer's cell position.
    marker->Show(true, CellPosition{4, 2});
    EXPECT_EQ(marker->GetCellPosition(), (CellPosition{4, 2}));
    EXPECT_EQ(marker->GetMarkedCells(), (std::vector<CellPosition>{{4, 2}}));
    EXPECT_EQ(DrawnCentres(*marker), (std::vector<FloatPoint>{centre({4, 2})}));

    // An empty list while shown draws nothing, the same as hidden.
    marker->Show(true, std::vector<CellPosition>{});
    EXPECT_TRUE(DrawnCentres(*marker).empty());
    EXPECT_FALSE(marker->IsHoldingCells());
}

// An empty objects string leaves the screen without TileMarker, and the error has to carry its
// name.
TEST_F(TileMarkerDrawerTest, AScreenWithoutTheMarkerIsRefusedByName) {
    const testing::BoardParts parts = MakeParts("");
    try {
        MakeRef<CellDrawerTileMarker>(parts.context);
        ADD_FAILURE() << "no error";
    } catch (const kol::Exception& error) {
        EXPECT_NE(error.GetMessage().find("ObjectName = TileMarker"), std::string::npos)
            << error.GetMessage();
    }
}

}  // namespace
}  // namespace Ombrion
