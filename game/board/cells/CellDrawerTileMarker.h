#pragma once

#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/ui/TImage.h"
#include "game/board/field/CellDrawer.h"
#include "game/rules/CellPosition.h"

namespace Ombrion {

// Marks the cells a tool would hit: the screen's image "TileMarker", drawn on
// the centre of every marked cell while shown. It lives until the level ends.
class CellDrawerTileMarker : public CellDrawer {
public:
    // The layer its drawer lives in.
    static constexpr int kFieldLayer = 6;

    // Throws the T-object-not-found error when the screen has no "TileMarker".
    explicit CellDrawerTileMarker(const kol::RefCounterPtr<FieldDrawContext>& context);

    // The cell last shown alone.
    CellPosition GetCellPosition() const override { return cell_; }
    // Always true.
    bool Update(float /*dt*/) override { return true; }
    void Draw() override;

    // Marks the cell alone.
    void Show(bool shown, const CellPosition& cell);
    // Marks the cells in place of those marked so far.
    void Show(bool shown, const std::vector<CellPosition>& cells);
    bool IsShown() const { return shown_; }
    const std::vector<CellPosition>& GetMarkedCells() const { return cells_; }

private:
    bool shown_ = false;
    CellPosition cell_ = kNoCellPosition;
    std::vector<CellPosition> cells_;
    kol::RefCounterPtr<kol::TImage> image_;
};

}  // namespace Ombrion
