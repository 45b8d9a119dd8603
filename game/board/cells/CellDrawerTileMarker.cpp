/*
 * Draws one marker image at the centre of each marked cell while shown; both Show overloads
 * replace the marked set.
 */
#include "game/board/cells/CellDrawerTileMarker.h"

#include "engine/ui/TObjectList.h"
#include "game/board/field/BoardImagePlacement.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/MatchResourceScreen.h"

namespace Ombrion {

namespace {

constexpr const char* kImageName = "TileMarker";

}  // namespace

CellDrawerTileMarker::CellDrawerTileMarker(const kol::RefCounterPtr<FieldDrawContext>& context)
    : CellDrawer(context) {
    // The screen's own image is kept, not a copy, so Draw moves its placement to each cell in turn
    // before drawing it.
    if (!context->GetScreen().GetObjects().FindObjectRecursive(kImageName, image_)) {
        kol::RaiseTObjectNotFound<kol::TImage>(kImageName);
    }
}

void CellDrawerTileMarker::Draw() {
    if (!shown_) {
        return;
    }
    kol::Sprite& image = image_->GetImageSprite();
    for (const CellPosition& cell : cells_) {
        PlaceOnBoard(image.GetPlacement(), GetContext()->CellToScreen({cell.x + 0.5f, cell.y + 0.5f}));
        image.Draw();
    }
}

void CellDrawerTileMarker::Show(bool shown, const CellPosition& cell) {
    shown_ = shown;
    // Only this overload updates cell_; the list overload leaves it at the last single cell.
    cell_ = cell;
    cells_ = {cell};
}

void CellDrawerTileMarker::Show(bool shown, const std::vector<CellPosition>& cells) {
    shown_ = shown;
    cells_ = cells;
}

}  // namespace Ombrion
