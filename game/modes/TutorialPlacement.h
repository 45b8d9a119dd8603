#pragma once

#include <string>

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "game/ui/TutorialPopup.h"
#include "game/ui/UIBinding.h"

namespace Ombrion {

// A point of the board in cell units (a cell's centre is (x + 0.5, y + 0.5))
// on the screen: scaled by the cell size and moved by the field's origin and
// offset.
kol::FloatPoint CellPointOnScreen(const kol::FloatPoint& cellPoint, const kol::FloatPoint& cellSize,
                                  const kol::FloatPoint& fieldOrigin, const kol::FloatPoint& fieldOffset);

// The arrow of a tutorial popup of the given width that points at the target
// from beside it: toward the screen's centre across, so that the popup lies
// inside the screen, and from above or below as well when the target lies in
// the outer quarter of the screen's height. A target too close to both sides
// gets an arrow from straight above or below.
ArrowDirection ChooseArrowDirection(const kol::FloatPoint& target, const kol::FloatRect& screen,
                                    float popupWidth);

// Where a board lies on its screen, for popups placed beside its cells.
struct BoardOnScreen {
    kol::FloatPoint cellSize;
    kol::FloatPoint fieldOrigin;
    kol::FloatPoint fieldOffset;
    // The bounds of the screen the board lies on.
    kol::FloatRect screen;
    // The width allowed for a tutorial popup beside a cell.
    float popupWidth = 100.0f;
};

// The width allowed for a tutorial popup: "Width{ff}" of the popup's layout,
// scaled by the graphics set, 100 when the layout has none.
float ReadTutorialPopupWidth();

// A popup of the id made from the template beside the board point (in cell
// units), its arrow pointing at the point from a third of a cell away.
kol::RefCounterPtr<TutorialPopup> MakeCellTutorialPopup(const TutorialPopup& pattern, const std::string& id,
                                                        const kol::FloatPoint& cellPoint,
                                                        const BoardOnScreen& board);
// The same with the arrow's tip on the point itself; the point on the screen
// goes to target.
kol::RefCounterPtr<TutorialPopup> MakeFirstMoveTutorialPopup(const TutorialPopup& pattern,
                                                             const std::string& id,
                                                             const kol::FloatPoint& cellPoint,
                                                             const BoardOnScreen& board,
                                                             kol::FloatPoint& target);
// A popup of the id pointing from the lower right at the binding's target
// (the resource panel) and following it.
kol::RefCounterPtr<TutorialPopup> MakePanelTutorialPopup(const TutorialPopup& pattern, const std::string& id,
                                                         const kol::RefCounterPtr<UIBinding>& binding);

}  // namespace Ombrion
