#include "game/rules/OutlineTracer.h"

#include <array>
#include <cstddef>

namespace Ombrion {

namespace {

// The eight neighbours clockwise on screen (y downward), from the upper left.
constexpr std::array<CellPosition, 8> kRing{
    {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}};

size_t RingIndexOf(const CellPosition& offset) {
    for (size_t i = 0; i < kRing.size(); ++i) {
        if (kRing[i] == offset) {
            return i;
        }
    }
    return 0;
}

bool IsSet(const ContouredImage& image, const CellPosition& pixel) {
    return pixel.x >= 0 && pixel.x < image.GetWidth() && pixel.y >= 0 && pixel.y < image.GetHeight() &&
           image.IsSet(pixel.x, pixel.y);
}

// A set pixel away from the image's edges with a clear pixel on its left (or
// else on its right), which becomes the first back-track point.
bool FindStart(const ContouredImage& image, const CellPosition& pixel, CellPosition& backTrack) {
    const bool inner =
        pixel.x > 0 && pixel.x < image.GetWidth() - 1 && pixel.y > 0 && pixel.y < image.GetHeight() - 1;
    if (!inner || !IsSet(image, pixel)) {
        return false;
    }
    for (const CellPosition& side :
         {CellPosition{pixel.x - 1, pixel.y}, CellPosition{pixel.x + 1, pixel.y}}) {
        if (!IsSet(image, side)) {
            backTrack = side;
            return true;
        }
    }
    return false;
}

class Visited {
public:
    explicit Visited(const ContouredImage& image)
        : width_(static_cast<size_t>(image.GetWidth())),
          marks_(width_ * static_cast<size_t>(image.GetHeight()), false) {}

    bool Has(const CellPosition& pixel) const { return marks_[Slot(pixel)]; }
    void Mark(const CellPosition& pixel) { marks_[Slot(pixel)] = true; }

private:
    size_t Slot(const CellPosition& pixel) const {
        return static_cast<size_t>(pixel.y) * width_ + static_cast<size_t>(pixel.x);
    }

    size_t width_;
    std::vector<bool> marks_;
};

// Follows the outline until it would come back to its start, or stops at
// once for a pixel without set neighbours.
OutlineTracer::Outline Trace(const ContouredImage& image, const CellPosition& start, CellPosition backTrack,
                             Visited& visited) {
    OutlineTracer::Outline outline;
    CellPosition current = start;
    while (true) {
        outline.push_back(current);
        visited.Mark(current);
        // Walk the ring from the back-track point; the position examined last
        // before a set neighbour becomes the next back-track point.
        const size_t from = RingIndexOf(backTrack - current);
        bool found = false;
        CellPosition next;
        for (size_t step = 1; step < kRing.size() && !found; ++step) {
            const CellPosition candidate = current + kRing[(from + step) % kRing.size()];
            if (IsSet(image, candidate)) {
                next = candidate;
                backTrack = current + kRing[(from + step - 1) % kRing.size()];
                found = true;
            }
        }
        if (!found || next == start) {
            return outline;
        }
        current = next;
    }
}

}  // namespace

OutlineTracer::OutlineTracer(const ContouredImage& image) {
    if (image.GetWidth() <= 0 || image.GetHeight() <= 0) {
        return;
    }
    Visited visited(image);
    for (int32_t y = 0; y < image.GetHeight(); ++y) {
        for (int32_t x = 0; x < image.GetWidth(); ++x) {
            const CellPosition pixel{x, y};
            CellPosition backTrack;
            if (!visited.Has(pixel) && FindStart(image, pixel, backTrack)) {
                outlines_.push_back(Trace(image, pixel, backTrack, visited));
            }
        }
    }
}

}  // namespace Ombrion
