#include "game/board/cells/CellDrawerTestNeighbors.h"

#include <array>

#include "game/board/cells/CellDrawerBorder.h"

namespace Ombrion {

namespace {

// The places of the lit border cells, relative to the point's cell, for each
// direction along the outline.
struct LitPlaces {
    CellPosition direction;
    std::array<CellPosition, 2> places;
};

constexpr std::array<LitPlaces, 4> kLitPlaces{{
    {{1, 0}, {{{-1, -1}, {0, -1}}}},
    {{0, 1}, {{{0, -1}, {0, 0}}}},
    {{-1, 0}, {{{1, 0}, {0, 0}}}},
    {{0, -1}, {{{-1, 1}, {-1, 0}}}},
}};

}  // namespace

bool CellDrawerTestNeighbors::Test(const CellDrawer& drawer) const {
    const auto* border = dynamic_cast<const CellDrawerBorder*>(&drawer);
    if (border == nullptr || border->GetCellPosition() == kNoCellPosition) {
        return false;
    }
    const CellPosition place = border->GetCellPosition() - cell_;
    for (const LitPlaces& lit : kLitPlaces) {
        if (lit.direction == direction_) {
            return lit.places[0] == place || lit.places[1] == place;
        }
    }
    return false;
}

}  // namespace Ombrion
