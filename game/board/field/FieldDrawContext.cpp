/*
 * Places one board on its match screen and converts between board cells, screen points and window
 * pixels. The constructor reads the screen's settings and then derives the origin, the top-left
 * corner that centres the visible cells on the configured point. SetFieldCenter later adds a
 * shifted offset, and every conversion measures from origin plus offset. GetTimer shares timer
 * drawers by name through layer 0 of the field drawer.
 */
#include "game/board/field/FieldDrawContext.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/resources/GraphicsSetScale.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/ui/PlacementSettings.h"
#include "game/board/field/CellDrawerTimer.h"
#include "game/board/field/FieldDrawer.h"
#include "game/board/field/MatchResourceScreen.h"

namespace Ombrion {

namespace {

// Only the offset part of the anchored vector is used, rounded to whole pixels.
kol::FloatPoint ReadRoundedVector(const kol::SettingsNode& properties, const std::string& key) {
    return RoundPoint(kol::ParseAnchoredVector(properties.GetString(key)).offset);
}

// Each count is 0 when its key is missing; the prefix selects the minigame keys, such as
// "MinigameEmptyCellsLeft{ff}".
EmptyCells ReadEmptyCells(const kol::SettingsNode& properties, const std::string& prefix) {
    EmptyCells cells;
    cells.left = properties.GetInt(prefix + "EmptyCellsLeft{ff}", 0);
    cells.right = properties.GetInt(prefix + "EmptyCellsRight{ff}", 0);
    cells.top = properties.GetInt(prefix + "EmptyCellsTop{ff}", 0);
    cells.bottom = properties.GetInt(prefix + "EmptyCellsBottom{ff}", 0);
    return cells;
}

// The cell index of a distance from the board's edge, kept in the int range.
int32_t CellIndex(float distance, float cellSize) {
    // Floor, not truncation, so points just left of or above the board give -1: distance -0.5 with
    // cell size 40 gives floor(-0.0125) = -1.
    const double index = std::floor(static_cast<double>(distance) / static_cast<double>(cellSize));
    // A NaN distance maps to the lowest int, which lies outside any grid.
    if (std::isnan(index)) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(
        std::clamp<double>(index, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

// Halves round towards positive infinity: 2.5 gives 3, and -2.5 gives -2.
kol::FloatPoint RoundPoint(const kol::FloatPoint& point) {
    return {std::floor(point.x + 0.5f), std::floor(point.y + 0.5f)};
}

FieldDrawContext::FieldDrawContext(MatchResourceScreen& screen, FieldDrawer& fieldDrawer,
                                   const kol::RefCounterPtr<MatchLogic>& logic)
    : screen_(screen),
      fieldDrawer_(fieldDrawer),
      logic_(logic),
      animations_(std::make_unique<kol::AnimationLibrary>(kAnimationsName)) {
    // ComputeOrigin uses the cell size, empty cells and frame width that ReadSettings stores, so
    // this order is required.
    ReadSettings();
    ComputeOrigin();
}

void FieldDrawContext::ReadSettings() {
    const kol::RefCounterPtr<kol::SettingsNode> properties = screen_.GetPropertiesNode();
    origin_ = ReadRoundedVector(*properties, "FieldCenterPosition");
    cellSize_ = ReadRoundedVector(*properties, "CellSize{ff}");
    // The condition is negated as a whole so that a NaN size is refused too; CellIndex divides by
    // these values.
    if (!(cellSize_.x > 0.0f && cellSize_.y > 0.0f)) {
        kol::ThrowException("The cell size of the board is not positive: \"CellSize{ff}\" in " +
                            properties->GetPath() + ".");
    }
    emptyCells_ = ReadEmptyCells(*properties, GetField().IsMinigame() ? "Minigame" : "");
    frameWidth_ = kol::ScaleByGraphicsSet(properties->GetFloat("FrameWidth", 0.0f));
    maxUIOverlap_ = kol::ScaleByGraphicsSet(properties->GetFloat("MaxUIOverlap", 0.0f));
}

// The origin is the top-left corner of cell (0, 0) for a board whose visible
// cells are centred on "FieldCenterPosition"; SetFieldCenter adds the offset
// that skips the empty cells.
void FieldDrawContext::ComputeOrigin() {
    const Field& field = GetField();
    // Example: width 9 with one empty column on the left gives 8 visible columns; at cell width 40
    // and frame 10, half is 160 and the origin moves 170 left of the centre.
    const auto visibleColumns = static_cast<float>(field.GetWidth() - emptyCells_.left - emptyCells_.right);
    const auto visibleRows = static_cast<float>(field.GetHeight() - emptyCells_.bottom - emptyCells_.top);
    const kol::FloatPoint half =
        RoundPoint({visibleColumns * 0.5f * cellSize_.x, visibleRows * 0.5f * cellSize_.y});
    origin_.x -= half.x + frameWidth_;
    origin_.y -= half.y + frameWidth_;
    // A minigame board sits half a cell higher.
    if (field.IsMinigame()) {
        origin_.y -= cellSize_.y * 0.5f;
    }
}

void FieldDrawContext::SetFieldCenter(const kol::FloatPoint& shift) {
    // Example for the clamp below: a screen 1000 wide and a field 600 wide give margin 200. With
    // overlap 50, a shift of 150 stays, 230 becomes 200 and 300 becomes 250.
    offset_ = RoundPoint(shift);
    const Field& field = GetField();
    const float fieldWidth =
        static_cast<float>(field.GetWidth() - emptyCells_.right - emptyCells_.left) * cellSize_.x +
        2.0f * frameWidth_;
    const kol::FloatRect bounds = screen_.GetBounds();
    const float margin = ((bounds.right - bounds.left) - fieldWidth) * 0.5f;
    if (offset_.x - margin > maxUIOverlap_) {
        offset_.x -= maxUIOverlap_;
    } else {
        offset_.x = std::min(offset_.x, margin);
    }
    // The frame width subtracted in ComputeOrigin is added back here, so the first visible cell
    // starts where the centred block of visible cells begins.
    offset_.x -= static_cast<float>(emptyCells_.left) * cellSize_.x - frameWidth_;
    offset_.y -= static_cast<float>(emptyCells_.top) * cellSize_.y - frameWidth_;
}

kol::RefCounterPtr<CellDrawerTimer> FieldDrawContext::GetTimer(const std::string& name) {
    std::vector<kol::RefCounterPtr<CellDrawer>> helpers;
    // Only layer 0 is searched, the same layer new timers are added to, so a timer in another
    // layer is not found.
    fieldDrawer_.CollectIf(helpers, 0, CellDrawerTestAll());
    for (const kol::RefCounterPtr<CellDrawer>& helper : helpers) {
        auto* timer = dynamic_cast<CellDrawerTimer*>(helper.Get());
        // When several timers share a name, the first one in layer order is returned.
        if (timer != nullptr && timer->GetName() == name) {
            return kol::RefCounterPtr<CellDrawerTimer>(timer);
        }
    }
    // The new timer keeps a counted reference to this context.
    const auto timer = kol::MakeRef<CellDrawerTimer>(kol::RefCounterPtr<FieldDrawContext>(this), name);
    fieldDrawer_.Add(timer, 0);
    return timer;
}

kol::FloatPoint FieldDrawContext::GetBoardTopLeft() const {
    return {origin_.x + offset_.x, origin_.y + offset_.y};
}

kol::FloatPoint FieldDrawContext::CellToScreen(const kol::FloatPoint& cell) const {
    const kol::FloatPoint topLeft = GetBoardTopLeft();
    // Cells may be fractional: cell (2.5, 3.5) at cell size 40 is the centre of cell (2, 3), 100
    // and 140 pixels from the top-left corner.
    return {topLeft.x + cellSize_.x * cell.x, cellSize_.y * cell.y + topLeft.y};
}

CellPosition FieldDrawContext::ScreenToCell(const kol::FloatPoint& point) const {
    const kol::FloatPoint topLeft = GetBoardTopLeft();
    // Example: a point 85 pixels right of the top-left corner, with cell width 40, lies in column
    // 2.
    return {CellIndex(point.x - topLeft.x, cellSize_.x), CellIndex(point.y - topLeft.y, cellSize_.y)};
}

CellPosition FieldDrawContext::WindowToCell(const kol::WindowPoint& point) const {
    // The mapping is taken from the screen's projection for its window on every call.
    const kol::WorldMapping mapping =
        screen_.GetWorldProjection()->GetMapping(*screen_.GetContext().GetWindow());
    return ScreenToCell(kol::MapWindowToWorld(point, mapping));
}

}  // namespace Ombrion
