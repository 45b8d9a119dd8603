#pragma once

#include <string>

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/graphics/Graphic.h"
#include "engine/ui/TimelineAnimation.h"
#include "game/board/field/CellDrawer.h"
#include "game/rules/CellPosition.h"

namespace Ombrion {

// A graphic given by the mode (the adventure's stone) shown on one cell while
// a named animation of the board's animation library plays on it. Move drawers
// carry it from cell to cell as they carry balls. When the animation has ended,
// or when there is none, OnLastTileShown goes out on the match screen's events
// and the drawer ends.
class CellDrawerLastTile : public CellDrawer {
public:
    // The layer its drawers live in.
    static constexpr int kFieldLayer = 6;

    CellDrawerLastTile(const kol::RefCounterPtr<FieldDrawContext>& context, const CellPosition& cell,
                       const kol::RefCounterPtr<kol::CapableGraphic>& graphic,
                       const std::string& animationName);

    CellPosition GetCellPosition() const override { return cell_; }
    // False once the animation has ended and the event has gone out.
    bool Update(float dt) override;
    void Draw() override;

    void SetCellPosition(const CellPosition& cell) { cell_ = cell; }
    // In cells, added to the cell position where the graphic is drawn.
    const kol::FloatPoint& GetDrawOffset() const { return drawOffset_; }
    void SetDrawOffset(const kol::FloatPoint& offset) { drawOffset_ = offset; }
    // Time the last finished move did not use, until the drawer's next update.
    float GetLeftoverTime() const { return leftoverTime_; }
    void SetLeftoverTime(float seconds) { leftoverTime_ = seconds; }

    const kol::CapableGraphic& GetGraphic() const { return *graphic_; }

private:
    void Place();

    CellPosition cell_;
    kol::RefCounterPtr<kol::CapableGraphic> graphic_;
    kol::RefCounterPtr<kol::TimelineAnimation> animation_;
    kol::FloatPoint drawOffset_;
    float leftoverTime_ = 0.0f;
    // Set while OnLastTileShown goes out: a listener that updates the board
    // again meanwhile must not end the drawer a second time.
    bool firing_ = false;
};

}  // namespace Ombrion
