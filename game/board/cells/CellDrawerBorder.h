#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/graphics/Sprite.h"
#include "game/board/field/CellDrawer.h"
#include "game/board/field/LayerSortKeys.h"

namespace Ombrion {

// A border piece already placed on the board, for the use limits of the
// pieces placed after it.
struct PlacedBorderPiece {
    int32_t imageIndex = 0;
    CellPosition cell;
};
using PlacedBorderPieces = std::vector<PlacedBorderPiece>;

// The border piece of one border cell: a piece the match resource screen
// gives for the cell's neighbour mask, turned to fit. The candidates are
// tried in random order; a piece under a use limit is taken only when no
// piece of its limit's set lies within the limit's distance, and when every
// candidate is refused the first one is taken.
class CellDrawerBorder : public CellDrawer, public BorderSortKey {
public:
    // The layer its drawers live in.
    static constexpr int kFieldLayer = 1;

    // placed is shared by the border drawers of one board build. Throws the
    // invalid-argument error for a mask that no piece draws.
    CellDrawerBorder(const CellPosition& cell, const kol::RefCounterPtr<FieldDrawContext>& context,
                     int32_t mask, const std::shared_ptr<PlacedBorderPieces>& placed);

    CellPosition GetCellPosition() const override { return cell_; }
    // Always true.
    bool Update(float dt) override;
    void Draw() override;
    float GetBorderRotation() const override { return sprite_->GetRotation(0); }

    // The frame drawers fade the border in and out through the sprite's alpha and colour.
    kol::Sprite& GetSprite() const { return *sprite_; }
    int32_t GetImageIndex() const { return imageIndex_; }

private:
    CellPosition cell_;
    kol::RefCounterPtr<kol::Sprite> sprite_;
    int32_t imageIndex_ = 0;
};

}  // namespace Ombrion
