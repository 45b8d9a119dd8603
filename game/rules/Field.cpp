#include "game/rules/Field.h"

namespace Ombrion {

kol::RefCounterPtr<Field> Field::Clone(const Field& source, const std::vector<SymbolCode>& symbols,
                                       SymbolCode extra) {
    kol::RefCounterPtr<Field> field(new Field);
    field->minigame_ = source.minigame_;
    field->generateDelay_ = source.generateDelay_;
    field->speedUpThreshold_ = source.speedUpThreshold_;
    field->speedUpCoefficient_ = source.speedUpCoefficient_;
    field->symbols_ = symbols;
    field->symbols_.push_back(extra);
    field->ResizeGrid(source.width_, source.height_);
    for (const kol::RefCounterPtr<Cell>& cell : source.grid_) {
        if (cell) {
            field->PutCell(Cell::CopyForPlay(*cell));
        }
    }
    return field;
}

bool Field::Contains(const CellPosition& position) const {
    return position.x >= 0 && position.x < width_ && position.y >= 0 && position.y < height_;
}

Cell* Field::GetCell(const CellPosition& position) const { return grid_[SlotOf(position)].Get(); }

Cell* Field::GetCellAt(const CellPosition& position) const {
    return Contains(position) ? GetCell(position) : nullptr;
}

Cell* Field::FindCellIf(const CellPosition& position, const CellTest& test) const {
    Cell* cell = GetCellAt(position);
    return cell != nullptr && test.Test(*cell, *this) ? cell : nullptr;
}

Cell* Field::FindFirstCell(const CellTest& test) const {
    for (const kol::RefCounterPtr<Cell>& cell : grid_) {
        if (cell && test.Test(*cell, *this)) {
            return cell.Get();
        }
    }
    return nullptr;
}

int32_t Field::CountRemainingTiles() const {
    int32_t count = 0;
    for (const kol::RefCounterPtr<Cell>& cell : grid_) {
        if (cell && cell->IsReal() && cell->tile >= 1) {
            ++count;
        }
    }
    return count;
}

float Field::ComputeGenerationDelay() const {
    // The playing area without the margins; a board too small to have one
    // generates at the base pace.
    const int32_t area = (width_ - 2) * (height_ - 2);
    if (area <= 0) {
        return generateDelay_;
    }
    int32_t filled = 0;
    for (const kol::RefCounterPtr<Cell>& cell : grid_) {
        if (cell && cell->symbol != Symbol::Empty) {
            ++filled;
        }
    }
    const float fill = static_cast<float>(filled + 1) / static_cast<float>(area);
    if (speedUpThreshold_ > fill) {
        return generateDelay_ / (speedUpCoefficient_ * speedUpThreshold_ / fill + 1.0f);
    }
    return generateDelay_;
}

void Field::ResizeGrid(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
    grid_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), nullptr);
}

size_t Field::SlotOf(const CellPosition& position) const {
    return static_cast<size_t>(position.y) * static_cast<size_t>(width_) + static_cast<size_t>(position.x);
}

void Field::PutCell(const kol::RefCounterPtr<Cell>& cell) { grid_[SlotOf(cell->GetPosition())] = cell; }

void Field::AddBorderCells() {
    for (int32_t y = 0; y < height_; ++y) {
        for (int32_t x = 0; x < width_; ++x) {
            const CellPosition position{x, y};
            if (GetCell(position)) {
                continue;
            }
            const int32_t mask = ComputeBorderMask(position);
            if (mask != 0) {
                PutCell(Cell::MakeBorder(position, mask));
            }
        }
    }
}

int32_t Field::ComputeBorderMask(const CellPosition& position) const {
    const auto real = [&](int32_t dx, int32_t dy) { return IsRealCellAt(position + CellPosition{dx, dy}); };
    const bool left = real(-1, 0);
    const bool right = real(1, 0);
    const bool upper = real(0, -1);
    const bool lower = real(0, 1);
    int32_t mask = 0;
    mask |= left ? Cell::BorderLeft : 0;
    mask |= real(-1, 1) && !lower && !left ? Cell::BorderLowerLeft : 0;
    mask |= lower ? Cell::BorderLower : 0;
    mask |= real(1, 1) && !lower && !right ? Cell::BorderLowerRight : 0;
    mask |= right ? Cell::BorderRight : 0;
    mask |= real(1, -1) && !upper && !right ? Cell::BorderUpperRight : 0;
    mask |= upper ? Cell::BorderUpper : 0;
    mask |= real(-1, -1) && !upper && !left ? Cell::BorderUpperLeft : 0;
    return mask;
}

bool Field::IsRealCellAt(const CellPosition& position) const {
    const Cell* cell = GetCellAt(position);
    return cell != nullptr && cell->IsReal();
}

}  // namespace Ombrion
