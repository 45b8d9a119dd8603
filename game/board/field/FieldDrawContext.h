#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/platform/WorldProjection.h"
#include "engine/ui/AnimationLibrary.h"
#include "game/rules/CellPosition.h"
#include "game/rules/Field.h"
#include "game/rules/MatchLogic.h"

namespace Ombrion {

class CellDrawerTimer;
class FieldDrawer;
class MatchResourceScreen;

// Each coordinate rounded to the nearest whole number, halves up.
kol::FloatPoint RoundPoint(const kol::FloatPoint& point);

// The columns and rows at each edge of the board that are not shown as part
// of the visible field.
struct EmptyCells {
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
};

// Where one board lies on its screen and how board cells and screen points
// convert into each other, with the match logic and the animations the
// drawers of the board read. Made by the match screen, which it does not keep
// alive; it keeps the match logic.
//
// Settings, from the screen's "Properties": "FieldCenterPosition" and
// "CellSize{ff}" (anchored vectors, rounded to whole pixels),
// "EmptyCellsLeft{ff}", "...Right{ff}", "...Top{ff}", "...Bottom{ff}" (their
// "Minigame" forms on a minigame board), "FrameWidth" and "MaxUIOverlap"
// (pixels, scaled by the graphics set).
class FieldDrawContext : public kol::RefCounter {
public:
    static constexpr const char* kAnimationsName = "development/Screens/MatchAnimations";

    // Throws when the animations document has no entry kAnimationsName, and
    // for a cell size that is not positive in both directions.
    FieldDrawContext(MatchResourceScreen& screen, FieldDrawer& fieldDrawer,
                     const kol::RefCounterPtr<MatchLogic>& logic);

    // Shifts the board by the mode screen's point: a shift up to the free
    // margin beside the centred board is kept, one beyond the margin by at
    // most "MaxUIOverlap" stops at the margin, a larger one loses
    // "MaxUIOverlap". The vertical shift is kept.
    void SetFieldCenter(const kol::FloatPoint& shift);

    // The screen point of a board point's top-left corner; a cell's centre is
    // the point (column + 0.5, row + 0.5).
    kol::FloatPoint CellToScreen(const kol::FloatPoint& cell) const;
    // The cell under a screen point; negative left of or above the board, and
    // beyond the grid right of or below it: callers check the board's bounds.
    CellPosition ScreenToCell(const kol::FloatPoint& point) const;
    // The cell under a window pixel, through the screen's world projection.
    CellPosition WindowToCell(const kol::WindowPoint& point) const;

    // The board's shared timer of the name (in layer 0 of the field drawer),
    // made there on first use.
    kol::RefCounterPtr<CellDrawerTimer> GetTimer(const std::string& name);

    MatchResourceScreen& GetScreen() const { return screen_; }
    FieldDrawer& GetFieldDrawer() const { return fieldDrawer_; }
    MatchLogic& GetMatchLogic() const { return *logic_; }
    const kol::RefCounterPtr<MatchLogic>& GetMatchLogicPtr() const { return logic_; }
    Field& GetField() const { return logic_->GetField(); }
    kol::AnimationLibrary& GetAnimationLibrary() const { return *animations_; }

    const kol::FloatPoint& GetCellSize() const { return cellSize_; }
    const kol::FloatPoint& GetFieldOrigin() const { return origin_; }
    const kol::FloatPoint& GetFieldOffset() const { return offset_; }
    const EmptyCells& GetEmptyCells() const { return emptyCells_; }
    float GetFrameWidth() const { return frameWidth_; }
    float GetMaxUIOverlap() const { return maxUIOverlap_; }

private:
    void ReadSettings();
    void ComputeOrigin();
    kol::FloatPoint GetBoardTopLeft() const;

    MatchResourceScreen& screen_;
    FieldDrawer& fieldDrawer_;
    kol::RefCounterPtr<MatchLogic> logic_;
    kol::FloatPoint cellSize_;
    kol::FloatPoint origin_;
    kol::FloatPoint offset_;
    std::unique_ptr<kol::AnimationLibrary> animations_;
    EmptyCells emptyCells_;
    float frameWidth_ = 0.0f;
    float maxUIOverlap_ = 0.0f;
};

}  // namespace Ombrion
