/*
 * Turns board points in cell units into screen points, chooses which way a tutorial popup's arrow
 * comes from, and builds popups beside board cells or at a UI binding. The cell and first-move
 * makers share one path: the point is mapped to the screen, an arrow is chosen from it, the popup
 * is shown with that arrow, and it is then moved against the arrow by a gap measured in cells.
 */
#include "game/modes/TutorialPlacement.h"

#include "engine/core/resources/GraphicsSetScale.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/graphics/ObjectPlacement.h"

namespace Ombrion {

kol::FloatPoint CellPointOnScreen(const kol::FloatPoint& cellPoint, const kol::FloatPoint& cellSize,
                                  const kol::FloatPoint& fieldOrigin, const kol::FloatPoint& fieldOffset) {
    // Example: cell point (2.5, 1.5), cell size (40, 40), origin (100, 50) and offset (0, 10) give
    // (200, 120).
    return {cellPoint.x * cellSize.x + fieldOrigin.x + fieldOffset.x,
            cellPoint.y * cellSize.y + fieldOrigin.y + fieldOffset.y};
}

ArrowDirection ChooseArrowDirection(const kol::FloatPoint& target, const kol::FloatRect& screen,
                                    float popupWidth) {
    const float centreX = (screen.left + screen.right) * 0.5f;
    const float centreY = (screen.top + screen.bottom) * 0.5f;
    const float height = screen.bottom - screen.top;
    // A target exactly on the centre line counts as lower half. On a screen from 0 to 800, the
    // outer quarters are y < 200 and y > 600: y 150 gives vertical -1 near the edge, and y 500
    // gives no vertical part.
    const bool upperHalf = target.y < centreY;
    const bool nearEdge =
        upperHalf ? target.y < screen.top + 0.25f * height : target.y > screen.top + 0.75f * height;
    const int vertical = upperHalf ? -1 : 1;
    // Each half only checks room on the side away from the target. On a screen from 0 to 1000 with
    // width 300, x 200 gives -1 because 500 <= 1000, and x 800 gives 1 because 500 >= 0. A
    // left-half target without room fails both tests.
    if (target.x < centreX && target.x + popupWidth <= screen.right) {
        return {-1, nearEdge ? vertical : 0};
    }
    if (target.x >= centreX && target.x - popupWidth >= screen.left) {
        return {1, nearEdge ? vertical : 0};
    }
    // Here the vertical part is always -1 or 1, even for a target in the middle band.
    return {0, vertical};
}

float ReadTutorialPopupWidth() {
    return kol::ReadSettingFloatScaled(*kol::GetSettings(TutorialPopup::kLayoutPath), "Width{ff}", 100.0f);
}

namespace {

kol::RefCounterPtr<TutorialPopup> MakePopupBeside(const TutorialPopup& pattern, const std::string& id,
                                                  const kol::FloatPoint& target, const BoardOnScreen& board,
                                                  float arrowGapInCells) {
    const ArrowDirection direction = ChooseArrowDirection(target, board.screen, board.popupWidth);
    const kol::RefCounterPtr<TutorialPopup> popup = ShowTutorialPopup(std::string(), direction, pattern, id);
    // The offset is the negated direction scaled per axis: direction (-1, 0), cell width 60 and
    // gap 1/3 give (20, 0). A gap of 0 gives no offset.
    const kol::FloatPoint translation{-static_cast<float>(direction.x) * board.cellSize.x * arrowGapInCells,
                                      -static_cast<float>(direction.y) * board.cellSize.y * arrowGapInCells};
    popup->PlaceAt(translation, target, kol::kAnchorNone, kol::kAnchorNone);
    return popup;
}

kol::FloatPoint TargetOf(const kol::FloatPoint& cellPoint, const BoardOnScreen& board) {
    return CellPointOnScreen(cellPoint, board.cellSize, board.fieldOrigin, board.fieldOffset);
}

}  // namespace

kol::RefCounterPtr<TutorialPopup> MakeCellTutorialPopup(const TutorialPopup& pattern, const std::string& id,
                                                        const kol::FloatPoint& cellPoint,
                                                        const BoardOnScreen& board) {
    return MakePopupBeside(pattern, id, TargetOf(cellPoint, board), board, 1.0f / 3.0f);
}

kol::RefCounterPtr<TutorialPopup> MakeFirstMoveTutorialPopup(const TutorialPopup& pattern,
                                                             const std::string& id,
                                                             const kol::FloatPoint& cellPoint,
                                                             const BoardOnScreen& board,
                                                             kol::FloatPoint& target) {
    // The screen point is written before the popup is made, so the caller receives it as well as
    // the popup.
    target = TargetOf(cellPoint, board);
    return MakePopupBeside(pattern, id, target, board, 0.0f);
}

kol::RefCounterPtr<TutorialPopup> MakePanelTutorialPopup(const TutorialPopup& pattern, const std::string& id,
                                                         const kol::RefCounterPtr<UIBinding>& binding) {
    // The arrow is fixed at (-1, -1), with no screen check, and the placement follows the binding
    // with no offset.
    const kol::RefCounterPtr<TutorialPopup> popup = ShowTutorialPopup(std::string(), {-1, -1}, pattern, id);
    popup->PlaceAtBinding(binding, {0.0f, 0.0f});
    return popup;
}

}  // namespace Ombrion
