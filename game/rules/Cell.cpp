#include "game/rules/Cell.h"

#include <vector>

#include "engine/core/Exception.h"
#include "engine/core/StringUtils.h"

namespace Ombrion {

Cell::Cell(const CellPosition& position) : x(position.x), y(position.y) {}

kol::RefCounterPtr<Cell> Cell::FromSaveString(const std::string& text, const CellPosition& position) {
    const std::vector<std::string> pieces = kol::SplitString(text, ',');
    if (pieces.size() != 4) {
        kol::ThrowInvalidArgument("Cell::Cell:SaveString");
    }
    kol::RefCounterPtr<Cell> cell(new Cell(position));
    cell->generator = kol::StringToBoolOr(pieces[0], false);
    cell->tile = kol::StringToIntOr(pieces[1], 0);
    cell->symbol = kol::StringToIntOr(pieces[2], 0);
    cell->lock = kol::StringToIntOr(pieces[3], 0);
    return cell;
}

kol::RefCounterPtr<Cell> Cell::MakeBorder(const CellPosition& position, int32_t mask) {
    kol::RefCounterPtr<Cell> cell(new Cell(position));
    cell->tile = -mask;
    return cell;
}

kol::RefCounterPtr<Cell> Cell::CopyForPlay(const Cell& source) {
    kol::RefCounterPtr<Cell> cell(new Cell(source.GetPosition()));
    cell->generator = source.generator;
    cell->tile = source.tile;
    cell->symbol = source.symbol;
    cell->lock = source.lock;
    return cell;
}

std::string Cell::ToSaveString() const {
    return std::string(generator ? "1" : "0") + "," + kol::IntToString(tile) + "," + kol::IntToString(symbol) + "," +
           kol::IntToString(lock);
}

}  // namespace Ombrion
