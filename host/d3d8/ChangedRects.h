#pragma once

#include <cstddef>
#include <cstdint>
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

// A few rectangles of a target that together cover every rectangle added. Two whose union
// covers less than joinCost pixels more than they cover apart (one inside the other, or
// overlapping enough, for a cost of 1) become their union: joinCost is what one rectangle
// more costs its users, in pixels. Beyond the limit, the two whose union adds the least area do.
class ChangedRects {
public:
    ChangedRects(const kol::IntRect& target, std::size_t limit, std::int64_t joinCost = 1);

    // Clipped to the target; an empty rectangle adds nothing.
    void Add(const kol::IntRect& rect);
    const std::vector<kol::IntRect>& Get() const { return rects_; }

private:
    void JoinWithCheapNeighbours(std::size_t index);
    void JoinCheapestPair();

    kol::IntRect target_;
    std::size_t limit_;
    std::int64_t joinCost_;
    std::vector<kol::IntRect> rects_;
};

}  // namespace host::d3d8
