/*
 * Writes the field row by row through DescribeCell, which turns each slot into "#" or a symbol
 * code with tile and lock suffixes.
 */
#include "game/playlog/BoardText.h"

namespace Ombrion {

namespace {

std::string DescribeCell(const Cell* cell) {
    // A cell with symbol 2, one tile layer and two chains reads "2t1c2"; counts of zero add
    // nothing.
    if (cell == nullptr || !cell->IsReal()) {
        return "#";
    }
    std::string text = std::to_string(cell->symbol);
    if (cell->tile > 0) {
        text += "t" + std::to_string(cell->tile);
    }
    if (cell->lock > 0) {
        text += "c" + std::to_string(cell->lock);
    }
    return text;
}

}  // namespace

std::string DescribeBoard(const Field& board) {
    std::string text;
    for (int32_t y = 0; y < board.GetHeight(); ++y) {
        if (y > 0) {
            text += " / ";
        }
        for (int32_t x = 0; x < board.GetWidth(); ++x) {
            if (x > 0) {
                text += " ";
            }
            text += DescribeCell(board.GetCell({x, y}));
        }
    }
    return text;
}

}  // namespace Ombrion
