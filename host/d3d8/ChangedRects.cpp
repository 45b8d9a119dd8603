/*
 * Keeps a small list of rectangles, clipped to the target, that together cover every rectangle
 * added. Add drops a rectangle already inside a held one. Otherwise it appends it and merges it
 * with any rectangle whose union adds less than joinCost pixels, repeating from each union. While
 * the list is longer than the limit, the pair whose union adds the least area is merged. Get's
 * list therefore never exceeds the limit.
 */
#include "host/d3d8/ChangedRects.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace host::d3d8 {

namespace {

std::int64_t Area(const kol::IntRect& rect) {
    return static_cast<std::int64_t>(rect.Width()) * rect.Height();
}

kol::IntRect Union(const kol::IntRect& a, const kol::IntRect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

bool Contains(const kol::IntRect& outer, const kol::IntRect& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

// What joining two rectangles adds to the area they cover apart (their overlap counted twice).
std::int64_t JoinCost(const kol::IntRect& a, const kol::IntRect& b) {
    // Side by side {0,0,10,10} and {10,0,20,10} give 200 - 100 - 100 = 0; overlapping {0,0,10,10}
    // and {5,0,15,10} give 150 - 200 = -50.
    return Area(Union(a, b)) - Area(a) - Area(b);
}

}  // namespace

ChangedRects::ChangedRects(const kol::IntRect& target, std::size_t limit, std::int64_t joinCost)
    : target_(target), limit_(std::max<std::size_t>(limit, 1)), joinCost_(joinCost) {}

void ChangedRects::Add(const kol::IntRect& rect) {
    const kol::IntRect clipped = Intersect(rect, target_);
    if (IsEmpty(clipped)) {
        return;
    }
    // A rectangle already covered adds nothing and triggers no joins.
    for (const kol::IntRect& held : rects_) {
        if (Contains(held, clipped)) {
            return;
        }
    }
    rects_.push_back(clipped);
    JoinWithCheapNeighbours(rects_.size() - 1);
    while (rects_.size() > limit_) {
        JoinCheapestPair();
    }
}

void ChangedRects::JoinWithCheapNeighbours(std::size_t index) {
    // A union may join others in turn, so each join starts the search again from it.
    bool joined = true;
    while (joined) {
        joined = false;
        for (std::size_t other = 0; other < rects_.size(); ++other) {
            if (other == index || JoinCost(rects_[index], rects_[other]) >= joinCost_) {
                continue;
            }
            rects_[other] = Union(rects_[index], rects_[other]);
            rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(index));
            // The union now sits at other. Erasing index shifts the later entries down by one, so
            // other moves down only when it came after index.
            index = other < index ? other : other - 1;
            joined = true;
            break;
        }
    }
}

void ChangedRects::JoinCheapestPair() {
    std::size_t first = 0;
    std::size_t second = 1;
    // Starting at the largest value makes the first pair examined the choice unless a cheaper one
    // follows.
    std::int64_t cheapest = std::numeric_limits<std::int64_t>::max();
    for (std::size_t a = 0; a < rects_.size(); ++a) {
        for (std::size_t b = a + 1; b < rects_.size(); ++b) {
            const std::int64_t cost = JoinCost(rects_[a], rects_[b]);
            if (cost < cheapest) {
                cheapest = cost;
                first = a;
                second = b;
            }
        }
    }
    rects_[first] = Union(rects_[first], rects_[second]);
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(second));
}

}  // namespace host::d3d8
