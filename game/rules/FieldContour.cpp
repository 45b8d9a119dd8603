#include "game/rules/FieldContour.h"

namespace Ombrion {

namespace {

using Points = std::vector<CellPosition>;

int32_t Sign(int32_t value) {
    return (value > 0) - (value < 0);
}

const CellPosition& Next(const Points& points, size_t i) {
    return points[(i + 1) % points.size()];
}
const CellPosition& Previous(const Points& points, size_t i) {
    return points[(i + points.size() - 1) % points.size()];
}

// Inserts a corner into every diagonal step, so that every step runs along a row or a column.
Points MakeStepsRectangular(const Points& points) {
    Points out;
    for (size_t i = 0; i < points.size(); ++i) {
        const CellPosition& point = points[i];
        out.push_back(point);
        const CellPosition step = Next(points, i) - point;
        if (step.x == 0 || step.y == 0) {
            continue;
        }
        if (step.x > 0) {
            out.push_back(step.y < 0 ? CellPosition{point.x + 1, point.y}
                                     : CellPosition{point.x, point.y + 1});
        } else {
            out.push_back(step.y > 0 ? CellPosition{point.x - 1, point.y}
                                     : CellPosition{point.x, point.y - 1});
        }
    }
    return out;
}

// The tip of a one-cell-wide spike (the outline goes out to it and straight
// back) is doubled, so that the tip has two corners.
Points DoubleSpikes(const Points& points) {
    Points out;
    for (size_t i = 0; i < points.size(); ++i) {
        out.push_back(points[i]);
        if (Previous(points, i) == Next(points, i)) {
            out.push_back(points[i]);
        }
    }
    return out;
}

// Drops the points in the middle of straight runs.
Points KeepCorners(const Points& points) {
    Points out;
    for (size_t i = 0; i < points.size(); ++i) {
        if (points[i] - Previous(points, i) != Next(points, i) - points[i]) {
            out.push_back(points[i]);
        }
    }
    return out;
}

}  // namespace

FieldContour::FieldContour(const std::vector<CellPosition>& outline) : corners_(outline) {
    if (corners_.size() >= 2) {
        corners_ = KeepCorners(DoubleSpikes(MakeStepsRectangular(corners_)));
    }
}

void FieldContour::GetPoints(std::vector<kol::FloatPoint>& out, float offset) const {
    out.clear();
    for (const CellPosition& corner : corners_) {
        out.push_back({static_cast<float>(corner.x), static_cast<float>(corner.y)});
    }
    const size_t count = corners_.size();
    if (count == 0) {
        return;
    }
    size_t first = count - 1;
    for (size_t i = 0; i < count; ++i) {
        if (corners_[i] != Next(corners_, i)) {
            first = i;
            break;
        }
    }
    // Each edge pushes both of its ends away from the area: a vertical edge in
    // x, a horizontal edge in y. The zero-length edge between the two copies
    // of a spike tip keeps the previous edge's step and turns the other way.
    CellPosition step{0, 0};
    bool vertical = false;
    for (size_t n = 0; n < count; ++n) {
        const size_t i = (first + n) % count;
        const size_t j = (i + 1) % count;
        if (corners_[i] != corners_[j]) {
            step = corners_[j] - corners_[i];
            vertical = corners_[i].x == corners_[j].x;
        } else {
            vertical = !vertical;
        }
        if (vertical) {
            const float dx = offset * static_cast<float>(step.y != 0 ? Sign(step.y) : Sign(step.x));
            out[i].x += dx;
            out[j].x += dx;
        } else {
            const float dy = offset * static_cast<float>(step.x != 0 ? Sign(-step.x) : Sign(step.y));
            out[i].y += dy;
            out[j].y += dy;
        }
    }
}

}  // namespace Ombrion
