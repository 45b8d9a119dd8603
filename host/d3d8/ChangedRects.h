#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/base/Geometry.h"

namespace host::d3d8 {

inline kol::IntRect Intersect(const kol::IntRect& a, const kol::IntRect& b) {
    return {a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
            a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
}

inline bool IsEmpty(const kol::IntRect& rect) {
    return rect.left >= rect.right || rect.top >= rect.bottom;
}

// A few rectangles of a target that together cover every rectangle added. Two that
// cover no more together than apart (one inside the other, or overlapping enough)
// become their union; beyond the limit, the two whose union adds the least area do.
class ChangedRects {
public:
    ChangedRects(const kol::IntRect& target, std::size_t limit);

    // Clipped to the target; an empty rectangle adds nothing.
    void Add(const kol::IntRect& rect);
    const std::vector<kol::IntRect>& Get() const { return rects_; }

private:
    void JoinWithCheapNeighbours(std::size_t index);
    void JoinCheapestPair();

    kol::IntRect target_;
    std::size_t limit_;
    std::vector<kol::IntRect> rects_;
};

}  // namespace host::d3d8
