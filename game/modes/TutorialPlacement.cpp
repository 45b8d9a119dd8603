#include "game/modes/TutorialPlacement.h"

namespace Ombrion {

kol::FloatPoint CellPointOnScreen(const kol::FloatPoint& cellPoint, const kol::FloatPoint& cellSize,
                                  const kol::FloatPoint& fieldOrigin, const kol::FloatPoint& fieldOffset) {
    return {cellPoint.x * cellSize.x + fieldOrigin.x + fieldOffset.x,
            cellPoint.y * cellSize.y + fieldOrigin.y + fieldOffset.y};
}

ArrowDirection ChooseArrowDirection(const kol::FloatPoint& target, const kol::FloatRect& screen,
                                    float popupWidth) {
    const float centreX = (screen.left + screen.right) * 0.5f;
    const float centreY = (screen.top + screen.bottom) * 0.5f;
    const float height = screen.bottom - screen.top;
    const bool upperHalf = target.y < centreY;
    const bool nearEdge =
        upperHalf ? target.y < screen.top + 0.25f * height : target.y > screen.top + 0.75f * height;
    const int vertical = upperHalf ? -1 : 1;
    if (target.x < centreX && target.x + popupWidth <= screen.right) {
        return {-1, nearEdge ? vertical : 0};
    }
    if (target.x >= centreX && target.x - popupWidth >= screen.left) {
        return {1, nearEdge ? vertical : 0};
    }
    return {0, vertical};
}

}  // namespace Ombrion
